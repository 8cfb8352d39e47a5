/*
 * Sends the print run's statements to the session connection and collects their failures. Rows
 * given to insertaFila wait in a queue while table and columns stay the same, and envia writes
 * them as one INSERT. ejecuta and abre empty that queue first, so a statement sees the rows added
 * before it; corre does not, because envia itself uses it. Everything ends in conPartes, which
 * reuses one command per SQL text. Rows queued last need a closing envia when no other statement
 * follows.
 */
#include "printing/SentenciasImpresion.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QCoreApplication>

namespace impresion {

// Reads the connection's error list, so it is only right straight after a statement that began
// with a cleared list. A success empties ultimoError_, while fallas_ keeps growing.
bool SentenciasImpresion::revisa(const QString& paso) {
  ultimoError_ = ErrorDe(*gDB().gCnn);
  if (ultimoError_.isEmpty()) return true;
  anota(paso, ultimoError_);
  return false;
}

namespace {
// A full batch leaves when the next row arrives: the 26th row sends the first 25 and starts a new
// queue.
constexpr qsizetype kFilasPorInsert = 25;
constexpr qsizetype kComandosGuardados = 64;
}  // namespace

bool SentenciasImpresion::ejecuta(const QString& paso, const QString& sql,
                                  const QVariantList& valores) {
  envia();
  return corre(paso, sql, valores);
}

bool SentenciasImpresion::corre(const QString& paso, const QString& sql,
                                const QVariantList& valores) {
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn) {
    anota(paso, QStringLiteral("No hay conexión con la base de datos."));
    return false;
  }
  cnn->Errors().Clear();
  conValores(cnn, sql, valores);
  return revisa(paso);
}

ado::RecordsetPtr SentenciasImpresion::abre(const QString& paso, const QString& sql,
                                            const QVariantList& valores) {
  envia();
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn) {
    anota(paso, QStringLiteral("No hay conexión con la base de datos."));
    return std::make_shared<ado::Recordset>();
  }
  cnn->Errors().Clear();
  ado::RecordsetPtr rs = conValores(cnn, sql, valores);
  revisa(paso);
  return rs;
}

QVariant SentenciasImpresion::valor(const QString& paso, const QString& sql,
                                    const QVariantList& valores) {
  ado::RecordsetPtr rs = abre(paso, sql, valores);
  // The state is tested first, since a failed query comes back closed and has no row position to
  // ask for.
  if (rs->State() != ado::adStateOpen || rs->EOF()) return QVariant();
  return rs->Fields(0).Value();
}

void SentenciasImpresion::insertaFila(const QString& paso, const QString& tabla,
                                      const QStringList& columnas, const QVariantList& valores,
                                      bool avisa) {
  // The old rows must go before tabla_ and columnas_ change, because envia builds their INSERT
  // from those two members.
  if (!pendientes_.isEmpty() &&
      (tabla != tabla_ || columnas != columnas_ || pendientes_.size() >= kFilasPorInsert))
    envia();
  // The stored texts belong to the old table and columns. While both stay the same, the texts
  // survive from batch to batch.
  if (tabla != tabla_ || columnas != columnas_) {
    tabla_ = tabla;
    columnas_ = columnas;
    textoUno_.clear();
    textosVarios_.clear();
  }
  if (pendientes_.isEmpty()) pendientes_.reserve(kFilasPorInsert);
  pendientes_.append({paso, valores, avisa});
}

void SentenciasImpresion::envia() {
  if (pendientes_.isEmpty()) return;
  // The queue is emptied before anything runs, so a further call made while these rows are being
  // sent finds nothing to send twice.
  QList<Pendiente> filas = std::exchange(pendientes_, {});
  if (textoUno_.isEmpty()) textoUno_ = TextoInsert(tabla_, columnas_);
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (cnn && filas.size() > 1) {
    std::vector<const QVariantList*> partes;
    partes.reserve(size_t(filas.size()));
    for (const Pendiente& f : filas) partes.push_back(&f.valores);
    cnn->Errors().Clear();
    conPartes(cnn, textoDe(filas.size()), partes);
    // A batch error is not noted, as the rows then go one by one and each refusal is noted under
    // its own step. This relies on a failed INSERT leaving none of its rows behind.
    if (ErrorDe(*cnn).isEmpty()) return;
  }
  for (const Pendiente& f : filas)
    if (!corre(f.paso, textoUno_, f.valores) && f.avisa)
      dialogs::MsgBox(ultimoError_, dialogs::vbOKOnly, QCoreApplication::applicationName());
}

// The INSERT of filas rows of the pending table and columns, made once for each count.
const QString& SentenciasImpresion::textoDe(qsizetype filas) {
  // The place in the list is the row count itself, so a batch of 25 needs 26 places.
  if (textosVarios_.size() <= filas) textosVarios_.resize(filas + 1);
  QString& sql = textosVarios_[filas];
  if (!sql.isEmpty()) return sql;
  // The 8 is the length of " VALUES ", which leaves the marker group alone. With two columns the
  // group is "(?,?)", and three rows end in "(?,?),(?,?),(?,?)".
  const QString grupo = textoUno_.mid(textoUno_.lastIndexOf(QStringLiteral(" VALUES ")) + 8);
  sql = textoUno_;
  sql.reserve(textoUno_.size() + (filas - 1) * (grupo.size() + 1));
  for (qsizetype i = 1; i < filas; ++i) sql += QLatin1Char(',') + grupo;
  return sql;
}

ado::RecordsetPtr SentenciasImpresion::conValores(const ado::ConnectionPtr& cnn, const QString& sql,
                                                  const QVariantList& valores) {
  return conPartes(cnn, sql, std::vector<const QVariantList*>{&valores});
}

ado::RecordsetPtr SentenciasImpresion::conPartes(const ado::ConnectionPtr& cnn, const QString& sql,
                                                 const std::vector<const QVariantList*>& partes) {
  // A new text beyond the limit drops all kept commands. This has to come before the reference
  // below is taken, which clearing would leave dangling.
  if (comandos_.size() >= kComandosGuardados && !comandos_.contains(sql)) comandos_.clear();
  ado::Command& cmd = comandos_[sql];
  // A command kept from an earlier connection is built anew, so that it never runs on a connection
  // that has been replaced.
  if (cmd.ActiveConnection() != cnn) {
    cmd = ado::Command();
    cmd.setActiveConnection(cnn);
    cmd.setCommandText(sql);
    cmd.setCommandType(ado::adCmdText);
  }
  // Set on each run, because the connection's timeout may have changed since the command was kept.
  cmd.setCommandTimeout(cnn->CommandTimeout());
  ado::RecordsetPtr rs = cmd.ExecuteValues(partes);
  return rs ? rs : std::make_shared<ado::Recordset>();
}

void SentenciasImpresion::anota(const QString& paso, const QString& descripcion) {
  fallas_ << paso + QStringLiteral(": ") + descripcion;
}

// Table and column names go into the text as they are; only values get markers. textoDe cuts this
// text after " VALUES ", so the marker group must stay at its end.
QString TextoInsert(const QString& tabla, const QStringList& columnas) {
  QStringList marcas;
  for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
  return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
         columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
         marcas.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace impresion

namespace impresion {
QString ErrorDeConexion() { return gDB().gCnn ? ErrorDe(*gDB().gCnn) : QString(); }
}  // namespace impresion
