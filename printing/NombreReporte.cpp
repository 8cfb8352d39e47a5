/*
 * Chooses the file that prints a report and, if asked, the file for each of four copies. An
 * Eleccion object runs seven ordered steps that share its fields: gather the data, try the report
 * table from the most specific row to the most general, fall back to the report name, then let the
 * RM-R and electronic forms replace the choice. The order matters, because each table step runs
 * only while nothing has been found and the last two overwrite what earlier steps chose.
 */
#include "printing/NombreReporte.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "printing/ArchivoReporte.h"
#include "printing/ConsultaImpresion.h"
#include "session/ModConfiguracion.h"

#include <array>

namespace impresion {

namespace {

// Works on a copy, so the lookup cannot change the caller's file name.
QString Resuelve(const QString& archivo, const QString& reporte) {
  QString a = archivo;
  return ObtieneArchivoReporte(a, reporte);
}

QString ConBarra(const QString& carpeta) { return gUtiles().AgregaSeparadorRuta(carpeta); }

// The 13-character stored form of a voucher number: a number that lost its branch's leading
// blanks still names its point of sale and its record.
QString FormaGuardada(const QString& sucNroLetra) {
  // "100001234A" becomes "   100001234A", whose first four characters are again the branch. An
  // empty number stays empty, which electronico() relies on to recognise a report without a
  // voucher.
  const QString t = sucNroLetra.trimmed();
  return t.isEmpty() ? t : t.rightJustified(13, u' ');
}

// One choice of report, used for a single call of corre(). archivos_ belongs to the caller and may
// be null, in which case only the single result is produced.
class Eleccion {
 public:
  Eleccion(const QString& reporte, const QString& omite, QStringList* archivos, const QString& suc)
      : recibido_(reporte), omite_(omite), archivos_(archivos), suc_(FormaGuardada(suc)) {}
  QString corre();

 private:
  void paso(int& n);
  bool tabla(const QString& nombre, bool copiaAnterior, const QString& sql);
  void sinTabla();
  void rmR();
  void electronico();
  QString carpetaConfig() const;
  void todos(const QString& archivo) {
    resultado_ = archivo;
    if (archivos_) *archivos_ = QStringList(4, archivo);
  }

