/*
 * Builds the SQL text that stores, replaces or annuls a voucher, from the values in
 * DatosComprobante. Most functions only return text for the caller to send, but
 * SentenciasDevolucionesParte and NumeroLibre also query the database at once, so their place in
 * the transaction decides what they see. The returns' updates must be built while the old stock
 * rows exist and run after the new ones are in. The texts gathered from the grid by
 * ObservacionesPropias are the exceptions that SentenciaObservaciones leaves untouched.
 */
#include "voucher/window/GrabacionSentencias.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "voucher/window/DatosComprobante.h"

#include <algorithm>

namespace vwin {

using stock::Texto;

// The type goes through FormateaCodigo with width 4 and the key is trimmed, while IDCOMPLEMENTO
// limits the delete to one complement of the voucher.
QString SentenciaBorraStock(const DatosComprobante& d) {
  return QStringLiteral("DELETE ZX_ALMACEN WHERE TC = ") +
         Texto(gUtiles().FormateaCodigo(d.TC.trimmed(), 4)) +
         QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(d.Clave.trimmed()) +
         QStringLiteral(" AND IDCOMPLEMENTO = ") + stock::Entero(d.IdComplemento.toLongLong());
}

// The entry is found by its four separate columns, not by the joined key, and the values go in
// exactly as d holds them, neither trimmed nor padded.
QString SentenciaBorraAsientos(const DatosComprobante& d) {
  return QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC=") + Texto(d.TC) +
         QStringLiteral(" AND SUCURSAL=") + Texto(d.Sucursal) + QStringLiteral(" AND NUMERO=") +
         Texto(d.Numero) + QStringLiteral(" and LETRA=") + Texto(d.Letra);
}

QStringList ObservacionesPropias(const grid::FlexGrid& g) {
  QStringList propias;
  // Row 0 is skipped, as are rows with no article. The text is kept untrimmed because it is later
  // compared with the stored column.
  for (long f = 1; f < g.Rows(); ++f) {
    const QString p = g.TextMatrix(f, stock::col::ControladoPor);
    if (!g.TextMatrix(f, stock::col::Articulo).trimmed().isEmpty() && !p.trimmed().isEmpty() &&
        !propias.contains(p))
      propias << p;
  }
  return propias;
}

QString SentenciaObservaciones(const DatosComprobante& d, const QStringList& propias) {
  QString s = QStringLiteral("UPDATE ZX_ALMACEN SET CONTROLADOPOR = ") + Texto(d.Observaciones) +
              QStringLiteral(" WHERE TC = ") + Texto(d.TC) +
              QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(d.Clave);
  // Returning here avoids an empty NOT IN (), which is not valid SQL. Further down, ISNULL is
  // needed because NULL NOT IN (...) is not true, so rows without observations would miss the
  // update.
  if (propias.isEmpty()) return s;
  QStringList textos;
  for (const QString& p : propias) textos << Texto(p);
  return s + QStringLiteral(" AND ISNULL(CONTROLADOPOR, '') NOT IN (") +
         textos.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString SentenciaCuentaFilas(const QString& tc, const QString& numero) {
  const QString tipo = tc.trimmed();
  QStringList formas{Texto(tipo)};
  // A type "AB" gives 'AB', ' AB' and '  AB'; one of four characters or more gives only itself.
  // Listing the forms leaves the TC column bare in the condition, where a function around it would
  // hinder an index search.
  for (qsizetype blancos = 1; blancos + tipo.size() <= 4; ++blancos)
    formas << Texto(QString(blancos, QLatin1Char(' ')) + tipo);
  return QStringLiteral("SELECT COUNT(*) AS filas FROM ZX_ALMACEN WHERE TC IN (") +
         formas.join(QStringLiteral(", ")) + QStringLiteral(") AND IDCOMPROBANTE = ") +
         Texto(numero);
}

QStringList SentenciasDevolucionesParte(const DatosComprobante& d) {
  const Dll_Utiles& u = gUtiles();
  // This one condition serves twice: in the query below it finds the old rows, and inside the
  // returned updates, run later, it finds the new ones.
  const QString parte =
      QStringLiteral(" FROM ZX_ALMACEN n WHERE n.TC = ") +
      Texto(u.FormateaCodigo(d.TC.trimmed(), 4)) + QStringLiteral(" AND n.IDCOMPROBANTE = ") +
      Texto(d.Clave.trimmed()) + QStringLiteral(" AND n.IDCOMPLEMENTO = ") +
      stock::Entero(d.IdComplemento.toLongLong()) + QStringLiteral(" AND ISNULL(n.Anulado, 0) = 0");
  // Only rows named by some DVPE row are read, so a part without returns yields an empty list.
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT DISTINCT n.id, n.Secuencia, n.IdArticulo, ISNULL(n.NroLote, '')") +
      parte + QStringLiteral(" AND n.id IN (SELECT b.Id_Origen FROM ZX_ALMACEN b WHERE b.TC = ") +
      Texto(u.FormateaCodigo(QStringLiteral("DVPE"), 4)) + QStringLiteral(")"));
  QStringList r;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString id = u.ObtieneValorCampo(rs->Fields(0)).trimmed();
    const QString articulo =
        QStringLiteral(" AND n.IdArticulo = ") + Texto(u.ObtieneValorCampo(rs->Fields(2)));
    const QString lote =
        QStringLiteral(" AND ISNULL(n.NroLote, '') = ") + Texto(u.ObtieneValorCampo(rs->Fields(3)));
    const QString secuencia = QStringLiteral(" AND n.Secuencia = ") +
                              stock::NumeroTexto(u.ObtieneValorCampo(rs->Fields(1)));
    // MIN gives a single id even when several rows match, and NULL when none does, which lets the
    // surrounding ISNULL pass on to the next, looser condition.
    auto nueva = [&](const QString& condicion) {
      return QStringLiteral("(SELECT MIN(n.id)") + parte + condicion + QStringLiteral(")");
    };
    // The same line of the part if it is still there, else a line of the same article and
    // lot, else of the same article; with none, the return keeps what it named.
    r << QStringLiteral("UPDATE ZX_ALMACEN SET Id_Origen = ISNULL(") +
             nueva(secuencia + articulo + lote) + QStringLiteral(", ISNULL(") +
             nueva(articulo + lote) + QStringLiteral(", ISNULL(") + nueva(articulo) +
             QStringLiteral(", Id_Origen))) WHERE TC = ") +
             Texto(u.FormateaCodigo(QStringLiteral("DVPE"), 4)) +
             QStringLiteral(" AND Id_Origen = ") + stock::NumeroTexto(id);
  }
  return r;
}

