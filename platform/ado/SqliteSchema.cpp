#include "platform/ado/SqliteSchema.h"

#include <atomic>

namespace ado::sqlite {

namespace {
std::atomic<SchemaUpgrade*> gUpgrade{nullptr};
}  // namespace

void installSchemaUpgrade(SchemaUpgrade* upgrade) { gUpgrade = upgrade; }

QString schemaRefusal(sqlite3* db, const QString& path) {
  SchemaUpgrade* u = gUpgrade;
  return u ? u->refusal(db, path) : QString();
}

QString upgradeSchema(sqlite3* db, const QString& path) {
  SchemaUpgrade* u = gUpgrade;
  return u ? u->upgrade(db, path) : QString();
}

}  // namespace ado::sqlite
