/*
 * Turns the rows of a stock voucher grid into the SQL lines of one balanced ledger entry.
 * GeneraAsientoStock turns away voucher types that get no entry, then runs five steps over a
 * shared Contexto: side and motive, contra account, entry number, amounts per stock account,
 * statements. The order matters, because the first step may change the voucher type that later
 * ones read. A step that returns false ends the run with an empty result, and fallo_ carries a
 * reason when the save must not go on. memoria_ keeps the entry number between calls when rows are
 * booked singly.
 */
#include "accounting/AsientoStock.h"

#include "accounting/Comun.h"
#include "accounting/LineaAsiento.h"
#include "accounting/NumeracionAsientos.h"
#include "accounting/NumeroComprobante.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ModSentenciasSQL.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Strings.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

#include <QList>

using namespace contab;

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");

void Avisa(const QString& mensaje) { dialogs::MsgBox(mensaje, dialogs::vbInformation, kAviso); }

struct ImporteArticulo {
  QString articulo;
  vb::Currency importe;
  QString cuenta;  // empty: no stock account
};

struct ImporteCuenta {
  QString cuenta;
  vb::Currency importe;
};

}  // namespace

// The reference members are the caller's own variables, so a motive, voucher number, side or
// sequence changed by one step reaches the caller even if a later step fails. They must outlive
// the run.
struct AsientoStock::Contexto {
  Contexto(grid::FlexGrid& g, QString& m, QString& tc, QString& s, QString& n, QString& l,
           const QString& f, bool& d, int t, long r, int& q)
      : grid(g),
        motivo(m),
        TC(tc),
        Suc(s),
        Nro(n),
        letra(l),
        fecha(f),
        EsDebito(d),
        TipoMov(t),
        SoloRegistro(r),
        Secuencia(q) {}
  grid::FlexGrid& grid;
  QString& motivo;
  QString& TC;
  QString& Suc;
  QString& Nro;
  QString& letra;
  const QString& fecha;
  bool& EsDebito;
  const int TipoMov;
  const long SoloRegistro;
  int& Secuencia;

  int columnaImporte = 41;
  QString tcOrigen;
  QString cpteOrigen;
  QString contracuenta;
  QString detalle;
  QString periodo;
  QString tipoReg;
  qint32 asiento = 0;
  QList<ImporteArticulo> articulos;
  QList<ImporteCuenta> cuentas;
};

AsientoStock::AsientoStock(bool asientosXStock, SignoComprobante signo)
    : activo_(asientosXStock), signo_(std::move(signo)) {}

// The first match decides: an IR counts by its source voucher, 5 from an OC and 4 from an RM, and
// for an RM a loan is tested before the distribution centre. 0 leaves the choice to the voucher
// type in eligeMovimiento.
int TipoMovimientoAsiento(const QString& TC, const QString& TcOrigen, bool hayComodato,
                          const QString& Cuenta) {
  if (EsTipo(TC, {QStringLiteral("IR")}) && EsTipo(TcOrigen, {QStringLiteral("OC")})) return 5;
  if (EsTipo(TC, {QStringLiteral("RMC")})) return 5;
  if (EsTipo(TC, {QStringLiteral("IR")}) && EsTipo(TcOrigen, {QStringLiteral("RM")})) return 4;
  if (!EsTipo(TC, {QStringLiteral("RM")})) return 0;
  if (hayComodato) return 2;
  // Without a distribution centre no delivery note goes to it.
  const QString centro = vb::Trim(Cfg(QStringLiteral("CuentaCtroDist")));
  if (!centro.isEmpty() && vb::Trim(Cuenta).compare(centro, Qt::CaseInsensitive) == 0) return 3;
  return 1;
}

