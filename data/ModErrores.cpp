/*
 * Carries an error from the catch to the operator and the log. ErrorActual reduces the exception
 * in flight to a vb::RuntimeError, MensajeError words it, and LineaRegistroError builds the log
 * line once the answer is known. InformaError does box and log together, while AgregaLineaRegistro
 * only appends, for callers that show their own box. LanzaErrorDe goes the other way and raises a
 * connection's error.
 */
#include "data/ModErrores.h"

#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/TextFile.h"

#include <QDir>
#include <QFile>

namespace {

// Words for the message box's numeric answers; a number not listed, such as 1, gives the empty
// text.
QString palabraRespuesta(int respuesta, bool conAcentos) {
  switch (respuesta) {
    case 4:
      return QStringLiteral("Reintentar");
    case 5:
      return QStringLiteral("Ignorar");
    case 3:
      return QStringLiteral("Abortar");
    case 2:
      return QStringLiteral("Cancelar");
    case 6:
      return conAcentos ? QStringLiteral("Sí") : QStringLiteral("Si");
    case 7:
      return QStringLiteral("No");
    default:
      return QString();
  }
}

QString textoRutina(const QVariant& Rutina) {
  return Rutina.isNull() ? QString() : QStringLiteral(" - ") + Rutina.toString();
}

}  // namespace

QString MensajeError(const vb::RuntimeError& error) {
  return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Number) +
         QStringLiteral(") ") + error.Description.trimmed();
}

QString LineaRegistroError(const QDateTime& momento, const QVariant& Rutina, const QString& mensaje,
                           int respuesta, bool conAcentos) {
  // mid(1) drops the blank that textoRutina puts first for the box title, so routine "Carga" reads
  // "Rutina: - Carga Mensaje ...".
  return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
         momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") +
         textoRutina(Rutina).mid(1) + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
         (conAcentos ? QStringLiteral(" Respondió : ") : QStringLiteral(" Respondio : ")) +
         palabraRespuesta(respuesta, conAcentos);
}

void AgregaLineaRegistro(const QString& ruta, const QVariant& Rutina, const QString& mensaje,
                         int respuesta) {
  // A log that cannot be written must not raise a second error while the first is being handled.
  vb::IgnoreErrors([&] {
    vb::appendLine(
        ruta, LineaRegistroError(QDateTime::currentDateTime(), Rutina, mensaje, respuesta, true));
  });
}

int InformaError(const vb::RuntimeError& error, int Botones, const QVariant& Rutina) {
  QFile registro(RegistroErroresUsuario());
  // The log is opened before anything is shown, also when there is no error.
  const bool abierto = registro.open(QIODevice::WriteOnly | QIODevice::Append,
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  int respuesta = 0;
  if (error.Number != 0) {
    const QString mensaje = MensajeError(error);
    const QString titulo =
        error.Source + textoRutina(Rutina) + QStringLiteral(" Aviso al operador!!! - 2 ");
    respuesta = dialogs::MsgBox(mensaje, Botones, titulo);
    // When the log did not open the box is still shown and the answer returned; only the line is
    // lost.
    if (abierto)
      registro.write(
          LineaRegistroError(QDateTime::currentDateTime(), Rutina, mensaje, respuesta, false)
              .toUtf8() +
          "\r\n");
  }
  registro.close();
  return respuesta;
}

// Call it only inside a catch block: the bare throw with no exception in flight ends the program.
vb::RuntimeError ErrorActual() {
  try {
    throw;
  } catch (const vb::RuntimeError& e) {
    return e;
  } catch (const ado::Exception& e) {
    return vb::RuntimeError(e.Number(), e.Description(), e.Source());
  } catch (...) {
    return vb::CurrentError();
  }
}

// Does not return normally. The first entry of the connection's error list is raised; porDefecto
// serves when the list is empty.
void LanzaErrorDe(const ado::Connection& cn, long porDefecto) {
  if (cn.Errors().Count() > 0) {
    const ado::Error& e = cn.Errors()(0);
    throw vb::RuntimeError(e.Number(), e.Description(), e.Source());
  }
  throw vb::RuntimeError(porDefecto, ado::errorText(porDefecto),
                         QStringLiteral("ADODB.Connection"));
}

vb::ErrorAnswer CajaAvisoOperador(const vb::RuntimeError& error) {
  return vb::AnswerOfBox(
      dialogs::MsgBox(error.Description, 2 + 16, QStringLiteral("Aviso al Operador")));
}
