#pragma once
// What an embedded file holds is the schema layer's: it installs here how a file the engine
// opens is checked against the program's schema and brought up to date.

#include <QString>

struct sqlite3;

namespace ado::sqlite {

class SchemaUpgrade {
 public:
  virtual ~SchemaUpgrade() = default;
  // Why a file just opened must not be used, read only (damaged, not the suite's, made by a
  // newer version): checked before anything, the journal choice included, writes to it. Empty
  // when it may.
  virtual QString refusal(sqlite3* db, const QString& path) = 0;
  // Then, before any statement of the caller: a file made by an earlier version is brought up
  // to date in one transaction. Returns why the file cannot be used (other stations have it
  // open, a damaged page, an upgrade that failed and was undone), empty when it can.
  virtual QString upgrade(sqlite3* db, const QString& path) = 0;
};

// Why a file is refused whose pages SQLite finds damaged, naming the file at path.
QString damagedFileMessage(const QString& path);

// Installed once at start-up; nullptr removes it. The caller keeps the object alive.
void installSchemaUpgrade(SchemaUpgrade* upgrade);
// The installed upgrade's answers; empty when nothing is installed.
QString schemaRefusal(sqlite3* db, const QString& path);
QString upgradeSchema(sqlite3* db, const QString& path);

}  // namespace ado::sqlite
