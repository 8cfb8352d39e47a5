#include "printing/ConfigComandera.h"

#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "platform/vb/Windows1252.h"

#include <QFile>

namespace impresion {

namespace {

struct Campo {
  int desde, ancho;
  QString ConfigComandera::*miembro;
};

// File order; the reserved bytes (409, 866, 867, 887, 908) are not read.
const Campo kCampos[] = {
    {0, 254, &ConfigComandera::Puesto},         {254, 150, &ConfigComandera::Impresora},
    {404, 5, &ConfigComandera::Puerto},         {411, 1, &ConfigComandera::ImprimeEncabezado},
    {412, 150, &ConfigComandera::Encabezado},   {562, 1, &ConfigComandera::ImprimeDomicilio},
    {563, 150, &ConfigComandera::Domicilio},    {713, 1, &ConfigComandera::ImprimeComprobante},
    {714, 1, &ConfigComandera::ImprimeCliente}, {715, 1, &ConfigComandera::ImprimePie},
    {716, 150, &ConfigComandera::Pie},          {907, 1, &ConfigComandera::ImprimeDetalle},
};

QString ClaveEstacion() {
  return (gEntorno().ObtieneNombreEquipo() + QLatin1Char('|') + gEntorno().ObtieneUsuarioSistema())
      .trimmed();
}

// The suite's cleaning keeps trailing blanks; the lookup compares without them.
QString Limpia(const QString& crudo) {
  QString t = gUtiles().DepuraCampoFijo(crudo);
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

}  // namespace

ConfigComandera& gConfigComandera() {
  static ConfigComandera c;
  return c;
}

QString RutaComanderas() {
  return gUtiles().AgregaSeparadorRuta(CarpetaAplicacion()) + QStringLiteral("Comanderas.cfg");
}

bool SwitchEncendido(const QString& valor) {
  return valor.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

QByteArray RegistroComandera(const ConfigComandera& c) {
  QByteArray r(kLargoRegistroComandera, ' ');
  for (const Campo& campo : kCampos) {
    const QByteArray texto = vb::toWindows1252(c.*campo.miembro).left(campo.ancho);
    r.replace(campo.desde, texto.size(), texto);
  }
  return r;
}

ConfigComandera LeeRegistroComandera(const QByteArray& registro) {
  ConfigComandera c;
  for (const Campo& campo : kCampos) {
    const QString crudo = vb::fromWindows1252(registro.mid(campo.desde, campo.ancho));
    // Switches are their raw character; texts lose their fill.
    c.*campo.miembro = campo.ancho == 1 ? crudo : Limpia(crudo);
  }
  // The port keeps its fill for the message that names it.
  c.Puerto = vb::fromWindows1252(registro.mid(404, 5));
  return c;
}

void LeeComandera(bool& Encontrada, const QString& Impresora) {
  QFile archivo(RutaComanderas());
  // Opened as the record file it is: a missing one is left there empty, where the records
  // of the workstations go.
  if (!archivo.exists() && archivo.open(QIODevice::WriteOnly)) archivo.close();
  if (!archivo.open(QIODevice::ReadOnly)) return;
  const qint64 registros = archivo.size() / kLargoRegistroComandera;
  const QString clave = ClaveEstacion();
  for (qint64 n = 0; n < registros; ++n) {
    const QByteArray bytes = archivo.read(kLargoRegistroComandera);
    if (bytes.size() != kLargoRegistroComandera) return;
    ConfigComandera c = LeeRegistroComandera(bytes);
    if (clave.compare(c.Puesto, Qt::CaseInsensitive) != 0) continue;
    if (c.Impresora.isEmpty()) continue;
    if (!Impresora.isEmpty() && c.Impresora.compare(Impresora, Qt::CaseInsensitive) != 0) continue;
    gConfigComandera() = std::move(c);
    Encontrada = true;
    return;
  }
}

}  // namespace impresion