namespace {

// Whether another voucher of the type holds the number: its control row or its stock rows.
bool NumeroTomado(const DatosComprobante& d, const QString& numero) {
  const Dll_Utiles& u = gUtiles();
  const QString tc = Texto(u.FormateaCodigo(d.TC.trimmed(), 4));
  const QString control = QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = ") + tc +
                          QStringLiteral(" AND SUCURSAL = ") + Texto(d.Sucursal) +
                          QStringLiteral(" AND NUMERO = ") + Texto(numero) +
                          QStringLiteral(" AND LETRA = ") + Texto(d.Letra);
  // The key is joined here from branch, candidate number and letter, because d.Clave is not built
  // from the number being tried.
  const QString filas = QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = ") + tc +
                        QStringLiteral(" AND IDCOMPROBANTE = ") +
                        Texto(d.Sucursal + numero + d.Letra);
  return stock::PrimerValor(control).toLongLong() > 0 || stock::PrimerValor(filas).toLongLong() > 0;
}

}  // namespace

QString NumeroLibre(const DatosComprobante& d) {
  QString numero = d.Numero;
  if (!NumeroTomado(d, numero)) return numero;
  // Past the highest number of the type in use, a few steps at most.
  const qint64 alto =
      stock::PrimerValor(QStringLiteral("SELECT MAX(NUMERO) FROM V_MV_CTROL_CPTE WHERE TC = ") +
                         Texto(gUtiles().FormateaCodigo(d.TC.trimmed(), 4)) +
                         QStringLiteral(" AND SUCURSAL = ") + Texto(d.Sucursal) +
                         QStringLiteral(" AND LETRA = ") + Texto(d.Letra))
          .toLongLong();
  // With 12 on the voucher and 40 the highest, the search starts at 00000041. The highest comes
  // from the control table alone, so each candidate is still checked against the stock rows too.
  qint64 n = std::max(d.Numero.toLongLong(), alto) + 1;
  for (int vuelta = 0; vuelta < 1000; ++vuelta, ++n) {
    numero = QString::number(n).rightJustified(8, QLatin1Char('0'));
    if (!NumeroTomado(d, numero)) return numero;
  }
  return d.Numero;
}

// Without an AM/PM mark Qt's hh counts 24 hours, so half past two in the afternoon is written
// 14:30:00.
QString FechaHoraSQL(const QDateTime& momento) {
  return Texto(momento.toString(QStringLiteral("yyyyMMdd hh:mm:ss")));
}

// Both updates travel as one text, so the caller handles them as a single statement; the
// confirmation time is set on every detail row of the request.
QString SentenciasSolicitud(long nroSolicitud, const QDateTime& confirmacion) {
  const QString nro = Texto(QString::number(nroSolicitud));
  return QStringLiteral("UPDATE SolicitudPnl SET finalizada = 1 WHERE NroSolicitud = ") + nro +
         QStringLiteral("\r\nUPDATE SolicitudPnlDet SET FhHsConfirmacion =") +
         FechaHoraSQL(confirmacion) + QStringLiteral(" WHERE NroSolicitud = ") + nro;
}

}  // namespace vwin
