#include "mail/ImpresionEnvio.h"

#include "data/Dll_Utiles.h"
#include "mail/CierreCaja.h"
#include "mail/CorreoAutomatico.h"
#include "mail/DatosImpresionRecibos.h"
#include "mail/ImpresionCorreo.h"
#include "printing/ConsultaImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "session/ModConfiguracion.h"

#include <QFile>

namespace mail {

namespace {

bool EsUno(const QString& tc, std::initializer_list<const char*> tipos) {
  for (const char* t : tipos)
    if (tc.trimmed().compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}

int Ajuste(const char* clave) { return gUtiles().ConvierteEntero(Cfg(QString::fromLatin1(clave))); }

// A payment order is filled for its own account: a mail started without one (the voucher id
// then stands in its place) takes the account the voucher holds.
QString CuentaOrdenPago(const QString& TC, const QString& Id, const QString& Cuenta) {
  if (!Cuenta.trimmed().isEmpty() && Cuenta != Id) return Cuenta;
  const ado::RecordsetPtr rs = impresion::AbreConsulta(
      QStringLiteral("SELECT CUENTA FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"),
      {gUtiles().FormateaCodigo(TC.trimmed(), 4), Id});
  return rs->EOF() ? QString() : impresion::TextoCampo(rs, "CUENTA").trimmed();
}

// The account a stock voucher was saved with, with its name, for its report. A save without
// one gives each stock row its article's supplier: rows that hold only that, or accounts that
// differ, name no account (as the voucher window shows them when it loads the voucher).
QString CuentaComprobanteStock(const QString& TC, const QString& Id) {
  const ado::RecordsetPtr rs = impresion::AbreConsulta(
      QStringLiteral("SELECT z.CuentaProveedor, a.CUENTAPROVEEDOR AS DelArticulo, m.Razon_Social "
                     "FROM ZX_ALMACEN z LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = z.IdArticulo "
                     "LEFT JOIN MA_CUENTAS m ON m.CODIGO = z.CuentaProveedor "
                     "WHERE z.TC = ? AND z.IdComprobante = ? AND COALESCE(z.Anulado, 0) = 0"),
      {TC.trimmed(), Id});
  QString cuenta, nombre;
  bool primera = true, propia = false;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString c = impresion::TextoCampo(rs, "CuentaProveedor").trimmed();
    if (!primera && c.compare(cuenta, Qt::CaseInsensitive) != 0) return {};
    if (primera) nombre = impresion::TextoCampo(rs, "Razon_Social").trimmed();
    cuenta = c, primera = false;
    propia = propia || c.compare(impresion::TextoCampo(rs, "DelArticulo").trimmed(),
                                 Qt::CaseInsensitive) != 0;
  }
  if (cuenta.isEmpty() || !propia) return {};
  return nombre.isEmpty() ? cuenta : cuenta + QLatin1Char(' ') + nombre;
}

// The causes follow, each once: a failure repeats for every row the run tried.
QString SinDatos(const QString& TC, const QString& Id, const QString& causas = QString()) {
  QStringList distintas = causas.split(u'\n', Qt::SkipEmptyParts);
  distintas.removeDuplicates();
  distintas.prepend(
      QStringLiteral("No se pudieron preparar los datos de impresión del comprobante ") + TC +
      QLatin1Char(' ') + Id);
  return distintas.join(u'\n');
}

}  // namespace

FamiliaCorreo FamiliaDe(const QString& TC) {
  if (EsUno(TC, {"@CJA"})) return FamiliaCorreo::CierreCaja;
  if (EsUno(TC, {"CB", "CBCT", "CBFP"})) return FamiliaCorreo::Recibo;
  if (EsUno(TC, {"PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) return FamiliaCorreo::OrdenPago;
  return FamiliaCorreo::Comprobante;
}

QString SeleccionInicial(const QString& TC, const QString& Cuenta) {
  if (!EsUno(TC, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"})) return {};
  // The account is a value of the formula: its quotes doubled, it cannot end the text.
  return QStringLiteral("{C_MV_CPTE.CUENTA}= '") +
         Cuenta.trimmed().replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
}

QString ImprimeEnvio(const QString& TC, const QString& Id, const QString& Cuenta, bool PorPantalla,
                     ArchivosEnvio& a) {
  a.adjunto.clear();
  const FamiliaCorreo familia = FamiliaDe(TC);
  if (familia == FamiliaCorreo::CierreCaja) {
    ImprimeCierreCaja(Id, PorPantalla ? QString() : a.preliminar);
    return {};
  }
  const QString suc = Id.mid(0, 4), num = Id.mid(4, 8), letra = Id.mid(12, 1);
  QString seleccion = SeleccionInicial(TC, Cuenta);
  QStringList formulas{QString()};
  QString formulario;
  if (familia == FamiliaCorreo::Comprobante) {
    formulario = QStringLiteral("Todos");
    if (!gImpresionCorreo().GeneraDatos(TC, suc, num, letra)) return SinDatos(TC, Id);
    formulas << impresion::FormulaReporte(QStringLiteral("CuentaComprobante = "),
                                          CuentaComprobanteStock(TC, Id));
  } else {
    QString falla;
    const QString cuenta =
        familia == FamiliaCorreo::OrdenPago ? CuentaOrdenPago(TC, Id, Cuenta) : QString();
    if (!gDatosImpresionRecibos().GeneraAuxiliarRecibo_PagoCobranza(
            TC, suc, num, letra, cuenta, formulas, Ajuste("CobranzasCopiasPorPagina"),
            Ajuste("CobranzasItems"), falla))
      return SinDatos(TC, Id, falla);
  }
  ImpresionCorreo& impresion = gImpresionCorreo();
  impresion.Imprime(TC, Id, seleccion, formulas, formulario, PorPantalla ? QString() : a.preliminar,
                    22);
  // The attachment; a PDF is written as a PDF at once, with no report file to convert.
  const QString formato = FormatoAdjunto();
  a.adjunto = a.base + QStringLiteral("1.") + formato;
  QFile::remove(a.adjunto);  // a file of an earlier send in the same second is not this one
  const bool hecho = impresion.Imprime(TC, Id, seleccion, formulas, formulario,
                                       PorPantalla ? QString() : a.adjunto, CodigoFormato(formato));
  if (!PorPantalla && (!hecho || !QFile::exists(a.adjunto)))
    return QStringLiteral("No se pudo generar el archivo adjunto ") + a.adjunto;
  return {};
}

}  // namespace mail
