/*
 * Prepares the report of a voucher according to its type: which rows it selects, how they are
 * sorted and which files the copies use. A static table maps type codes to a function, and
 * AplicaFamilia runs the first match on the state it is given. Stock types outside the table may
 * have a report of their own, with a separate check and preparation. Nothing is printed here; the
 * caller renders from the state afterwards. The text of the payment footer is also built here.
 */
#include "printing/ImprimirComprobanteFamilias.h"

#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "printing/ArchivoReporte.h"
#include "printing/ConsultaImpresion.h"
#include "printing/DatosComprobanteImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "printing/NombreReporte.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

#include <functional>
#include <vector>

namespace impresion {

namespace {

bool EsUno(const QString& a, const std::vector<const char*>& lista) {
  for (const char* b : lista)
    if (a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// A value inside a formula's quotes: apostrophes doubled.
QString V(const QString& v) { return QString(v).replace(u'\'', QLatin1String("''")); }

// The type code as the tables store it, so that the report finds the voucher.
QString Codigo4(const QString& tc) { return V(gUtiles().FormateaCodigo(tc, 4)); }

// The voucher identifier as stored: the branch keeps its leading blanks.
QString Numero(const EstadoFamilia& e) {
  // Only trailing blanks go; removing the leading ones would make the number differ from the
  // stored one.
  QString n = e.id;
  while (n.endsWith(u' ')) n.chop(1);
  return n;
}

// Outside the quotes the complement can only be a number.
QString Complemento(const EstadoFamilia& e) {
  // Val reads the leading number, so "12x" gives 12 and an empty complement gives 0; no text
  // reaches the formula unquoted.
  return QString::number(qlonglong(vb::Val(e.complemento)));
}

// Computer and system user as "computer|user". Reports compare it with USUARIO so that they pick
// up only the print rows of this workstation and user.
QString Puesto() {
  return gEntorno().ObtieneNombreEquipo() + u'|' + gEntorno().ObtieneUsuarioSistema();
}

void Agrega(QString& formula, const QString& termino) {
  if (!formula.trimmed().isEmpty()) formula += QStringLiteral(" AND ");
  formula += termino;
}

// Replaces the first sort field only and leaves the others; an empty list raises error 9.
void FijaOrden(EstadoFamilia& e, const QString& campo) {
  if (e.orden.isEmpty()) throw vb::RuntimeError(9, QStringLiteral("Subíndice fuera del intervalo"));
  e.orden[0] = campo;
}

QString TcLetra(const EstadoFamilia& e) { return e.tc + u'-' + e.letra; }

// A stock type's own report: "VS-X" whatever blanks the stored type carries.
QString InformePropio(const QString& tc, const QString& letra) {
  return tc.trimmed() + u'-' + letra;
}

// Sets the report name and the copies' files together. The copies are printed from those files, so
// changing archivoReporte alone would not change them.
void Reporte(EstadoFamilia& e, const QString& nombre, const QString& omitePuesto = {},
             const QString& numero = {}) {
  e.archivoReporte = NombreReporte(nombre, omitePuesto, &e.archivos, numero);
}

// Number, complement and workstation together: the number alone could also match another
// complement, or print rows prepared elsewhere.
QString TerminoNumeroV(const EstadoFamilia& e) {
  return QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
         QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + Complemento(e) +
         QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + V(Puesto()) + u'\'';
}

// "FC-A.rpt" becomes "FC-A2.rpt".
QString Variante2(const QString& archivo) {
  // The last four characters are taken to be the extension, so a shorter name, even an empty one,
  // raises error 5.
  if (archivo.size() < 4)
    throw vb::RuntimeError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
  return archivo.left(archivo.size() - 4) + QStringLiteral("2.rpt");
}

// Code OT2 prints the second variant of the form. The change comes after Reporte, since it
// rewrites the names that call produced, for the report and for each copy.
void Ventas(EstadoFamilia& e) {
  Agrega(e.seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + Codigo4(e.tc) + u'\'');
  if (!e.omiteNumero) Agrega(e.seleccion, TerminoNumeroV(e));
  Reporte(e, TcLetra(e), {}, Numero(e));
  if (e.codigo.trimmed().compare(QLatin1String("OT2"), Qt::CaseInsensitive) != 0) return;
  e.archivoReporte = Variante2(e.archivoReporte);
  for (QString& a : e.archivos) a = Variante2(a);
}

void OrdenPago(EstadoFamilia& e) {
  Agrega(e.seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + Codigo4(e.tc) + u'\'');
  if (!e.omiteNumero)
    Agrega(e.seleccion,
           QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) + QStringLiteral("' "));
  FijaOrden(e, QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
  Reporte(e, TcLetra(e));
}

// Leaves the caller's selection as it is and only clears the first sort field.
void Parte(EstadoFamilia& e) {
  FijaOrden(e, QString());
  Reporte(e, QStringLiteral("ParteConsumoPE"));
}

void Recepcion(EstadoFamilia& e) {
  Agrega(e.seleccion, QStringLiteral(" {ZX_ALMACEN.TC} = 'IR'"));
  if (!e.omiteNumero)
    Agrega(e.seleccion,
           QStringLiteral("{ZX_ALMACEN.IDCOMPROBANTE} = '") + V(Numero(e)) + QStringLiteral("' "));
  FijaOrden(e, QString());
  Reporte(e, QStringLiteral("IR-OC"));
}

// The type is fixed as PE because PEC, PECO, PEBA and PEBR are different prints of the same PE
// voucher. The number is added even when omiteNumero is set.
QString TerminoComanda(const EstadoFamilia& e) {
  return QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
         QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'");
}

// Builds the table entry for one order ticket report. With fijaDestino, a configured default of
// "Impresora" sets the printer as destination before the caller resolves it.
std::function<void(EstadoFamilia&)> Comanda(const char* reporte, bool fijaDestino) {
  return [reporte, fijaDestino](EstadoFamilia& e) {
    if (fijaDestino &&
        e.destinoDefault.compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0)
      e.destino = printing::gMotorImpresion().DestinoImpresora();
    Agrega(e.seleccion, TerminoComanda(e));
    Reporte(e, QLatin1String(reporte));
  };
}

// Replaces the caller's selection instead of adding to it, but only when the number is wanted;
// otherwise the selection stays as received.
void Terceros(EstadoFamilia& e) {
  if (!e.omiteNumero)
    e.seleccion = QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") +
                  QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
                  QStringLiteral("' )");
  Reporte(e, QStringLiteral("RP_MV_3ros"), gMaquinaUsuario);
}

// Always replaces the selection and always includes the number, whatever omiteNumero says.
void Liquidacion(EstadoFamilia& e) {
  e.seleccion = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
                QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'");
  Reporte(e, QStringLiteral("RP_Liq_Com"), gMaquinaUsuario);
}

bool EsRetencion(const QString& archivo) {
  return EsUno(archivo, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"});
}

// Starts the selection afresh. A withholding report keeps the name it came with and is not limited
// to a workstation; the others are named by type and letter and read only the rows of
// gMaquinaUsuario.
void OrdenPagoGeneral(EstadoFamilia& e) {
  e.seleccion.clear();
  Agrega(e.seleccion, QStringLiteral("{V_MV_CPTE.TC} = '") + Codigo4(e.tc) + u'\'');
  const QString numero = QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) + u'\'';
  if (EsRetencion(e.archivoReporte)) {
    if (!e.omiteNumero) Agrega(e.seleccion, numero);
    return;
  }
  Reporte(e, TcLetra(e));
  if (!e.omiteNumero)
    Agrega(e.seleccion,
           numero + QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = '") + V(gMaquinaUsuario) + u'\'');
}

// A withholding report filters the voucher table and has its own name resolved again, which fills
// the copies' files. Otherwise LiqOPG reads the print rows, so the workstation filter applies even
// when the number is omitted.
void Pago(EstadoFamilia& e) {
  e.seleccion.clear();
  if (EsRetencion(e.archivoReporte)) {
    Agrega(e.seleccion, QStringLiteral("{V_MV_CPTE.TC} = '") + Codigo4(e.tc) + u'\'');
    if (!e.omiteNumero)
      Agrega(e.seleccion, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) + u'\'');
    Reporte(e, e.archivoReporte);
    return;
  }
  Agrega(e.seleccion, QStringLiteral("{AUX_MV_CPTE.TC} = '") + Codigo4(e.tc) + u'\'');
  Agrega(e.seleccion, QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + V(gMaquinaUsuario) + u'\'');
  if (!e.omiteNumero)
    Agrega(e.seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
                            QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                            Complemento(e));
  Reporte(e, QStringLiteral("LiqOPG"));
}

// Always filters by number, and replaces the whole sort list with one empty entry, so an empty
// list is no error here.
void Cobranza(EstadoFamilia& e) {
  Agrega(e.seleccion, QStringLiteral(" {AUX_MV_CPTE.TC} = '") + Codigo4(e.tc) + u'\'');
  Agrega(e.seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
                          QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + Complemento(e));
  Agrega(e.seleccion, QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + V(gMaquinaUsuario) + u'\'');
  e.orden = QStringList{QString()};
  Reporte(e, TcLetra(e));
}

// Selects the voucher as OT, the type it is stored under, not as AutOt. The copies share one file,
// so on the screen the form appears once.
void AutorizacionOt(EstadoFamilia& e) {
  Agrega(e.seleccion,
         QStringLiteral(" {V_MV_CPTE.TC} = '") + Codigo4(QStringLiteral("OT")) + u'\'');
  if (!e.omiteNumero) Agrega(e.seleccion, TerminoNumeroV(e));
  FijaOrden(e, QStringLiteral("+{Aux_Mv_Cpte.ID}"));
  Reporte(e, QStringLiteral("AutOT"));
  for (QString& a : e.archivos) a = e.archivoReporte;
}

// Compares with the trimmed type, not the four-character form used for V_MV_CPTE, and always
// includes the number.
void Compras(EstadoFamilia& e) {
  Agrega(e.seleccion, QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
                          QStringLiteral("' AND {C_MV_CPTE.TC} = '") + V(e.tc.trimmed()) + u'\'');
  Reporte(e, TcLetra(e));
}

struct Familia {
  std::vector<const char*> tipos;  // an initializer_list would dangle in the static table
  std::function<void(EstadoFamilia&)> aplica;
};

// Built once, at the first call. Adding a type here also stops it from using a stock report of its
// own. STK5 and STK7 have an empty action for that reason: their report name is set by the caller.
const std::vector<Familia>& Familias() {
  static const std::vector<Familia> tabla = {
      {{"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP", "GF", "TK", "TKFC",
        "REC", "EEFC", "EENC", "EEND"},
       Ventas},
      {{"OP"}, OrdenPago},
      {{"PE"}, Parte},
      {{"IR"}, Recepcion},
      {{"PEC"}, Comanda("COMANDA", true)},
      {{"PECO"}, Comanda("COMANDA_COCINA", false)},
      {{"PEBA"}, Comanda("COMANDA_BAR", false)},
      {{"PEBR"}, Comanda("COMANDA_BAR2", false)},
      {{"T3"}, Terceros},
      {{"LQ"}, Liquidacion},
      {{"STK5", "STK7"}, [](EstadoFamilia&) {}},
      {{"OPG"}, OrdenPagoGeneral},
      {{"PG", "PGFP"}, Pago},
      {{"CB", "CBCT", "CBFP"}, Cobranza},
      {{"AutOt"}, AutorizacionOt},
      {{"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"}, Compras},
  };
  return tabla;
}

// A zero amount gives an empty text, so unused means of payment show no "0" in the footer.
QString Importe(vb::Currency c) { return c == vb::Currency() ? QString() : c.toString(); }

}  // namespace

// The type is trimmed first, so padded codes match the table; a type with no family leaves the
// state unchanged.
void AplicaFamilia(EstadoFamilia& e) {
  const QString tc = e.tc.trimmed();
  for (const Familia& f : Familias())
    if (EsUno(tc, f.tipos)) return f.aplica(e);
}

// Asked without a box: a type with no report of its own keeps the load report in silence.
bool TieneInformePropioStock(const QString& tc, const QString& letra) {
  // Types of the family table already have their report, so the answer is no before any file or
  // table is looked at.
  for (const Familia& f : Familias())
    if (EsUno(tc.trimmed(), f.tipos)) return false;
  const QString nombre = InformePropio(tc, letra);
  // Either a definition file or a row in TA_REPORTES is enough; the query runs only when the file
  // is not found.
  return ExisteDefinicionReporte(CarpetaPrograma() + nombre + QStringLiteral(".rpt")) ||
         !AbreConsulta(QStringLiteral("SELECT NOMBRE FROM TA_REPORTES WHERE NOMBRE = ?"), {nombre})
              ->EOF();
}

// Reads the print rows in AUX_MV_CPTE, not the stock rows of the load report. With the number
// omitted the workstation filter is dropped too.
void AplicaInformePropioStock(EstadoFamilia& e) {
  Agrega(e.seleccion, QStringLiteral(" {AUX_MV_CPTE.TC} = '") + Codigo4(e.tc) + u'\'');
  if (!e.omiteNumero)
    Agrega(e.seleccion, QStringLiteral("{AUX_MV_CPTE.IDCOMPROBANTE} = '") + V(Numero(e)) +
                            QStringLiteral("' AND {AUX_MV_CPTE.USUARIO} = '") + V(Puesto()) +
                            u'\'');
  FijaOrden(e, QString());
  Reporte(e, InformePropio(e.tc, e.letra));
}

QString FormulaPieDePagina(const QString& TC, const QString& IdComprobante) {
  // Joins the means of payment and the configured legend into one line. "Su pago: " appears only
  // if some means has a text and, when there is a legend, only if the amounts do not add up to
  // zero.
  const MediosDePago m = ObtieneMediosDePago(TC, IdComprobante);
  QString saludo = QStringLiteral("Su pago: ");
  if ((m.TextoEfectivo.trimmed() + m.TextoTarjeta.trimmed() + m.TextoOtros.trimmed() +
       m.TextoCheque.trimmed())
          .isEmpty())
    saludo.clear();
  QString leyenda = Cfg(QStringLiteral("LEYENDACOMPROBANTES")).trimmed();
  if (!leyenda.isEmpty()) {
    const vb::Currency suma =
        m.ImporteEfectivo + m.ImporteTarjeta + m.ImporteOtros + m.ImporteCheque;
    // With a payment the legend follows it after 22 blanks, as "-> (legend)"; with a zero sum it
    // is printed plain and the "Su pago: " is dropped.
    if (suma != vb::Currency())
      leyenda = QString(22, u' ') + QStringLiteral("-> (") + leyenda + u')';
    else
      saludo.clear();
  }
  // A blank between each pair: the other means and the cheques would otherwise run together.
  const QString texto = saludo + m.TextoEfectivo + u' ' + Importe(m.ImporteEfectivo) + u' ' +
                        m.TextoTarjeta + u' ' + Importe(m.ImporteTarjeta) + u' ' + m.TextoOtros +
                        u' ' + Importe(m.ImporteOtros) + u' ' + m.TextoCheque + u' ' +
                        Importe(m.ImporteCheque) + leyenda;
  return FormulaReporte(QStringLiteral("PieDePagina = "), texto);
}

}  // namespace impresion
