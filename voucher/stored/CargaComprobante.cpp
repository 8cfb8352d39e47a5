/*
 * Loads a stored voucher from the sales or purchase tables into the grids for tasks, article lines
 * and other concepts. The entry point builds one Carga, and every step reads and changes that
 * shared state: first settings, sheet capacity and key, then the open recordsets, then the grids.
 * The order matters, because the key text goes into every query and the header must be open before
 * amounts are converted. A fault is put to the operator step by step, and leaving ends the load
 * through CargaAbandonada, which is caught at the entry point.
 */
#include "voucher/stored/CargaComprobante.h"

#include "voucher/stored/Carga.h"

#include "accounting/CuentasMediosPago.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModConfiguracion.h"
#include "stock/LiteralStock.h"
#include "ui/common/Formatos.h"

namespace guardados {

namespace {

bool CfgSi(const char* clave) {
  return IgualTexto(Cfg(QString::fromLatin1(clave)).trimmed(), QStringLiteral("SI"));
}

ado::RecordsetPtr Abre(const QString& sql) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(sql, rs);
  return rs;
}

// A closed recordset (its query failed and the operator went on) is a fault of the load.
ado::Recordset& Abierto(const ado::RecordsetPtr& rs) {
  if (!rs || rs->State() != ado::adStateOpen)
    throw vb::RuntimeError(3704,
                           QStringLiteral("Operation is not allowed when the object is closed."));
  return *rs;
}

// The number of lines that fit one sheet of the voucher being built, taken from the first row by
// ID for its type and letter. Without a row the capacity stays at 9999, which AvisoHojas treats as
// no sheet limit for an order being invoiced.
void Capacidad(Carga& c) {
  ado::RecordsetPtr rs =
      Abre(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") +
           stock::Texto(c.a.CpteDestino) + QStringLiteral(" AND LETRA=") +
           stock::Texto(c.a.LetraDestino) + QStringLiteral(" ORDER BY ID"));
  c.capacidad = 9999;
  if (!Abierto(rs).EOF()) c.capacidad = vb::CInt(QVariant(Moneda(V(*rs, "CantLineas")).toDouble()));
  gDB().CierraRecordset(rs);
}

// The key of the stored voucher; the complement of a sales voucher must be a number.
void Clave(Carga& c) {
  c.prefijo = c.a.Compras ? QStringLiteral("C_") : QStringLiteral("V_");
  // The key starts with WHERE, so whatever is added to a query later must begin with AND or ORDER
  // BY.
  c.clave = QStringLiteral(" WHERE TC = ") +
            stock::Texto(gUtiles().FormateaCodigo(c.a.TC.trimmed(), 4)) +
            QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(c.a.SucNroLetra.trimmed());
  // A purchase is identified by its supplier in place of the complement, so IdComplemento is
  // neither read nor checked for it.
  if (c.a.Compras) {
    c.clave += QStringLiteral(" AND CUENTA = ") + stock::Texto(c.a.Proveedor);
    return;
  }
  bool ok = false;
  // The complement goes into the statement without quotes, so it is converted to a number and
  // written back from that number; text such as "12a" or an empty one stops the load.
  const qlonglong complemento = c.a.IdComplemento.trimmed().toLongLong(&ok);
  if (!ok) {
    dialogs::MsgBox(
        QStringLiteral("El complemento del comprobante debe ser un número: ") + c.a.IdComplemento,
        dialogs::vbExclamation + dialogs::vbOKOnly, QStringLiteral("Aviso al operador"));
    throw CargaAbandonada{};
  }
  c.clave += QStringLiteral(" AND IdComplemento = ") + QString::number(complemento);
}

QString Consulta(const Carga& c, const char* tabla) {
  return QStringLiteral("SELECT * FROM ") + c.prefijo + QString::fromLatin1(tabla) +
         QStringLiteral("  ") + c.clave;
}

bool EsNP(const Carga& c) { return IgualTexto(c.a.TC.trimmed(), QStringLiteral("NP")); }
bool DestinoFactura(const Carga& c) {
  return IgualTexto(c.a.CpteDestino.trimmed(), QStringLiteral("FC")) ||
         IgualTexto(c.a.CpteDestino.trimmed(), QStringLiteral("FP"));
}

void AbreLineas(Carga& c) {
  const QString base = Consulta(c, "MV_CPTEINSUMOS");
  if (CfgSi("FacturaNPPreparadas") && EsNP(c) && !c.compras)
    c.lineas = Abre(base + QStringLiteral(" ORDER BY  ID"));
  else if (CfgSi("OrdenaPorCodigo"))
    c.lineas = Abre(base + c.a.WhrInsumos + QStringLiteral(" ORDER BY IDARTICULO "));
  else
    c.lineas = Abre(base + c.a.WhrInsumos + QStringLiteral(" ORDER BY ID "));
  // An order that becomes an invoice has its lines opened again, and this second recordset
  // replaces the one opened above.
  if (!(DestinoFactura(c) && EsNP(c))) return;
  if (c.a.LetraDestino.isEmpty()) c.a.LetraDestino = QStringLiteral("A");
  if (CfgSi("FacturaNPPreparadas"))
    c.lineas = Abre(
        base + QStringLiteral(" AND ((Cantidad >= 0 AND CANTIDADAFACTURAR  > 0 )) ORDER BY ID "));
  else if (CfgSi("OrdenaPorCodigo"))
    c.lineas = Abre(base + QStringLiteral(" ORDER BY IDARTICULO"));
  else
    c.lineas = Abre(base + QStringLiteral(" ORDER BY ID"));
}

void AbreCabeceraYLineas(Carga& c) {
  c.cab = Abre(Consulta(c, "MV_CPTE") + QStringLiteral(" ORDER BY ID "));
  c.tareas = Abre(Consulta(c, "MV_CPTETAREAS") + c.a.WhrTareas + QStringLiteral(" ORDER BY ID "));
  AbreLineas(c);
}

// The multi-sheet notice of an order being invoiced, or the notice of a cut load.
void AvisoHojas(Carga& c, long lineas) {
  const bool limitada = c.capacidad != 9999 && c.capacidad > 0 && lineas > c.capacidad;
  if (EsNP(c) && DestinoFactura(c) && limitada) {
    // Besides feeding the notice, a filled NPP_Cliente tells CargaLineas that the order spans
    // several sheets, which makes it pass over the lines whose Recepcion is -999.
    c.clase.NPP_Cliente = V(*c.cab, "Cuenta");
    c.clase.NPP_IDCpte = V(*c.cab, "IdComprobante");
    // Rounds up: 25 lines at 10 per sheet give 2 full sheets and a remainder, so 3; 20 lines give
    // exactly 2.
    const long hojas = lineas / c.capacidad + (lineas % c.capacidad ? 1 : 0);
    dialogs::MsgBox(
        QStringLiteral("Recuerde que para facturar este pedido completo necesita ") +
            QString::number(hojas) + QStringLiteral(" Hojas (El sistema tiene configurado ") +
            QString::number(c.capacidad) + QStringLiteral(" por hoja)"),
        dialogs::vbInformation + dialogs::vbOKOnly, QStringLiteral("Aviso al operador"));
    return;
  }
  // The object outlives a load, so the marks of an earlier order must go, or the next voucher
  // would also lose its -999 lines.
  c.clase.NPP_Cliente.clear(), c.clase.NPP_IDCpte.clear();
  // Any other load cut at the capacity would lose lines without a word.
  if (c.capacidad >= 1 && lineas > c.capacidad)
    dialogs::MsgBox(
        QStringLiteral("El comprobante tiene ") + QString::number(lineas) +
            QStringLiteral(" líneas y se cargaron solo las primeras ") +
            QString::number(c.capacidad) + QStringLiteral(" (el sistema tiene configurado ") +
            QString::number(c.capacidad) + QStringLiteral(" por hoja)"),
        dialogs::vbExclamation + dialogs::vbOKOnly, QStringLiteral("Aviso al operador"));
}

// Each step runs in its own Paso, so a retry repeats just the step that failed and not the whole
// line. The steps share the state in c, and the later ones rely on what the earlier ones left
// there.
void LineaArticulo(Carga& c) {
  Paso([&] { InicioLinea(c); });
  Paso([&] { PreciosLinea(c); });
  Paso([&] { ImportesLinea(c); });
  Paso([&] { LotesLinea(c); });
  Paso([&] { FinLinea(c); });
}

void CargaLineas(Carga& c) {
  grid::FlexGrid& g = *c.a.MSFlexGrid2;
  c.primeraFila = true;
  for (; !c.lineas->EOF(); c.lineas->MoveNext()) {
    double recepcion = 0;
    // Skipped before a row is added or the counter moves, so these lines leave no gap in the grid
    // and take no room on the sheet. A Null in Recepcion has no number and the line is loaded.
    if (!c.clase.NPP_Cliente.isEmpty() && Numero(*c.lineas, "Recepcion", recepcion) &&
        recepcion == -999)
      continue;
    // The caller's grid already ends in an empty row, which takes the first line; only the further
    // lines need a new one.
    if (c.primeraFila)
      c.primeraFila = false;
    else
      g.SetRows(g.Rows() + 1);
    ++c.contador;
    // With a capacity of 10 the eleventh line stops the loop. A capacity below 1 sets no limit.
    if (c.contador > c.capacidad && c.capacidad >= 1) break;
    LineaArticulo(c);
  }
  g.SetRows(g.Rows() + 1);
}

void Lineas(Carga& c) {
  c.contador = 0;
  // EOF and BOF together mean that the recordset has no rows; the grid is then left as it was and
  // no notice is shown.
  if (Abierto(c.lineas).EOF() && Abierto(c.lineas).BOF()) return;
  AvisoHojas(c, c.lineas->RecordCount());
  if (!c.a.MSFlexGrid2) throw vb::RuntimeError(91, QStringLiteral("Object variable not set"));
  CargaLineas(c);
}

void Concepto(Carga& c, grid::FlexGrid& g) {
  ado::Recordset& rs = *c.conceptos;
  const long fila = g.Rows() - 1;
  g.SetTextMatrix(fila, 0, T(rs, "Observacion"));
  const vb::Currency importe =
      c.a.ConvertirMoneda ? Convertido(c, rs, "Importe") : Moneda(V(rs, "Importe"));
  const vb::Currency sinIva =
      c.a.ConvertirMoneda ? Convertido(c, rs, "Importe_S_IVA") : Moneda(V(rs, "Importe_S_IVA"));
  g.SetTextMatrix(fila, 2, FmtMoneda(Texto(importe), -1, false, 0));
  g.SetTextMatrix(fila, 1, FmtMoneda(Texto(sinIva), -1, false, 0));
  const QString detalle = g.TextMatrix(fila, 0).trimmed();
  // The account is the first word of the text. For "401 Flete" the blank is at index 3, blanco is
  // 4 and left(4) gives "401 ", trimmed when it is written. A single word gives 0 and no account
  // is looked up.
  const qsizetype blanco = detalle.indexOf(QLatin1Char(' ')) + 1;
  if (blanco <= 1) return;
  QString cuenta = detalle.left(blanco);
  ado::RecordsetPtr rs2;
  bool porOpcional = false;
  // The account is written only when it exists and is not a title; otherwise column 3 stays
  // untouched and the concept keeps its text and amounts.
  if (ExisteCuenta(cuenta, rs2, true, porOpcional) && !vb::CBool(R(*rs2, "Titulo")))
    g.SetTextMatrix(fila, 3, cuenta.trimmed());
}

void Conceptos(Carga& c) {
  LlenaGrilla(c.conceptos, c.a.MSFlexGrid3, [&](grid::FlexGrid& g) { Concepto(c, g); });
}

void Carga_(Carga& c) {
  Paso([&] {
    c.ajustes = Ajustes::Lee();
    // Read here because IdRepartoRM is also an output: further down it is overwritten with the
    // stored delivery number, and the -98 would be lost.
    c.negar = c.a.IdRepartoRM == -98;
  });
  Paso([&] { Capacidad(c); });
  Paso([&] { Clave(c); });
  // The correction runs before the queries are opened, so that they read the lines it leaves.
  if (EsNP(c) && c.a.SucNroLetra.left(4) == QStringLiteral("9999"))
    Paso([&] { CorrigeLineasPedido(c); });
  Paso([&] {
    // This comes from the system of the type in V_TA_CPTE, whereas a.Compras chose the table
    // prefix and the key; the two are separate values and not interchangeable.
    c.compras = IgualTexto(
        gDB()
            .DatosTabla(QStringLiteral("V_TA_CPTE"), c.a.TC.trimmed(), QStringLiteral("SISTEMA"),
                        QStringLiteral("Codigo"), 8, QString(), true, false)
            .trimmed(),
        QStringLiteral("COMPRAS"));
  });
  Paso([&] { AbreCabeceraYLineas(c); });
  Paso([&] {
    // Takes only the OC rows of the observations table, which are the ones shown as other
    // concepts.
    c.conceptos = Abre(Consulta(c, "MV_CPTE_Observ") + QStringLiteral(" AND TIPO_OBS ='OC' ") +
                       QStringLiteral(" ORDER BY ID "));
  });
  // A query that failed was already shown: nothing more can be loaded.
  for (const ado::RecordsetPtr* rs : {&c.cab, &c.tareas, &c.lineas, &c.conceptos})
    if (!*rs || (*rs)->State() != ado::adStateOpen) return;
  // A key that finds no voucher leaves every grid as it was.
  if (c.cab->EOF()) {
    dialogs::MsgBox(QStringLiteral("No se encontró el comprobante ") + c.a.TC.trimmed() +
                        QStringLiteral(" ") + c.a.SucNroLetra.trimmed(),
                    dialogs::vbExclamation + dialogs::vbOKOnly,
                    QStringLiteral("Aviso al operador"));
    return;
  }
  Paso([&] {
    // For purchase types the argument keeps the value the caller gave.
    if (!c.compras) c.a.IdRepartoRM = qint16(gUtiles().ConvierteEntero(V(*c.cab, "IdReparto")));
  });
  Paso([&] { CargaTareas(c); });
  Paso([&] { Lineas(c); });
  Paso([&] { Conceptos(c); });
  // The header is the one recordset not closed here: the caller receives it open and positioned on
  // the voucher, and has to close it.
  if (c.a.LrcsCpte) *c.a.LrcsCpte = c.cab;
  gDB().CierraRecordset(c.tareas);
  gDB().CierraRecordset(c.lineas);
  gDB().CierraRecordset(c.conceptos);
}

}  // namespace

void CargaComprobante::AsignarDatosComprobante(ArgumentosCarga& a) {
  Carga c(a, *this);
  try {
    Carga_(c);
  } catch (const CargaAbandonada&) {
  }
}

}  // namespace guardados
