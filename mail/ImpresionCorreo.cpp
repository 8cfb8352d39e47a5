#include "mail/ImpresionCorreo.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/printing/MotorImpresion.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "session/ModSesion.h"

namespace mail {

bool ImpresionCorreo::GeneraDatos(const QString&, const QString&, const QString&, const QString&) {
  return true;
}

void FijaSalidaCorreo(const QString& archivo, int tipo) {
  printing::MotorImpresion& motor = printing::gMotorImpresion();
  if (archivo.isEmpty()) {
    motor.SetDestinoSalida(motor.DestinoPantalla());
  } else {
    motor.SetDestinoSalida(motor.DestinoArchivo());
    motor.AsignaOpcion(QStringLiteral("PrintFileName"), archivo);
    motor.AsignaOpcion(QStringLiteral("PrintFileType"), tipo);
  }
}

void ImpresionCorreo::Imprime(const QString& TC, const QString&, QString& Seleccion,
                              const QString& archivo, int tipo) {
  FijaSalidaCorreo(archivo, tipo);
  printing::gMotorImpresion().ImprimeReporte(TC, {QString(), QString()}, Seleccion, gConexionODBC,
                                             {}, {QString(), QString(), QString()});
}

QString ImpresionCorreo::MailsCuenta(const QString&, const QString& Cuenta) {
  ado::RecordsetPtr rs;
  QString r;
  if (gDB().ExisteEnTabla(QStringLiteral("MA_CUENTASADIC"), Cuenta.trimmed(),
                          QStringLiteral("CODIGO"), &rs) &&
      rs)
    r = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("mail"))).trimmed();
  if (rs) rs->Close();
  return r;
}

namespace {
std::unique_ptr<ImpresionCorreo>& Instalada() {
  static std::unique_ptr<ImpresionCorreo> s = std::make_unique<ImpresionCorreo>();
  return s;
}
}  // namespace

ImpresionCorreo& gImpresionCorreo() { return *Instalada(); }

void InstalaImpresionCorreo(std::unique_ptr<ImpresionCorreo> servicio) {
  Instalada() = servicio ? std::move(servicio) : std::make_unique<ImpresionCorreo>();
}

}  // namespace mail
