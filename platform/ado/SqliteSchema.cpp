/*
 * Passes the check and the upgrade of an opened file to the one installed object; with none
 * installed, both answer with an empty text, which means no objection.
 */
#include "platform/ado/SqliteSchema.h"

#include <QFileInfo>

#include <atomic>

namespace ado::sqlite {

namespace {
std::atomic<SchemaUpgrade*> gUpgrade{nullptr};
}  // namespace

QString damagedFileMessage(const QString& path) {
  return QStringLiteral(
             "El archivo %1 está dañado; no se modificó. Recupere la base de datos de una copia "
             "de seguridad.")
      .arg(QFileInfo(path).fileName());
}

void installSchemaUpgrade(SchemaUpgrade* upgrade) { gUpgrade = upgrade; }

QString schemaRefusal(sqlite3* db, const QString& path) {
  // Loaded once, so the null test and the call use the same pointer.
  SchemaUpgrade* u = gUpgrade;
  return u ? u->refusal(db, path) : QString();
}

QString upgradeSchema(sqlite3* db, const QString& path) {
  SchemaUpgrade* u = gUpgrade;
  return u ? u->upgrade(db, path) : QString();
}

}  // namespace ado::sqlite
