/*
 * Turns the stored lookup masks into select lists, and writes new mask records and width lines to
 * disk. A mask keeps its columns between bars; ListaDeCampos converts them to commas, and the
 * first column becomes the search column. The overloads without a path take it from the shared
 * lookup engine, so that path has to be set before they are called. The troop masks go to
 * CONSULTAS.QDX in the program folder instead.
 */
#include "lookup/ModMascaras.h"

#include <QDir>

#include "data/Dll_Utiles.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascaraConsulta.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "session/ModSesion.h"

namespace {

bool Igual(const QString& a, const char* b) {
  return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Turns a mask's bars into commas and drops the one left at each end: for VT_CLIENTES,
// "|RAZON_SOCIAL|CODIGO|" gives "RAZON_SOCIAL,CODIGO". For the two article views each bar becomes
// a comma plus the view name, so the columns come out qualified.
QString ListaDeCampos(const QString& tabla, const QString& campos) {
  QString c = campos;
  const QString prefijo = Igual(tabla, "STK_MA_ARTICULOS") ? QStringLiteral(",STK_MA_ARTICULOS.")
                          : Igual(tabla, "V_MA_ARTICULOS") ? QStringLiteral(",V_MA_ARTICULOS.")
                                                           : QString();
  if (!prefijo.isEmpty()) {
    c = gUtiles().DepuraCampoFijo(c);
    // The closing bar has to go before the replacement: it would turn into ",V_MA_ARTICULOS." and
    // leave a qualifier without a column, which the comma trimming below does not remove.
    if (c.endsWith(QLatin1Char('|'))) c.chop(1);
    c = c.replace(QLatin1String("|"), prefijo).trimmed();
  } else {
    c = c.replace(QLatin1String("|"), QLatin1String(",")).trimmed();
  }
  if (c.startsWith(QLatin1Char(','))) c.remove(0, 1);
  if (c.endsWith(QLatin1Char(','))) c.chop(1);
  return c;
}

MascaraConsulta Mascara(const char* titulo, const QString& tabla, const char* campos) {
  MascaraConsulta m;
  m.Titulo = QLatin1String(titulo);
  m.Tabla = tabla;
  m.Campos = QLatin1String(campos);
  return m;
}

QString RutaMascaras() { return Lib_ClsCons3::Global().gRutaMascaraConsultas; }

}  // namespace

void ObtieneCamposMascara(const QString& ruta, const QString& Tabla, QString& Campos,
                          QString& CampoBusqueda, bool mostrarStock) {
  CampoBusqueda.clear();
  if (consultas::ExisteArchivo(ruta)) {
    const qint64 total = consultas::CantidadMascaras(ruta);
    for (qint64 n = 1; n <= total; ++n) {
      const MascaraConsulta m = consultas::LeeMascara(ruta, n);
      const QString tabla = consultas::TablaLimpia(m.Tabla);
      const bool propia = tabla.compare(Tabla.trimmed(), Qt::CaseInsensitive) == 0;
      const bool articulos =
          !propia && Igual(tabla, "V_MA_ARTICULOS") && Igual(Tabla, "STK_MA_ARTICULOS");
      // The first usable record in file order wins. For STK_MA_ARTICULOS, a V_MA_ARTICULOS mask
      // that stands before its own is therefore the one taken.
      if (!propia && !articulos) continue;
      // Qualified with the requested table, not the mask's, so a borrowed article mask yields
      // STK_MA_ARTICULOS columns.
      Campos = ListaDeCampos(Tabla, m.Campos);
      if (articulos)
        Campos += mostrarStock ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                               : QStringLiteral(",Deposito");
      const qsizetype coma = Campos.indexOf(QLatin1Char(','));
      CampoBusqueda = coma < 0 ? Campos : Campos.left(coma);
      break;
    }
  }
  if (Campos.trimmed().isEmpty()) Campos = QStringLiteral("*");
}

void ObtieneCamposMascara(const QString& Tabla, QString& Campos, QString& CampoBusqueda) {
  ObtieneCamposMascara(RutaMascaras(), Tabla, Campos, CampoBusqueda, gMostrarStockenConsultas);
}

void GeneraMascarasDefault(const QString& ruta) {
  // Column order matters: the first one is what lookups search and sort by when the caller names
  // none, as with RAZON_SOCIAL for VT_CLIENTES.
  const MascaraConsulta mascaras[] = {
      Mascara("ARTICULOS", QStringLiteral("V_MA_ARTICULOS"), "|DESCRIPCION|IDARTICULO|"),
      Mascara("CLIENTES", QStringLiteral("VT_CLIENTES"), "|RAZON_SOCIAL|CODIGO|CONTACTO|"),
      Mascara("PROVEEDORES", QStringLiteral("VT_PROVEEDORES"), "|RAZON_SOCIAL|CODIGO|"),
      Mascara("CONTACTOS", QStringLiteral("MA_CONTACTOS"),
              "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"),
      Mascara("VENDEDORES", QStringLiteral("V_TA_VENDEDORES"), "|NOMBRE|IDVENDEDOR|"),
      Mascara("TECNICOS", QStringLiteral("V_TA_TECNICOS"), "|NOMBRE|IDTECNICO|"),
      Mascara("MANTENIMIENTOS", QStringLiteral("V_MA_MANTENIMIENTOS"), "|DESCRIPCION|CODIGO|"),
      Mascara("CUENTAS", QStringLiteral("MA_CUENTAS"), "|DESCRIPCION|CODIGO|"),
      Mascara("TAREAS", QStringLiteral("V_TA_Tareas"), "|Descripcion|IdTarea|"),
      Mascara("UnidadNegocio", QStringLiteral("V_TA_UnidadNegocio"), "|Descripcion|Codigo|"),
      Mascara("DEPOSITO", QStringLiteral("V_TA_DEPOSITO"), "|Descripcion|IdDeposito|"),
  };
  // Nothing here looks for records already in the file; PreparaConsultasSesion calls this only
  // when the file does not exist.
  for (const MascaraConsulta& m : mascaras) consultas::AgregaMascara(ruta, m);
}

void GeneraMascarasDefault() { GeneraMascarasDefault(RutaMascaras()); }

void GeneraMascarasTropa(const QString& Tabla) {
  const QString ruta = QDir(vb::AppPath()).filePath(QStringLiteral("CONSULTAS.QDX"));
  vb::IgnoreErrors([&] {
    if (Igual(Tabla, "v_mv_tropa")) {
      consultas::AgregaMascara(
          ruta,
          Mascara("TROPA", Tabla, "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
      // One width per mask column, in the same order: seven columns and seven widths here, from
      // FechaDte at 1529.188 to CuitVendedor at 1933.724. Change both lists together; the stock
      // view below pairs nine with nine.
      GrabaAnchosConsulta(Tabla,
                          QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|"
                                         "1933.724|"));
    } else if (Igual(Tabla, "V_MV_TROPA_STOCK")) {
      consultas::AgregaMascara(
          ruta, Mascara("TROPA_STOCK", Tabla,
                        "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|"));
      GrabaAnchosConsulta(Tabla,
                          QStringLiteral("1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|"
                                         "1679.898|419.8328|419.8328|"));
    }
  });
}

void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos) {
  vb::IgnoreErrors([&] { consultas::ReescribeAnchos(vb::AppPath(), Tabla, Anchos); });
}