// Settles which side the contra account takes and which grid column holds the amount. False means
// that no entry is due, so fallo_ stays empty.
bool AsientoStock::eligeMovimiento(Contexto& c) {
  const bool diferencias =
      c.grid.Name().compare(QStringLiteral("MSFlexGridDif"), Qt::CaseInsensitive) == 0;
  // For the grid of differences the contra account takes the opposite side and the motive stays as
  // the caller passed it; otherwise the motive is overwritten from the setting.
  auto desdeCfg = [&](const char* clave, bool debito, bool debitoDif, int columna) {
    if (!diferencias) c.motivo = Cfg(QString::fromLatin1(clave));
    c.EsDebito = diferencias ? debitoDif : debito;
    c.columnaImporte = columna;
  };
  switch (c.TipoMov) {
    case 1:
      desdeCfg("MotivoStockRemito", true, false, 41);
      return true;
    case 2:
      desdeCfg("MotivoStockComodato", true, false, 41);
      return true;
    case 3:
      desdeCfg("MotivoStockTransferencias", true, false, 41);
      return true;
    case 4:
      desdeCfg("MotivoStockTransferencias", false, true, 41);
      return true;
    case 5:
      desdeCfg("MotivoStockRecepcionOC", false, true, 20);
      return true;
    case 99: {
      if (EsTipo(c.TC, {QStringLiteral("FC"), QStringLiteral("TK"), QStringLiteral("TKFC"),
                        QStringLiteral("FP"), QStringLiteral("ND")}))
        c.EsDebito = true;
      else if (EsTipo(c.TC, {QStringLiteral("NC"), QStringLiteral("NCFP")}))
        c.EsDebito = false;
      else
        return false;
      // The source type and number must be copied before TC becomes CMV and
      // Obtener_Nro_Comprobante works on the same variables; sentencias writes them as the origin
      // of the entry.
      c.tcOrigen = CodigoTC(c.TC);
      c.cpteOrigen = c.Suc + c.Nro + c.letra;
      c.TC = QStringLiteral("CMV");
      bool modifica = false;
      Obtener_Nro_Comprobante(c.TC, c.Suc, c.Nro, c.letra, modifica, true, QString(), QString(),
                              false);
      return true;
    }
  }
  if (EsTipo(c.TC, {QStringLiteral("RMC")})) {
    desdeCfg("MotivoStockRecepcionOC", false, true, 20);
  } else if (EsTipo(c.TC, {QStringLiteral("IR"), QStringLiteral("AJP"), QStringLiteral("SI")})) {
    // EsDebito is the side of the contra account, so false credits it and debits the stock
    // accounts.
    c.EsDebito = false;
  } else if (EsTipo(c.TC, {QStringLiteral("VS"), QStringLiteral("AJN")})) {
    c.EsDebito = true;
  } else {
    // Stock goes up on the debit side for an entry and down on the credit side for an exit.
    c.EsDebito = signo_(c.TC) != 1;
  }
  return true;
}

// Finds the account that balances the stock accounts, and the text of the entry. Movement 99 looks
// in the sales tables and leaves fallo_ empty when it finds none; the other movements go by the
// stock motive and record a reason.
bool AsientoStock::contracuenta(Contexto& c) {
  const QString codigo = Texto(gUtiles().FormateaCodigo(c.motivo, 4));
  if (c.TipoMov == 99) {
    ado::RecordsetPtr rs = Consulta(
        QStringLiteral("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, "
                       "V_TA_Input_Ventas.COSTO_MERCADERIA FROM V_TA_Input_Ventas INNER JOIN "
                       "V_TA_MotivoVta ON V_TA_Input_Ventas.IdMotivoVta = "
                       "V_TA_MotivoVta.IdMotivoVta WHERE V_TA_MotivoVta.IdMotivoVta = ") +
        codigo);
    if (!HayFila(rs)) return false;
    c.contracuenta = vb::Trim(Valor(rs, QStringLiteral("COSTO_MERCADERIA")));
    c.detalle = Valor(rs, QStringLiteral("Descripcion"));
    if (c.contracuenta.isEmpty()) {
      Avisa(
          QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta "
                         "configurada la cuenta"));
      return false;
    }
    return true;
  }
  const QString motivo = vb::Trim(c.motivo);
  const QString sinAsiento =
      QStringLiteral(": no se puede generar el asiento contable del comprobante.");
  if (motivo.isEmpty()) {
    fallo_ = QStringLiteral("El comprobante no tiene motivo de stock") + sinAsiento;
    return false;
  }
  ado::RecordsetPtr rs =
      Consulta(QStringLiteral("SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE "
                              "IDMOTIVOSTOCK = ") +
               codigo);
  if (!HayFila(rs)) {
    fallo_ =
        QStringLiteral("El motivo de stock ") + motivo + QStringLiteral(" no existe") + sinAsiento;
    return false;
  }
  c.contracuenta = vb::Trim(Valor(rs, QStringLiteral("CuentaContable")));
  c.detalle = Valor(rs, QStringLiteral("Descripcion"));
  if (c.contracuenta.isEmpty())
    fallo_ = QStringLiteral("El motivo de stock ") + motivo + QStringLiteral(" (") +
             vb::Trim(c.detalle) + QStringLiteral(") no tiene cuenta contable") + sinAsiento;
  return !c.contracuenta.isEmpty();
}

