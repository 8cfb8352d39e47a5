// The image row of a voucher: the electronic-invoice QR, the tax authority's logo beside it
// and the company logo. Kept per workstation: another workstation's row of the same voucher
// stays.

#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "platform/imaging/PyQR.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "printing/NumeroQR.h"
#include "session/ModConfiguracion.h"
#include "ui/common/UtilArchivos.h"

#include <QDateTime>

namespace impresion {

namespace {

// Replaces this workstation's row of a voucher in AUX_MV_CPTEQR with a freshly built one.
// AgregaFilaImagenes gathers the voucher's data for the QR, taking the currency code from
// monedaAfip and the rate from cotizacion, then picks the two logo files, and only after that
// touches the table. A failed QR does not stop the row: the QR and the authority's logo stay empty
// together, while the company logo is decided on its own.
const QString kInicioArca = QStringLiteral("01/12/2024");

// Works on its own copy, so the caller's text is unchanged: "20-12345678-9" gives "20123456789".
// Other characters, such as dots, stay.
QString SinSeparadores(QString texto) {
  return texto.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
}

bool EsMonedaLocal(const QString& moneda) {
  const QString m = moneda.trimmed();
  return m.isEmpty() || m == QLatin1String("0") || m == QLatin1String("1");
}

// Goes by the voucher's date, not today's, so an old voucher printed again keeps the earlier logo.
// The starting day itself already counts: with 1 December 2024, a voucher of 30 November takes
// AFIP.PNG and one of 1 December ARCA.PNG.
QString ImagenAutoridad(const QDateTime& fecha) {
  QString inicio = Cfg(QStringLiteral("cfgFechaInicioeFacARCA")).trimmed();
  if (inicio.isEmpty()) {
    inicio = kInicioArca;
    GrabaDfg(QStringLiteral("cfgFechaInicioeFacARCA"), inicio);
  }
  // A setting that is no date falls back to the day kInicioArca stands for, so the two must change
  // together.
  QDate desde = vb::IsDate(inicio) ? vb::CDate(inicio).date() : QDate(2024, 12, 1);
  const QString carpeta = gUtiles().AgregaSeparadorRuta(CarpetaAplicacion());
  return carpeta +
         (fecha.date() >= desde ? QStringLiteral("ARCA.PNG") : QStringLiteral("AFIP.PNG"));
}

QString LogoEmpresa() {
  const QString ruta =
      RutaCompleta(Cfg(QStringLiteral("RutaImagenes")).trimmed() + QStringLiteral("logo.jpg"));
  return ExisteArchivo(ruta) ? ruta : QString();
}

}  // namespace

// The authority's code of the voucher's currency: the currency's own code when the table
// has one, "DOL" otherwise (the suite's foreign currency).
QString DatosImpresion::monedaAfip() {
  if (EsMonedaLocal(moneda_)) return QStringLiteral("PES");
  const QString codigo = sql_.valor(QStringLiteral("AgregaFilaImagenes"),
                                    QStringLiteral("SELECT TOP 1 CodigoAfip FROM TA_MONEDAS "
                                                   "WHERE CODIGO = ?"),
                                    {gUtiles().FormateaCodigo(moneda_, 4)})
                             .toString()
                             .trimmed();
  return codigo.isEmpty() ? QStringLiteral("DOL") : codigo;
}

// The day's latest rate of the currency, looked up by the date itself; "" without one.
QString DatosImpresion::cotizacion(const QVariant& fecha) {
  const QDateTime dia = fecha.toDateTime();
  if (!dia.isValid()) return QString();
  // A half-open day: a rate stamped 23:59 counts, one at the next midnight does not. The highest
  // ID comes first, so the loop returns the newest row that fits.
  const QDateTime desde(dia.date(), QTime(0, 0));
  ado::RecordsetPtr rs =
      sql_.abre(QStringLiteral("AgregaFilaImagenes"),
                QStringLiteral("SELECT * FROM TA_COTIZACION WITH(NOLOCK) WHERE FECHA_HORA >= ? "
                               "AND FECHA_HORA < ? ORDER BY ID DESC"),
                {desde, desde.addDays(1)});
  if (rs->State() != ado::adStateOpen) return QString();
  const QString columna = QStringLiteral("MONEDA") + moneda_.trimmed();
  const QString codigo = gUtiles().FormateaCodigo(moneda_, 4);
  for (; !rs->EOF(); rs->MoveNext()) {
    ado::Fields& campos = rs->Fields();
    // For currency "2" the name is MONEDA2, which is also the currency column of the
    // row-per-currency form. The numeric test below tells them apart: a MONEDA2 holding text is
    // not taken for a rate.
    const int i = campos.indexOf(columna);
    // A rate column per currency, or a row per currency with its rate.
    if (i >= 0 && gDB().ADONumeric(campos.Item(i).Type()))
      return gUtiles().ObtieneValorCampo(campos.Item(i));
    // Both codes pass through the same formatting before they are compared. Rows of other
    // currencies are passed over until one matches.
    if (campos.indexOf(QStringLiteral("COTIZACION")) >= 0 &&
        campos.indexOf(QStringLiteral("MONEDA2")) >= 0 &&
        gUtiles().FormateaCodigo(
            gUtiles().ObtieneValorCampo(campos.Item(QStringLiteral("MONEDA2"))).trimmed(), 4) ==
            codigo)
      return gUtiles().ObtieneValorCampo(campos.Item(QStringLiteral("COTIZACION")));
  }
  return QString();
}

// Reads date, amount and customer document from the current row of cpte, which must already stand
// on the voucher; type, number and CAE come from the members.
void DatosImpresion::AgregaFilaImagenes(ado::Recordset& cpte) {
  const Dll_Utiles& u = gUtiles();
  const QVariant fecha = cpte(QStringLiteral("fecha")).Value();
  QString archivoQR;
  QString resultadoQR;
  try {
    imaging::PyQR generador;
    archivoQR = generador.crearArchivo();
    // The rate stays 1 for the local currency, and also for a foreign one whose rate is missing,
    // zero or negative.
    QVariant ctz = 1;
    if (!EsMonedaLocal(moneda_)) {
      const QString tasa = cotizacion(fecha);
      if (!tasa.isEmpty() && u.ConvierteMoneda(tasa).scaled() > 0)
        ctz = FormateaNroAS400(tasa, 13, 6);
    }
    resultadoQR = generador.GenerarImagen(
        1, fecha.toDateTime().toString(QStringLiteral("yyyy-MM-dd")),
        SinSeparadores(Cfg(QStringLiteral("CUIT"))), int(vb::Val(sucursal_)),
        ObtieneTipoCpteAfip(tc_, letra_, cpte(QStringLiteral("CodCpteAfip")).Value()),
        int(vb::Val(numero_)),
        FormateaNroAS400(u.ObtieneValorCampo(cpte(QStringLiteral("Importe"))), 13, 2), monedaAfip(),
        ctz, ObtieneTipoDocAfip(u.ObtieneValorCampo(cpte(QStringLiteral("documentotipo")))),
        SinSeparadores(u.ObtieneValorCampo(cpte(QStringLiteral("DOCUMENTONUMERO")))),
        QStringLiteral("A"), cae_);
  } catch (const vb::EndOfProgram&) {
    // Has to come before the catch-all, which would otherwise swallow the end of the program as a
    // failed QR.
    throw;
  } catch (...) {
    resultadoQR.clear();  // no QR for this voucher; the row goes without it
  }
  // Added on failure too, as an empty text, so the list grows by one entry for each voucher
  // handled.
  textosQR_ << resultadoQR;
  const QString autoridad = ImagenAutoridad(fecha.toDateTime());
  const QString logo = LogoEmpresa();

  // Runs before the insert so that printing again replaces the row. The complement is not part of
  // the condition, so this workstation's rows for all complements of the voucher go.
  sql_.ejecuta(QStringLiteral("AgregaFilaImagenes"),
               QStringLiteral("DELETE FROM AUX_MV_CPTEQR WHERE TC = ? AND IDCOMPROBANTE = ? "
                              "AND USUARIO = ?"),
               {tc_, identificador(), estacion_.claveImagen});
  ado::Recordset rs;
  // TOP 0 brings the columns without any rows, which is enough for AddNew to fill them by name.
  if (!rs.Open(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), gDB().gCnn, ado::adOpenDynamic,
               ado::adLockOptimistic)) {
    sql_.anota(QStringLiteral("AgregaFilaImagenes"), ErrorDeConexion());
    return;
  }
  rs.AddNew();
  rs(QStringLiteral("Usuario")) = estacion_.claveImagen;
  rs(QStringLiteral("TC")) = tc_;
  rs(QStringLiteral("IdComprobante")) = identificador();
  rs(QStringLiteral("IdComplemento")) = int(vb::Val(complemento_));
  rs(QStringLiteral("muestra_logo")) = posicionLogo_;
  // The authority's logo goes only with a QR; without one both columns get empty bytes.
  if (resultadoQR.trimmed().isEmpty()) {
    rs(QStringLiteral("QR_AFIP")) = QByteArray();
    rs(QStringLiteral("IMG_AFIP")) = QByteArray();
  } else {
    CargaArchivoEnCampo(rs(QStringLiteral("QR_AFIP")), archivoQR);
    CargaArchivoEnCampoPorPartes(rs(QStringLiteral("IMG_AFIP")), autoridad);
  }
  // A missing logo file overrides the position set above with "NO". If the position is already
  // "NO", the file is not loaded even though it exists.
  if (logo.trimmed().isEmpty())
    rs(QStringLiteral("muestra_logo")) = QStringLiteral("NO");
  else if (posicionLogo_ != QLatin1String("NO"))
    CargaArchivoEnCampoPorPartes(rs(QStringLiteral("LOGO_EMPRESA")), logo);
  if (!rs.Update()) sql_.anota(QStringLiteral("AgregaFilaImagenes"), ErrorDeConexion());
  gDB().CierraRecordset(rs);
}

}  // namespace impresion
