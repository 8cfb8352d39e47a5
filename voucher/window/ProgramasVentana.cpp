/*
 * Starts the companion programs for stock reports, labels and warehouse positions. The starters
 * that take voucher data check it first, then all of them go through Inicia, which finds the
 * command in the settings, has it resolved to a permitted program, adds the session's arguments
 * and launches it. The result is the id given by the launch, or 0 after the operator has been told
 * why in a box, so callers need no message of their own.
 */
#include "voucher/window/ProgramasVentana.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "session/ModConfiguracion.h"
#include "session/ModLanzador.h"
#include "session/ModSesion.h"

#include <QProcess>
#include <QRegularExpression>

namespace vwin {

namespace {

const QString kTitulo = QStringLiteral("Atencion");

// The settings key that may name the command, and the command used when that setting is blank.
struct Ajuste {
  const char* clave;
  const char* porDefecto;
};
constexpr Ajuste kReportes{"ProgramaReportesStock", "orvolan-reportes-stock"};
constexpr Ajuste kEtiquetas{"ProgramaEtiquetas", "orvolan-etiquetas"};
constexpr Ajuste kEntrada{"ProgramaUbicacionEntrada", "orvolan-posiciones-entrada"};
constexpr Ajuste kSalida{"ProgramaUbicacionSalida", "orvolan-posiciones-salida"};

// Anchoring makes the pattern cover the whole text: "12A" is a valid number but "12A;" is not,
// which matters because ";" closes arguments further down.
bool Coincide(const QString& texto, const char* patron) {
  return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(patron)))
      .match(texto)
      .hasMatch();
}

// Branch, number and letter as the header keeps them; a type or deposit code with only the
// blanks of its stored form around it.
bool NumeroValido(const QString& n) { return Coincide(n, "[0-9]{1,12}[A-Za-z]?"); }
// The size test counts the blanks too: " FC " has four characters and passes, while " FACT" fits
// the pattern but has five and is refused.
bool CodigoValido(const QString& c) { return Coincide(c, " *[A-Za-z0-9]{1,4} *") && c.size() <= 4; }

// The checks are already evaluated when they arrive here; the first false one shows the box and
// ends the loop, so several bad values give a single message.
bool DatosValidos(std::initializer_list<bool> pruebas) {
  for (bool ok : pruebas)
    if (!ok) {
      dialogs::MsgBox(QStringLiteral("Los datos del comprobante no son válidos para iniciar el "
                                     "programa."),
                      dialogs::vbCritical, kTitulo);
      return false;
    }
  return true;
}

qint64 Inicia(const Ajuste& ajuste, const QStringList& argumentos, const QString& parametro) {
  QString texto = Cfg(QString::fromLatin1(ajuste.clave)).trimmed();
  if (texto.isEmpty()) texto = QString::fromLatin1(ajuste.porDefecto);
  // The setting may hold arguments as well as a program: "prog -x" is split into prog, which is
  // looked up, and -x, which goes ahead of the voucher's and the session's arguments. Quoted text
  // with blanks stays in one piece.
  QStringList partes = QProcess::splitCommand(texto);
  const QString nombre = partes.isEmpty() ? QString() : partes.takeFirst();
  const QString programa = ProgramaEnCarpeta(nombre);
  // An empty path means the name was not accepted, and nothing is started.
  if (programa.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("El programa ") + nombre +
                        QStringLiteral(" no está autorizado en esta instalación."),
                    dialogs::vbCritical, kTitulo);
    return 0;
  }
  const qint64 id = ArrancaPrograma(programa, partes + argumentos + ArgumentosSesion(parametro));
  if (id == 0)
    dialogs::MsgBox(QStringLiteral("Opcion no Implementada!") + QStringLiteral("\r") +
                        QStringLiteral("Comuniquese con su proveedor de sistemas"),
                    dialogs::vbCritical, kTitulo);
  return id;
}

}  // namespace

// Each value becomes one argument of the form @key=value; so point of sale 3 travels as
// "@Caja=3;". The logged user is sent under two keys, usuario and UsuarioLogeado.
QStringList ArgumentosSesion(const QString& Parametro) {
  auto par = [](const char* clave, const QString& valor) {
    return QLatin1Char('@') + QLatin1String(clave) + QLatin1Char('=') + valor + QLatin1Char(';');
  };
  return {par("server", gDB().gServidor),         par("dbname", gDB().gDBName),
          par("usuario", gUsuarioLogeado),        par("ParametroAdicional", Parametro),
          par("UsuarioLogeado", gUsuarioLogeado), par("Caja", gCaja)};
}

qint64 IniciaReportesStock() { return Inicia(kReportes, {}, QString()); }

qint64 IniciaPosicionesEntrada(const QString& numero, const QString& deposito) {
  if (!DatosValidos({NumeroValido(numero), CodigoValido(deposito)})) return 0;
  // These two arguments go without the closing ";" that the ones in IniciaPosicionesSalida carry.
  return Inicia(kEntrada,
                {QStringLiteral("@IR=") + numero, QStringLiteral("@DEPOSITO=") + deposito},
                QString());
}

qint64 IniciaPosicionesSalida(const QString& tc, const QString& numero, const QString& deposito) {
  if (!DatosValidos({CodigoValido(tc), NumeroValido(numero), CodigoValido(deposito)})) return 0;
  return Inicia(kSalida,
                {QStringLiteral("@TC=") + tc + QLatin1Char(';'),
                 QStringLiteral("@IDCOMPROBANTE=") + numero + QLatin1Char(';'),
                 QStringLiteral("@DEPOSITO=") + deposito + QLatin1Char(';')},
                QString());
}

qint64 IniciaEtiquetas(const QString& tc, const QString& numero) {
  if (!DatosValidos({CodigoValido(tc), NumeroValido(numero)})) return 0;
  // The voucher travels inside the session's ParametroAdicional, not as arguments of its own.
  // CodigoValido has already limited the type to four characters, so it fits the width asked for
  // here.
  return Inicia(kEtiquetas, {}, gUtiles().RellenaDerecha(tc, 4) + numero);
}

}  // namespace vwin