  QString recibido_, omite_;
  QStringList* archivos_;
  QString suc_, equipo_, tipo_, reporte_, fecha_;
  bool electronico_ = false, primeraConArreglo_ = false, encontrada_ = false;
  QString resultado_;
};

const QString kTabla = QStringLiteral(
    "SELECT Archivo, Archivo2, Archivo3, Archivo4 FROM TA_REPORTES with(nolock) WHERE ");

// Reads one row of the report table; condicion must have exactly one placeholder, which takes
// clave. Without a row it returns false and leaves the result and the copies untouched. With
// copiaAnterior, an empty copy repeats the one before it: files A, empty, C, empty give A, A, C,
// C. Otherwise the empty name goes to Resuelve, which then has only the report name to work from.
bool Eleccion::tabla(const QString& clave, bool copiaAnterior, const QString& condicion) {
  const ado::RecordsetPtr rs = AbreConsulta(kTabla + condicion, {clave});
  if (rs->State() != ado::adStateOpen || rs->EOF()) return false;
  const std::array<QString, 4> campos{TextoCampo(rs, "Archivo"), TextoCampo(rs, "Archivo2"),
                                      TextoCampo(rs, "Archivo3"), TextoCampo(rs, "Archivo4")};
  resultado_ = Resuelve(campos[0], reporte_);
  if (archivos_) {
    *archivos_ = QStringList(4);
    for (int i = 0; i < 4; ++i)
      (*archivos_)[i] = copiaAnterior && i > 0 && campos[i].isEmpty()
                            ? (*archivos_)[i - 1]
                            : Resuelve(campos[i], reporte_);
  }
  return true;
}

// No row matched: the result and the four copies are all resolved from the report name alone.
void Eleccion::sinTabla() {
  resultado_ = Resuelve(QString(), reporte_);
  if (archivos_) {
    *archivos_ = QStringList(4);
    for (QString& a : *archivos_) a = Resuelve(QString(), reporte_);
  }
}

// Applies only to type RM with a number ending in R. The business unit comes from the voucher
// itself, and a voucher without a unit keeps the files already chosen.
void Eleccion::rmR() {
  if (tipo_.trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0 ||
      !suc_.endsWith(u'R', Qt::CaseInsensitive))
    return;
  const ado::RecordsetPtr cpte = AbreConsulta(
      QStringLiteral("SELECT UNEGOCIO FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = ?"),
      {suc_});
  const QString unidad = cpte->EOF() ? QString() : TextoCampo(cpte, "UNEGOCIO").trimmed();
  if (unidad.isEmpty()) return;
  const ado::RecordsetPtr un =
      AbreConsulta(QStringLiteral("SELECT ruta_reporte FROM V_TA_UNIDADNEGOCIO WHERE CODIGO = ?"),
                   {gUtiles().FormateaCodigo(unidad, 4)});
  const QString carpeta = un->EOF() ? QString() : TextoCampo(un, "ruta_reporte");
  // A unit with a folder ends the search here, whether or not the folder holds the form; the
  // general folder is consulted only for units that have none.
  if (!carpeta.trimmed().isEmpty()) {
    if (ExisteDefinicionReporte(ConBarra(carpeta.trimmed()) + QStringLiteral("RM-R.rpt")) &&
        archivos_)
      *archivos_ = QStringList(4, ConBarra(carpeta) + QStringLiteral("RM-R.rpt"));
    return;
  }
  const QString efac = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
  if (efac.trimmed().isEmpty()) return;
  const QString rm = ConBarra(efac) + QStringLiteral("RM-R.rpt");
  if (ExisteDefinicionReporte(rm)) todos(rm);
}

// The workstation's own setting, such as "PC1_RUTA_FORMULARIOS_EFACTURA", wins over the general
// one.
QString Eleccion::carpetaConfig() const {
  const QString propia = Cfg(equipo_ + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA")).trimmed();
  return propia.isEmpty() ? Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed() : propia;
}

// Replaces the choice with the electronic form when step 1 found the voucher among the electronic
// ones. The folder comes from the unit that owns the point of sale, or from the configuration;
// with no folder at all, the earlier choice stands.
void Eleccion::electronico() {
  if (!electronico_) return;
  QString inicio = Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
  if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
  QString carpeta;
  if (suc_.trimmed().isEmpty()) {
    carpeta = carpetaConfig();
  } else {
    const ado::RecordsetPtr un = AbreConsulta(
        QStringLiteral("SELECT ruta_reporte, usaefc FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV) = ?"),
        {suc_.left(4).trimmed()});
    // No unit has this point of sale. If step 2 found a row and the caller wants the copies, the
    // folder stays empty and that row's files are kept.
    if (un->EOF()) {
      if (!primeraConArreglo_) carpeta = carpetaConfig();
    } else {
      const QVariant usa = un->Fields(QLatin1String("usaefc")).Value();
      const bool efc = usa.toInt() == 1 ||
                       usa.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
      // A unit's folder counts only if its usaefc flag is set; otherwise, or if it is blank, the
      // configured folder serves.
      carpeta = efc ? TextoCampo(un, "ruta_reporte").trimmed() : QString();
      if (carpeta.isEmpty()) carpeta = carpetaConfig();
    }
  }
  if (carpeta.trimmed().isEmpty()) return;
  QString archivo = ConBarra(carpeta) + u'e' + reporte_ + QStringLiteral(".RPT");
  // For "FC-A" the file is "eFC-A.RPT", or "eFC-A_SINQR.RPT" if the voucher is dated before the
  // start of the QR code. A voucher of the starting day itself already takes the QR form.
  if (vb::CDate(inicio).date() > vb::CDate(fecha_).date())
    archivo.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), Qt::CaseInsensitive);
  todos(Resuelve(archivo, reporte_));
}

// Runs step n. Values pass from one step to the next only through the members, so step 1 has to
// come first.
void Eleccion::paso(int& n) {
  switch (n) {
    case 1: {
      equipo_ = gEntorno().ObtieneNombreEquipo().toUpper().trimmed();
      // "FC-A" gives "FC"; a name without a dash gives an empty type, which rules out the RM-R
      // form.
      tipo_ = recibido_.contains(u'-') ? recibido_.section(u'-', 0, 0) : QString();
      const ado::RecordsetPtr rs = AbreConsulta(
          QStringLiteral("SELECT Fecha_CPTE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = ? AND "
                         "IDCOMPROBANTE = ?"),
          {tipo_, suc_});
      electronico_ = rs->State() == ado::adStateOpen && !rs->EOF();
      if (electronico_) fecha_ = TextoCampo(rs, "Fecha_CPTE");
      reporte_ = recibido_;
      // These three names lose their first two letters, so "EEFC-E" is looked up as "FC-E".
      for (const char* e : {"EEFC-E", "EENC-E", "EEND-E"})
        if (reporte_.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
          reporte_ = reporte_.mid(2);
      break;
    }
    case 2: {
      // The workstation's key has the form "PC1|ana|FC-A". Any text in OmitePuesto skips it and
      // looks for the general row at once, and in that case empty copies do not repeat the
      // previous one.
      const QString clave = omite_.trimmed().isEmpty()
                                ? gEntorno().ObtieneNombreEquipo() + u'|' +
                                      gEntorno().ObtieneUsuarioSistema() + u'|' + reporte_
                                : reporte_;
      encontrada_ = tabla(clave.trimmed(), false, QStringLiteral("NOMBRE = ?"));
      primeraConArreglo_ = encontrada_ && archivos_;
      break;
    }
    case 3:
      // The general row, and the only lookup in which an empty copy repeats the one before.
      if (!encontrada_) encontrada_ = tabla(reporte_.trimmed(), true, QStringLiteral("NOMBRE = ?"));
      break;
    case 4:
      // The payment-order settlement has a last chance under the names OPG-X and PG-X.
      if (!encontrada_ && reporte_.compare(QLatin1String("LiqOpg"), Qt::CaseInsensitive) == 0)
        encontrada_ = tabla(QStringLiteral("OPG-X"), false,
                            QStringLiteral("(NOMBRE = ? OR NOMBRE = 'PG-X')"));
      break;
    case 5:
      if (!encontrada_) sinTabla();
      break;
    case 6:
      rmR();
      break;
    case 7:
      electronico();
      break;
    default:
      break;
  }
}

QString Eleccion::corre() {
  // An error in a step goes to the error box, and the answer is handed back to RunSteps. The
  // function then returns whatever the steps had stored by then.
  vb::RunSteps(
      1, 7, [this](int& n) { paso(n); },
      [](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("NombreReporte$")));
      });
  return resultado_;
}

}  // namespace

QString NombreReporte(const QString& Reporte, const QString& OmitePuesto, QStringList* Archivos,
                      const QString& SucNroLetra) {
  return Eleccion(Reporte, OmitePuesto, Archivos, SucNroLetra).corre();
}

}  // namespace impresion
