/*
 * Works out how much room the positions of a deposit have left for an article, in the unit of the
 * voucher line. The room is the position's capacity less the article's balances there, each
 * converted by EnUnidad before it is subtracted. PosicionesConSaldo does this for the article's
 * candidate positions and EspacioPosicion for a single one; both leave the subtraction to
 * SumaSaldos. CabeEnPosicion builds on EspacioPosicion to accept or refuse a quantity.
 */
#include "articles/dialogs/EspacioPosiciones.h"

#include "articles/dialogs/ListasVariantes.h"
#include "articles/dialogs/WLZ_RTLocator.h"
#include "data/DB_Dll.h"
#include "data/ModSentenciasSQL.h"
#include "platform/vb/Strings.h"
#include "stock/Equivalencias.h"
#include "stock/LiteralStock.h"
#include "ui/common/UtilArchivos.h"

#include <QSet>

namespace {

QString Valor(ado::Recordset& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs.Fields(QString::fromLatin1(campo)));
}

// Balance rows of the article joined with their positions. A position tied to several
// articles or families has several rows: each balance (one per unit and lot) counts once, with
// the first row's capacity.
QString ConsultaSaldos(const QString& articulo, const QString& deposito, const QString& donde) {
  return QStringLiteral(
             "SELECT MA_POSICIONES.idposicion, MA_POSICIONES.descripcion, "
             "MA_POSICIONES.ORDENINGRESO, ISNULL(MA_POSICIONES.idunidad, 0) AS idunidad, "
             "ISNULL(MA_POSICIONES.CAPACIDAD, 0) AS CAPACIDAD, AC_SALDOSLAYOUT.idunidadBASE, "
             "AC_SALDOSLAYOUT.nrolote, "
             "ISNULL(AC_SALDOSLAYOUT.saldo, 0) AS saldo FROM AC_SALDOSLAYOUT INNER JOIN "
             "ma_posiciones ON ac_saldoslayout.iddeposito = ma_posiciones.iddeposito AND "
             "ac_saldoslayout.idposicion = ma_posiciones.idposicion WHERE "
             "ac_saldoslayout.IDDEPOSITO = ") +
         stock::Texto(deposito) + QStringLiteral(" AND (") + donde +
         QStringLiteral(") AND ac_saldoslayout.IDarticulo = ") + stock::Texto(articulo) +
         QStringLiteral(" ORDER BY ma_posiciones.ordeningreso, ac_saldoslayout.idposicion");
}

// Fills the rows found in orden (positions without a row there are skipped).
void SumaSaldos(const QString& sql, const QString& articulo, const QString& unidadLinea,
                const QStringList& orden, QList<FilaPosicion>& filas, QList<bool>& usadas) {
  // The lists orden, filas and usadas run in parallel and must have the same length, as the index
  // found in orden is used on the other two.
  ado::RecordsetPtr rs = stock::Consulta(sql);
  QSet<QString> contados;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString posicion = Valor(*rs, "idposicion").trimmed();
    const int i = BuscaEnArreglo(orden, posicion, 0);
    if (i < 0) continue;
    FilaPosicion& f = filas[i];
    // The first row of a position sets its capacity and starts the room at that figure; later rows
    // only subtract. A caller that has filled the row itself passes usadas as true to skip this
    // step.
    if (!usadas[i]) {
      usadas[i] = true;
      f.posicion = posicion;
      f.descripcion = Valor(*rs, "descripcion").trimmed();
      f.orden = Valor(*rs, "ORDENINGRESO").trimmed();
      f.capacidad = EnUnidad(articulo, stock::Codigo(Valor(*rs, "idunidad")),
                             stock::Moneda(Valor(*rs, "CAPACIDAD")), unidadLinea);
      f.disponible = f.capacidad;
    }
    const QString unidadSaldo = stock::Codigo(Valor(*rs, "idunidadBASE"));
    // Unit and lot belong to the key because each such pair is a balance of its own. With a
    // capacity of 100, a balance of 30 that the join returns twice and another lot of 20 leave 100
    // - 30 - 20 = 50, not 20.
    const QString clave = posicion.toUpper() + QLatin1Char('|') + unidadSaldo + QLatin1Char('|') +
                          Valor(*rs, "nrolote").trimmed().toUpper();
    if (contados.contains(clave)) continue;
    contados.insert(clave);
    // Nothing stops the result at zero: balances above the capacity, or a capacity of 0, make the
    // room negative.
    f.disponible -=
        EnUnidad(articulo, unidadSaldo, stock::Moneda(Valor(*rs, "saldo")), unidadLinea);
  }
}

}  // namespace