bool AsientoStock::numera(Contexto& c) {
  c.periodo = vb::Trim(QString::number(gPeriodo));
  // Booking row by row skips this test, since lines of earlier rows could already be found as an
  // entry of the same voucher.
  if (c.SoloRegistro == 0) {
    QString asiento;
    if (ExisteAsientoComprobante(c.TC, c.Suc, c.Nro, c.letra, asiento, QString(), true)) {
      Avisa(QStringLiteral("El comprobante ya ha Sido Cargado. Asiento ") + asiento);
      return false;
    }
  }
  c.tipoReg = ObtieneTipoRegCont(c.TC);
  if (c.tipoReg.isEmpty()) {
    fallo_ = QStringLiteral(
        "No se ha informado El Tipo de Registro que generara el Asiento, "
        "corrija esto desde configuracion y vuelva a intentarlo");
    return false;
  }
  // Every entry asks the ledger: entries of other stations, and a new month or type, count.
  if (c.SoloRegistro <= 1) {
    const qint32 n = ValidaTCRegistraciones(vb::Month(vb::CDate(c.fecha)), c.periodo, c.tipoReg);
    if (n == 0) {
      fallo_ = QStringLiteral("No se pudo obtener el número de asiento del comprobante ") +
               vb::Trim(c.TC) + QStringLiteral(" ") + c.Suc + QStringLiteral("-") + c.Nro;
      return false;
    }
    // Kept in the object so that rows 2 and up get the number fetched at row 1; single rows must
    // therefore start with row 1 on the same AsientoStock.
    memoria_ = n;
  }
  c.asiento = qint32(memoria_);
  return true;
}

