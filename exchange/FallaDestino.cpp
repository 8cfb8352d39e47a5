#include "exchange/FallaDestino.h"

#include "exchange/EscrituraDestino.h"
#include "platform/vb/StepRunner.h"

namespace exchange {

namespace {

constexpr long kBloqueo = 1222;  // lock wait over (SQL Server, and the embedded engine)
constexpr long kSoloLectura = 3906;
constexpr long kBaseInexistente = 4060;
constexpr long kBaseNoExiste = 911;

// The reason in words, or empty when the error is of no known kind. espera: the seconds a
// busy base was waited for, 0 when not known.
QString Motivo(long nativo, const QString& descripcion, int espera) {
  if (nativo == kBaseInexistente || nativo == kBaseNoExiste)
    return QStringLiteral("no se encontró la base de datos, o el usuario no tiene acceso a ella");
  if (nativo == kBloqueo && espera > 0)
    return QStringLiteral(
               "otro puesto está grabando en la base de datos y no la liberó en %1 "
               "segundos")
        .arg(espera);
  if (nativo == kBloqueo) return QStringLiteral("otro puesto está grabando en la base de datos");
  if (nativo == kSoloLectura ||
      descripcion.contains(QLatin1String("readonly database"), Qt::CaseInsensitive))
    return QStringLiteral("la base de datos es de solo lectura");
  return QString();
}

QString Cola(const QString& base, const QString& servidor) {
  return QStringLiteral(" (base ") + base + QStringLiteral(", servidor ") + servidor +
         QStringLiteral(
             "). No se replicaron los datos en esa base; el cambio quedó grabado en la "
             "base local.");
}

}  // namespace

void LimitaEspera(const ado::ConnectionPtr& cnn) {
  // The embedded engine waits for a lock as long as the command may last; SQL Server has a
  // lock limit of its own.
  if (cnn->embedded()) {
    cnn->setCommandTimeout(kEsperaDestino);
    return;
  }
  vb::IgnoreErrors(
      [&] { cnn->Execute(QStringLiteral("SET LOCK_TIMEOUT %1").arg(kEsperaDestino * 1000)); });
  cnn->Errors().Clear();
}

QString TextoSinConexion(const QString& nombre, const QString& base, const QString& servidor,
                         const ado::Errors& errores) {
  const long nativo = errores.Count() ? errores.Item(0).NativeError() : 0;
  const QString descripcion = errores.Count() ? errores.Item(0).Description() : QString();
  QString motivo = Motivo(nativo, descripcion, 0);
  if (motivo.isEmpty())
    motivo = QStringLiteral("no se pudo abrir la base de datos") +
             (descripcion.isEmpty() ? QString() : QStringLiteral(" (") + descripcion + ')');
  return QStringLiteral("No se pudo conectar al ") + nombre + QStringLiteral(": ") + motivo +
         Cola(base, servidor);
}

QString TextoRechazo(const Rechazo& r, const QString& nombre, const QString& base,
                     const QString& servidor) {
  const QString motivo = Motivo(r.nativo, r.descripcion, kEsperaDestino);
  if (motivo.isEmpty()) return QString();
  return QStringLiteral("No se pudo grabar en el ") + nombre + QStringLiteral(": ") + motivo +
         Cola(base, servidor);
}

}  // namespace exchange