// Converts a quantity from desde to hacia by undoing the operator found for hacia. With "*" and
// 12, 24 in desde become 24 / 12 = 2 in hacia; with "/" and 12, 2 become 2 * 12 = 24. A zero
// quantity or equal units skip the lookup. When there is no equivalence, or its coefficient is 0,
// the quantity comes back unchanged, which also keeps the division from meeting a zero.
vb::Currency EnUnidad(const QString& articulo, const QString& desde, vb::Currency cantidad,
                      const QString& hacia) {
  if (cantidad == vb::Currency() ||
      desde.trimmed().compare(hacia.trimmed(), Qt::CaseInsensitive) == 0)
    return cantidad;
  QString operador, base = desde;
  vb::Currency coeficiente;
  bool sinBase = false;
  // A quantity in hacia times (or divided by) the coefficient is the quantity in desde.
  if (!IdArticuloTieneEquivalencias(articulo, hacia, operador, base, coeficiente, sinBase) ||
      coeficiente == vb::Currency())
    return cantidad;
  if (operador == QLatin1String("*")) return cantidad / coeficiente;
  if (operador == QLatin1String("/")) return cantidad * coeficiente;
  return cantidad;
}

// Lists the candidate positions that have a balance row for the article, in the order in which
// ObtienePosicionesArticulo gave them and not in that of the query.
QList<FilaPosicion> PosicionesConSaldo(const QString& articulo, const QString& deposito,
                                       const QString& unidadLinea) {
  QStringList candidatas;
  ObtienePosicionesArticulo(articulo, deposito, candidatas, QString());
  QList<FilaPosicion> filas(candidatas.size());
  QList<bool> usadas(candidatas.size(), false);
  const QString donde =
      ArmaCondicion(QStringLiteral("MA_POSICIONES.IDPOSICION "), QStringLiteral("="), candidatas,
                    QStringLiteral(" OR "), QStringLiteral("'"), false, false);
  SumaSaldos(ConsultaSaldos(stock::Codigo(articulo, 25), deposito, donde), articulo, unidadLinea,
             candidatas, filas, usadas);
  QList<FilaPosicion> conSaldo;
  // The query joins balances with positions, so a candidate without a balance row was never filled
  // and is left out here.
  for (qsizetype i = 0; i < filas.size(); ++i)
    if (usadas[i]) conSaldo << filas[i];
  return conSaldo;
}

// Reads the position first and its balances afterwards, so that a position without balances still
// reports its whole capacity as room. It returns false, with fila untouched, when the deposit has
// no such position.
bool EspacioPosicion(const QString& articulo, const QString& deposito, const QString& posicion,
                     const QString& unidadLinea, FilaPosicion& fila) {
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT idposicion, descripcion, ORDENINGRESO, ISNULL(idunidad, 0) AS "
                     "idunidad, ISNULL(CAPACIDAD, 0) AS CAPACIDAD FROM MA_POSICIONES WHERE "
                     "idDeposito = ") +
      stock::Texto(deposito) + QStringLiteral(" AND idposicion = ") +
      stock::Texto(posicion.trimmed()) + QStringLiteral(" ORDER BY ordeningreso"));
  if (rs->EOF()) return false;
  fila.posicion = Valor(*rs, "idposicion").trimmed();
  fila.descripcion = Valor(*rs, "descripcion").trimmed();
  fila.orden = Valor(*rs, "ORDENINGRESO").trimmed();
  fila.capacidad = EnUnidad(articulo, stock::Codigo(Valor(*rs, "idunidad")),
                            stock::Moneda(Valor(*rs, "CAPACIDAD")), unidadLinea);
  fila.disponible = fila.capacidad;
  QList<FilaPosicion> filas{fila};
  // Marked as used already, so SumaSaldos keeps the capacity read above and only takes the
  // balances off.
  QList<bool> usadas{true};
  SumaSaldos(
      ConsultaSaldos(stock::Codigo(articulo, 25), deposito,
                     QStringLiteral("MA_POSICIONES.IDPOSICION = ") + stock::Texto(fila.posicion)),
      articulo, unidadLinea, QStringList{fila.posicion}, filas, usadas);
  fila.disponible = filas[0].disponible;
  return true;
}

QString MensajeSinEspacio(vb::Currency disponible, const QString& unidadLinea) {
  return QStringLiteral("No puede asignarle a esa posicion") + vb::vbCrLf +
         QStringLiteral("Ahi puede asignar solamente ") + TextoCantidad(disponible) +
         QLatin1Char(' ') + unidadLinea;
}

// Refuses only a position that exists, has a capacity other than 0 and has less room than the
// quantity asked for. The quantity must be in unidadLinea, the unit in which the room is worked
// out. The text in mensaje is written on a refusal only, and the pointer may be null.
bool CabeEnPosicion(const QString& articulo, const QString& deposito, const QString& posicion,
                    const QString& unidadLinea, vb::Currency cantidad, QString* mensaje) {
  FilaPosicion fila;
  if (!EspacioPosicion(articulo, deposito, posicion, unidadLinea, fila)) return true;
  // A capacity of 0 means no limit and has to be tested before the room, which is then 0 or less
  // with positive balances. An exact fit is accepted: 50 into a room of 50 passes, 51 does not.
  if (fila.capacidad == vb::Currency() || fila.disponible >= cantidad) return true;
  if (mensaje) *mensaje = MensajeSinEspacio(fila.disponible, unidadLinea);
  return false;
}