bool AsientoStock::importes(Contexto& c) {
  // Row 0 is left out: a whole voucher takes rows 1 to Rows() - 1, a single booking just its own
  // row.
  const long desde = c.SoloRegistro == 0 ? 1 : c.SoloRegistro;
  const long hasta = c.SoloRegistro == 0 ? c.grid.Rows() - 1 : c.SoloRegistro;
  const Dll_Utiles& u = gUtiles();
  for (long r = desde; r <= hasta; ++r) {
    c.grid.SetRow(r);
    const QString articulo = u.FormateaCodigo(c.grid.TextMatrix(r, 0), 25);
    // The amount is the product of the column chosen in eligeMovimiento and column 8; rows of 10
    // by 2 and 10 by 3 for one article add up to 50.
    const vb::Currency importe = u.ConvierteMoneda(c.grid.TextMatrix(r, c.columnaImporte)) *
                                 u.ConvierteMoneda(c.grid.TextMatrix(r, 8));
    auto igual = [&](const ImporteArticulo& a) {
      return a.articulo.compare(articulo, Qt::CaseInsensitive) == 0;
    };
    auto it = std::find_if(c.articulos.begin(), c.articulos.end(), igual);
    if (it == c.articulos.end())
      c.articulos.append({articulo, importe, QString()});
    else
      it->importe += importe;
  }
  if (c.articulos.isEmpty()) return false;
  QStringList codigos, sinCuenta;
  for (ImporteArticulo& a : c.articulos) {
    codigos << a.articulo;
    ado::RecordsetPtr rs = Consulta(
        QStringLiteral("select cuentacontableC, costo from v_ma_articulos where idarticulo=") +
        Texto(a.articulo));
    if (HayFila(rs)) a.cuenta = vb::Trim(Valor(rs, QStringLiteral("cuentacontableC")));
    if (a.cuenta.isEmpty()) sinCuenta << vb::Trim(a.articulo);
  }
  // The accounts in the order the ledger's grouping gives them.
  ado::RecordsetPtr rs =
      Consulta(QStringLiteral("select cuentacontableC from v_ma_articulos where (") +
               ArmaCondicion(QStringLiteral("idarticulo"), QStringLiteral("="), codigos,
                             QStringLiteral(" OR "), QStringLiteral("'"), false, false) +
               QStringLiteral(") and cuentacontableC is not null group by cuentacontableC"));
  for (; HayFila(rs); rs->MoveNext()) {
    const QString cuenta = vb::Trim(Valor(rs, QStringLiteral("cuentacontableC")));
    if (cuenta.isEmpty()) continue;
    ImporteCuenta ic{cuenta, vb::Currency()};
    for (const ImporteArticulo& a : c.articulos)
      if (a.cuenta.compare(cuenta, Qt::CaseInsensitive) == 0) ic.importe += a.importe;
    c.cuentas.append(ic);
  }
  if (c.cuentas.isEmpty()) {
    fallo_ = QStringLiteral("Ningún artículo del comprobante tiene cuenta contable de stock (") +
             sinCuenta.join(QStringLiteral(", ")) +
             QStringLiteral("): no se puede generar el asiento contable del comprobante.");
    return false;
  }
  // Their value would silently be missing from the entry: the operator is told.
  if (!sinCuenta.isEmpty())
    Avisa(QStringLiteral("Los siguientes artículos no tienen cuenta contable de stock y su "
                         "valor no se incluye en el asiento: ") +
          sinCuenta.join(QStringLiteral(", ")));
  return !c.cuentas.isEmpty();
}

QString AsientoStock::sentencias(Contexto& c) {
  vb::Currency total;
  // The total comes from the accounts and not from the articles, so articles without an account
  // are missing from both sides and the entry still balances.
  for (const ImporteCuenta& ic : c.cuentas) total += ic.importe;
  LineaAsiento base;
  base.Mes_Operativo = vb::Month(vb::CDate(c.fecha));
  base.NumeroAsiento = c.asiento;
  base.Fecha = base.FechaSubDiario = c.fecha;
  base.Detalle = c.detalle;
  base.TC = c.TC;
  base.SUCURSAL = c.Suc;
  base.NUMERO = c.Nro;
  base.LETRA = c.letra;
  base.PERIODO = c.periodo;
  base.Tipo_Reg = c.tipoReg;
  base.FechaHora_Grabacion = vb::CStr(vb::Now());
  base.USUARIO_LOGEADO = gUsuarioLogeado;
  // A negative total moves the contra line to the other side, so the entry still balances.
  base.CABImporte = total < vb::Currency() ? -total : total;
  base.CABCuenta = c.contracuenta;
  base.CABNombre = c.motivo;
  if (gUnidadNegocio.compare(QStringLiteral("Null"), Qt::CaseInsensitive) != 0)
    base.Unegocio = gUnidadNegocio;
  if (!vb::Trim(gCaja).isEmpty()) base.IdCajas = gUtiles().FormateaCodigo(vb::Trim(gCaja), 4);
  base.ConOrigen = c.TipoMov == 99;
  base.TC_ORIGEN = c.tcOrigen;
  base.CPTE_ORIGEN = c.cpteOrigen;

  const QString contra = c.EsDebito ? QStringLiteral("D") : QStringLiteral("H");
  const QString otro = c.EsDebito ? QStringLiteral("H") : QStringLiteral("D");
  QString resultado;
  // A negative amount is written as positive on the opposite side. With EsDebito true and accounts
  // of 200 and -50, the contra line is D 150 and the accounts are H 200 and D 50, so each side
  // adds up to 200.
  auto escribe = [&](const QString& cuenta, vb::Currency importe, const QString& lado,
                     int secuencia) {
    LineaAsiento l = base;
    l.Cuenta = cuenta;
    l.Secuencia = secuencia;
    l.Importe = importe < vb::Currency() ? -importe : importe;
    l.DebeHaber = importe < vb::Currency() ? (lado == contra ? otro : contra) : lado;
    // Zero amounts give no line, yet their sequence number stays used.
    if (l.Importe <= vb::Currency()) return;
    QString sql = l.SentenciaInsert();
    // Single rows of one voucher can hit the same account, so an existing line gets the amount
    // added instead of a second line.
    if (c.SoloRegistro != 0 &&
        HayFila(Consulta(QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE ") +
                         l.CondicionMismaCuenta())))
      sql = l.SentenciaSuma();
    resultado += vb::vbCrLf + sql;
  };
  // The contra line takes the caller's number and the accounts the following ones: from 1 with two
  // accounts come 1, 2 and 3, and the caller gets 4 back for the next call.
  int secuencia = c.Secuencia;
  escribe(c.contracuenta, total, contra, secuencia);
  for (const ImporteCuenta& ic : c.cuentas) escribe(ic.cuenta, ic.importe, otro, ++secuencia);
  c.Secuencia = secuencia + 1;
  return resultado;
}

