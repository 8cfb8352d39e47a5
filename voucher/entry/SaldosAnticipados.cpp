#include "voucher/entry/SaldosAnticipados.h"

#include "data/DB_Dll.h"
#include "platform/ado/ReadMemory.h"
#include "platform/tsql/Collation.h"
#include "session/ModSesion.h"
#include "stock/LiteralStock.h"
#include "stock/SaldosStock.h"

#include <QHash>

#include <optional>

namespace {

QString Clave(const QString& articulo, const QString& unidad) {
  return tsql::equalityKey(articulo) + QChar(0x1F) + tsql::equalityKey(unidad);
}

struct Grupo {
  QString articulo, unidad;  // as the database gave them
  QVariant saldo;
  int veces = 0;  // groups that compare the same: the database's grouping decides then
};

struct Saldos {
  quint64 generacion = 0;
  QString deposito;              // the literal form
  QString depositoPedido;        // as the read ahead was given it: the same text, the same form
  QHash<QString, bool> pedidos;  // the articles' literal forms
  QHash<QString, Grupo> grupos;
};

std::optional<Saldos>& gSaldos() {
  static std::optional<Saldos> s;
  return s;
}

// The balance of the group the single query would sum; nothing when that is not certain.
std::optional<QVariant> Anticipado(const QString& deposito, const QString& articulo,
                                   const QString& unidad) {
  std::optional<Saldos>& s = gSaldos();
  if (!s || !ado::ReadMemory::Active() || s->generacion != ado::ReadMemory::WriteGeneration() ||
      gUsaStockUdKg || stock::EsBlanco(deposito) || stock::EsBlanco(articulo))
    return std::nullopt;
  if (deposito != s->depositoPedido && stock::Codigo(deposito) != s->deposito) return std::nullopt;
  const QString a = stock::Codigo(articulo, 25);
  if (!s->pedidos.contains(a)) return std::nullopt;
  if (s->grupos.isEmpty()) return QVariant();  // most stretches: no article has stock rows
  const QString u = stock::Codigo(unidad);
  const auto g = s->grupos.constFind(Clave(a, u));
  if (g == s->grupos.cend()) return QVariant();  // no row: SUM of nothing
  // the same codes in other letters: only the database knows whether they are one
  if (g->veces != 1 || g->articulo != a || g->unidad != u) return std::nullopt;
  return g->saldo;
}

QString Lista(const QStringList& codigos) {
  QString lista;
  for (const QString& c : codigos) {
    if (!lista.isEmpty()) lista += QLatin1String(", ");
    stock::AgregaTexto(lista, c);
  }
  return lista;
}

// Of the articles asked for, those with any stock row at the warehouse (a stored form each):
// the view has groups for no other, and the stock index answers this alone.
QStringList ConFilas(const QStringList& pedidos, const QString& deposito) {
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT DISTINCT IdArticulo FROM ZX_ALMACEN with(nolock) WHERE IdArticulo "
                     "IN (") +
      Lista(pedidos) + QStringLiteral(") AND IdDeposito = ") + stock::Texto(deposito));
  QStringList con;
  for (; !rs->EOF(); rs->MoveNext()) con << rs->Fields(0).Value().toString();
  return con;
}

void LeeGrupos(const QStringList& articulos, Saldos& s) {
  // what ControlStock sums, for every unit of the articles at once
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT IDARTICULO, EQUIVALENCIA, SUM(STOCK) AS STOCK FROM "
                     "STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO IN (") +
      Lista(articulos) + QStringLiteral(") AND IDDEPOSITO = ") + stock::Texto(s.deposito) +
      QStringLiteral(" GROUP BY IDARTICULO, EQUIVALENCIA"));
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString a = rs->Fields(0).Value().toString(), u = rs->Fields(1).Value().toString();
    Grupo& g = s.grupos[Clave(a, u)];
    g.articulo = a, g.unidad = u, g.saldo = rs->Fields(2).Value();
    ++g.veces;
  }
}

}  // namespace

void AnticipaSaldos(const QString& deposito, const QStringList& articulos) {
  std::optional<Saldos>& s = gSaldos();
  s.reset();
  if (!ado::ReadMemory::Active() || gUsaStockUdKg || stock::EsBlanco(deposito)) return;
  Saldos nuevo;
  nuevo.generacion = ado::ReadMemory::WriteGeneration();
  nuevo.deposito = stock::Codigo(deposito);
  nuevo.depositoPedido = deposito;
  QStringList pedidos;
  for (const QString& articulo : articulos) {
    const QString limpio = articulo.trimmed();
    const QString a = stock::Codigo(limpio, 25);
    if (limpio.isEmpty() || nuevo.pedidos.contains(a)) continue;
    nuevo.pedidos.insert(a, true);
    pedidos << a;
  }
  if (pedidos.isEmpty()) return;
  const ado::ReadMemory::NotKept adelanto;
  try {
    // the view's join over every unit is costly even for articles without stock rows
    const QStringList conFilas = ConFilas(pedidos, nuevo.deposito);
    if (!conFilas.isEmpty()) LeeGrupos(conFilas, nuevo);
  } catch (const stock::ErrorInformado&) {
    return;  // each line asks for its own
  }
  s = std::move(nuevo);
}

void SaldoLinea(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad,
                vb::Currency& Stock) {
  const std::optional<QVariant> saldo = Anticipado(IdDeposito, IdArticulo, IdUnidad);
  if (!saldo) return ControlStock(IdDeposito, IdArticulo, IdUnidad, Stock);
  Stock = stock::Moneda(gUtiles().ObtieneValorCampo(*saldo));
}
