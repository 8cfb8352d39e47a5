#include "voucher/entry/CargaStockDeposito.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/ErrorCarga.h"
#include "voucher/entry/LineaArticulo.h"

namespace col = stock::col;

namespace {

// The line of one balance row; false when the article is missing or the balance is held
// in another unit than the article's base unit (that stock is already in the base row).
bool EscribeLinea(stock::Grilla& g, const QString& articulo, const QString& unidadSaldo,
                  vb::Currency stockSaldo, const QString& deposito, bool esTransferencia) {
  const ado::RecordsetPtr a = stock::Consulta(
      QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ") +
      stock::Texto(stock::Codigo(articulo, 25)));
  if (a->EOF()) return false;
  auto valor = [&](const char* c) {
    return gUtiles().ObtieneValorCampo(a->Fields(QLatin1String(c))).trimmed();
  };
  if (!stock::Igual(unidadSaldo.trimmed(), valor("IdUnidad"))) return false;
  const long f = g.Rows() - 1;
  g.SetRow(f);
  g.SetTextMatrix(f, col::Articulo, articulo);
  g.SetTextMatrix(f, col::Descripcion, valor("Descripcion"));
  if (esTransferencia) g.SetTextMatrix(f, col::Deposito, deposito);
  g.SetTextMatrix(f, col::Cantidad, stockSaldo.toString());
  EscribeDatosArticulo(g, f, a);
  g.SetRows(g.Rows() + 1);
  return true;
}

}  // namespace

CargaStock CargaStockDeposito(stock::Grilla& g, const QString& deposito, bool esTransferencia) {
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT IdArticulo, Equivalencia, Stock FROM STK_SALDOS_UNIDADES "
                     "with(nolock) WHERE IDDEPOSITO = ") +
      stock::Texto(stock::Codigo(deposito.trimmed(), 4)) + QStringLiteral(" AND Stock > 0"));
  CargaStock carga;
  for (; !rs->EOF(); rs->MoveNext()) {
    ++carga.saldos;
    auto valor = [&](const char* c) {
      return gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(c)));
    };
    if (EscribeLinea(g, valor("IdArticulo").trimmed(), valor("Equivalencia"),
                     gUtiles().ConvierteMoneda(rs->Fields(QStringLiteral("Stock")).Value()),
                     deposito, esTransferencia))
      ++carga.lineas;
    forms::DoEvents();
  }
  return carga;
}

bool CmdCargar(stock::Grilla& g, const QString& deposito, bool esTransferencia,
               const std::function<void()>& inicializaGrids) {
  if (dialogs::MsgBox(QStringLiteral("Este proceso carga todo el stock disponible del Deposito ") +
                          deposito + QStringLiteral(" -Confirma"),
                      dialogs::vbYesNo + dialogs::vbQuestion,
                      QStringLiteral("Atención")) != dialogs::vbYes)
    return false;
  if (inicializaGrids) inicializaGrids();
  gUtiles().MuestraReloj(1);
  const long inicio = g.Rows();
  CargaStock carga;
  // a retry starts the load again, not on top of half of it
  const bool cargado = vb::RunStep(
      [&] {
        g.SetRows(inicio);
        carga = CargaStockDeposito(g, deposito, esTransferencia);
      },
      [](int) { return RespondeErrorCarga(); });
  gUtiles().MuestraReloj(0);
  // A warehouse without stock ends quietly, and so does a load the operator left.
  if (cargado && carga.saldos > 0) dialogs::MsgBox(QStringLiteral("Proceso Completado!"));
  return true;
}
