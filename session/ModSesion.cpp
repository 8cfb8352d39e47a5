/*
 * Defines the session globals and fills many of them from the settings. CfgMasUsadas names the
 * settings table, preloads the cache, and then copies each setting into its global with a default
 * or correction where needed. It wants gUsuarioLogeado set and the connection open beforehand,
 * because the business unit comes from the user's row. ValidaAlicuotaIVA reads its settings on
 * each call instead of keeping them in globals.
 */
#include "session/ModSesion.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/ModConfiguracion.h"

#include <cmath>

QString gMaquinaUsuario;
QVariant gFlatToolbars;
QString gParametroAdicional;
QString gMenu;
QString gCaja;
QString gConexionODBC;
qint32 gColorLetra = 0;
qint32 gColorFondo = 16777215;

bool gMostrarStockenConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
bool gExigeClaveConsultaLike = false;
QString gCantidadDecimales;
bool gUsaStockUdKg = false;
QString gUnidadNegocio;
QString gUnidadMedidaM3;
QString gUnidadMedidaBL;
QString gUnidadMedidaKG;
qint16 gPeriodo = 0;
bool gRazonSocialPorUneg = false;
bool gMaderera = false;
QString gMadTiras;
bool gUtilizarFechaDia = false;
bool gAsignaLoteAutomaticoIng = false;
bool gAsignaLoteAutomaticoIngOP = false;
QString gTopDefault;

qint32 gIdControlAcceso = 0;
qint16 gTimeOut = 45;

namespace {

// Case does not matter but blanks do: "Si" counts, " SI" does not unless the caller trims it.
bool esSi(const QString& v) { return v.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0; }

qint32 colorDe(const QString& clave) {
  return static_cast<qint32>(std::llround(gUtiles().ConvierteMoneda(Cfg(clave)).toDouble()));
}

}  // namespace

void CfgMasUsadas(QString& Carpeta) {
  (void)Carpeta;
  gTablaConfiguracion = QStringLiteral("ta_configuracion");
  CfgCachePrecargarConfiguracion(true);

  gMostrarStockenConsultas = esSi(Cfg(QStringLiteral("MostrarStockenConsultas")));
  gTituloClientes = vb::Trim(Cfg(QStringLiteral("TituloClientes")));
  gTituloProveedores = vb::Trim(Cfg(QStringLiteral("TituloProveedores")));
  gExigeClaveConsultaLike = esSi(Cfg(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS")));
  gCantidadDecimales = Cfg(QStringLiteral("CantidadDecimales"));
  gConfidencialidad = esSi(Cfg(QStringLiteral("SS_CONFIDENCIALIDAD")));
  gUsaStockUdKg = esSi(Cfg(QStringLiteral("USA_STK_STOCK_UDKG")));

  DB_Dll& db = gDB();
  // Without a connection, or when the query fails, gUnidadNegocio keeps its earlier value.
  if (db.gOpenFlag) {
    ado::RecordsetPtr rs;
    vb::IgnoreErrors([&] {
      db.AbrirRecordset(QStringLiteral("SELECT * FROM ta_usuarios with(nolock) WHERE Nombre = ") +
                            db.SQLValue(gUsuarioLogeado, QStringLiteral("'")),
                        rs);
      if (rs && rs->State() == ado::adStateOpen && !rs->EOF())
        gUnidadNegocio = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("UNegocio")));
    });
    db.CierraRecordset(rs);
  }
  // The default code is padded to four characters, the width FormateaCodigo is given elsewhere for
  // unit codes.
  if (gUnidadNegocio.isEmpty()) gUnidadNegocio = QStringLiteral("   1");

  gUnidadMedidaM3 = vb::Trim(Cfg(QStringLiteral("UNIDADDEMEDIDA_M3")));
  gUnidadMedidaBL = vb::Trim(Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")));
  gUnidadMedidaKG = vb::Trim(Cfg(QStringLiteral("UNIDADDEMEDIDA_KG")));
  {
    // nearbyint by default rounds halves to the even number, as Visual Basic does: 2.5 gives 2 and
    // 3.5 gives 4. The range check comes before the cast, which is undefined for a value that does
    // not fit; 40000 leaves gPeriodo as it was.
    const double p = std::nearbyint(vb::Val(Cfg(QStringLiteral("PERIODO"))));
    if (p >= -32768 && p <= 32767) gPeriodo = static_cast<qint16>(p);
  }
  gRazonSocialPorUneg = esSi(vb::Trim(Cfg(QStringLiteral("RazonSocialPorUneg"))));

  gColorFondo = colorDe(QStringLiteral("CFondo"));
  gColorLetra = colorDe(QStringLiteral("CLetra"));
  // Text in the colour of its background could not be read, so a new pair is stored for later
  // starts and used at once.
  if (gColorFondo == gColorLetra) {
    GrabaDfg(QStringLiteral("CFondo"), 16774118, QString(), false, QStringLiteral("DATOS"));
    GrabaDfg(QStringLiteral("CLetra"), 0, QString(), false, QStringLiteral("DATOS"));
    gColorFondo = 16774118;
    gColorLetra = 0;
  }
  // These two replacements change only the value in memory; the stored setting stays. A background
  // of 0 gets this far only with a different letter colour, since an equal pair was replaced
  // above.
  if (gColorFondo == 16776960) gColorFondo = 16774118;
  if (gColorFondo == 0) gColorFondo = 15072511;

  {
    const QString m = vb::Trim(Cfg(QStringLiteral("MADERERA")));
    // Here any text except "NO" switches it on, unlike esSi, which wants "SI".
    gMaderera = !m.isEmpty() && m.compare(QStringLiteral("NO"), Qt::CaseInsensitive) != 0;
  }
  gMadTiras = vb::Trim(Cfg(QStringLiteral("MAD_TIRAS")));
  gUtilizarFechaDia = esSi(Cfg(QStringLiteral("UTILIZARFECHADIA")));
  gAsignaLoteAutomaticoIng = esSi(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteING")));
  gAsignaLoteAutomaticoIngOP = esSi(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteINGOP")));
  gTopDefault = Cfg(QStringLiteral("Top_Default"));
  if (vb::Trim(gTopDefault).isEmpty()) gTopDefault = QStringLiteral("1000");
}

bool ValidaAlicuotaIVA(float& Alicuota) {
  for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"}) {
    const vb::Currency tasa = gUtiles().ConvierteMoneda(Cfg(QString::fromLatin1(clave)));
    // The setting is narrowed to float before comparing: 2.1 as a double differs from 2.1 as a
    // float, and the match must be exact.
    if (static_cast<float>(tasa.toDouble()) == Alicuota) return true;
  }
  return false;
}

// The flags, titles and units of measure not listed here keep their values until CfgMasUsadas
// loads them again.
void ReiniciaGlobalesSesion() {
  gMaquinaUsuario.clear();
  gFlatToolbars = QVariant();
  gParametroAdicional.clear();
  gMenu.clear();
  gCaja.clear();
  gConexionODBC.clear();
  gColorLetra = 0;
  gColorFondo = 16777215;
  // Must be emptied: CfgMasUsadas applies its default only to an empty unit, so the last session's
  // would otherwise survive.
  gUnidadNegocio.clear();
  gIdControlAcceso = 0;
  gTimeOut = 45;
  gUsuarioLogeado.clear();
  gClaveUsuario.clear();
  gTablaConfiguracion.clear();
}