// Hands back the statements without running them. An empty result alone does not tell a failure
// from a voucher that needs no entry, so the caller has to look at Fallo() too.
QString AsientoStock::GeneraAsientoStock(grid::FlexGrid& Grid, QString& eMotivoStock, QString& TC,
                                         QString& Suc, QString& Nro, QString& letra,
                                         const QString& fecha, bool& EsDebito, int TipoMov,
                                         long SoloRegistro, int& Secuencia) {
  fallo_.clear();
  if (!activo_) return QString();
  eMotivoStock.remove(QLatin1Char('\''));
  // These types are booked only as movement 99; a call with another movement ends without an entry
  // or a reason.
  if (TipoMov != 99 &&
      EsTipo(TC, {QStringLiteral("FC"), QStringLiteral("TK"), QStringLiteral("TKFC"),
                  QStringLiteral("FP"), QStringLiteral("NC"), QStringLiteral("NCP"),
                  QStringLiteral("ND")}))
    return QString();
  if (EsTipo(TC, {QStringLiteral("FCC"), QStringLiteral("FPC"), QStringLiteral("NCC"),
                  QStringLiteral("LNCC"), QStringLiteral("NCCP"), QStringLiteral("NDC"),
                  QStringLiteral("LNDC")}))
    return QString();
  Contexto c(Grid, eMotivoStock, TC, Suc, Nro, letra, fecha, EsDebito, TipoMov, SoloRegistro,
             Secuencia);
  QString resultado;
  bool sigue = true;
  const bool completo = PasosConErrores(QStringLiteral("GenerarAsientoStock"), 5, [&](int& paso) {
    switch (paso) {
      case 1:
        sigue = eligeMovimiento(c);
        break;
      case 2:
        sigue = contracuenta(c);
        break;
      case 3:
        sigue = numera(c);
        break;
      case 4:
        sigue = importes(c);
        break;
      case 5:
        resultado = sentencias(c);
        break;
    }
    // Setting the last step ends the run early, and sigue then keeps the result empty.
    if (!sigue) paso = 5;
  });
  // Covers a step broken off by an error that left no reason of its own, so the caller still
  // learns that the entry is missing.
  if (!completo && fallo_.isEmpty())
    fallo_ = QStringLiteral("No se pudo generar el asiento contable del comprobante.");
  return completo && sigue ? resultado : QString();
}
