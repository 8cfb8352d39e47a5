#include "platform/tsql/SchemaCache.h"

#include <sqlite3.h>

#include "platform/tsql/DeclaredType.h"

namespace tsql {

namespace {

QString textAt(sqlite3_stmt* st, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, col)) : QString();
}

// One statement kept prepared for the connection's life.
bool prepared(sqlite3* db, sqlite3_stmt*& st, const char* sql) {
  return st ||
         sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) == SQLITE_OK;
}

// The outermost hold open now (0: none) and how deep it is; one thread runs the passes.
struct Holds {
  unsigned current = 0;
  unsigned last = 0;
  int depth = 0;
};

Holds& holds() {
  static Holds h;
  return h;
}

}  // namespace

SchemaCheckHold::SchemaCheckHold() {
  Holds& h = holds();
  if (h.depth++ == 0) h.current = ++h.last;
}

SchemaCheckHold::~SchemaCheckHold() {
  Holds& h = holds();
  if (--h.depth == 0) h.current = 0;
}

const TableColumn* TableColumns::find(const QString& name) const {
  if (const auto exact = asDeclared.constFind(name); exact != asDeclared.cend())
    return &columns[size_t(*exact)];
  const auto it = byName.constFind(name.toCaseFolded());
  return it == byName.cend() ? nullptr : &columns[size_t(*it)];
}

SchemaCache::~SchemaCache() {
  sqlite3_finalize(version_);
  sqlite3_finalize(tableInfo_);
}

bool SchemaCache::changed(bool now) {
  const unsigned hold = holds().current;
  if (!now && hold != 0 && checkedInHold_ == hold && known_ != -1) return false;
  checkedInHold_ = hold;
  return readVersion();
}

bool SchemaCache::canWait() const {
  return holds().current == 0 && known_ != -1 && dataKnown_ && sqlite3_get_autocommit(db_) &&
         sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_NONE;
}

std::optional<bool> SchemaCache::settle() {
  unsigned data = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &data) != SQLITE_OK)
    return std::nullopt;
  if (!dataKnown_ || data != data_) return readVersion();
  // The pager holds the data version of the last read of the file. A statement that read it
  // and is done with it met no commit since the check; one that never read it does not depend
  // on it: either way only the next statements may still meet one.
  if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_NONE) return std::nullopt;
  return false;
}

bool SchemaCache::readVersion() {
  if (!prepared(db_, version_, "PRAGMA schema_version")) return false;
  const int version = sqlite3_step(version_) == SQLITE_ROW ? sqlite3_column_int(version_, 0) : -1;
  // Taken while the pragma's read is open, so that it belongs to the version read.
  unsigned data = 0;
  const bool dataKnown =
      version != -1 &&
      sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &data) == SQLITE_OK;
  sqlite3_reset(version_);
  bool moved = false;
  if (version != known_) {
    moved = known_ != -1 || !tables_.empty();
    forget();
    known_ = version;
  }
  data_ = data;
  dataKnown_ = dataKnown;
  return moved;
}

void SchemaCache::forget() {
  tables_.clear();
  known_ = -1;
  dataKnown_ = false;
}

const SchemaCache::Entry* SchemaCache::entry(const QString& table) {
  // Names come upper-case from most statements: they are their own key.
  const QString key = table.isUpper() ? table : table.toUpper();
  auto it = tables_.find(key);
  if (it == tables_.end()) it = tables_.emplace(key, load(table)).first;
  return it->second ? &*it->second : nullptr;
}

const TableInfo* SchemaCache::translatorInfo(const QString& table) {
  const Entry* e = entry(table);
  return e ? &e->info : nullptr;
}

const TableColumns* SchemaCache::columns(const QString& table) {
  const Entry* e = entry(table);
  return e ? &e->columns : nullptr;
}

std::optional<SchemaCache::Entry> SchemaCache::load(const QString& table) {
  if (!prepared(db_, tableInfo_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)"))
    return std::nullopt;
  const QByteArray name = table.toUtf8();
  sqlite3_bind_text(tableInfo_, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
  Entry e;
  int pkColumns = 0;
  while (sqlite3_step(tableInfo_) == SQLITE_ROW) {
    TableColumn c{textAt(tableInfo_, 0), textAt(tableInfo_, 1),
                  sqlite3_column_int(tableInfo_, 2) != 0, sqlite3_column_int(tableInfo_, 3)};
    if (c.pk > 0) ++pkColumns;
    ColumnInfo t;
    t.name = c.name;
    t.declType = c.declType;
    t.kind = kindOfDeclaredType(c.declType);
    t.rowidAlias =
        c.pk == 1 && c.declType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    const QString folded = c.name.toCaseFolded();
    if (!e.columns.byName.contains(folded)) {
      e.columns.byName.insert(folded, int(e.columns.columns.size()));
      e.columns.asDeclared.insert(c.name, int(e.columns.columns.size()));
    }
    e.info.push_back(std::move(t));
    e.columns.columns.push_back(std::move(c));
  }
  sqlite3_reset(tableInfo_);
  sqlite3_clear_bindings(tableInfo_);
  if (e.info.empty()) return std::nullopt;
  // Only a single INTEGER PRIMARY KEY is the row number SQLite fills in.
  if (pkColumns > 1)
    for (ColumnInfo& c : e.info) c.rowidAlias = false;
  for (const ColumnInfo& c : e.info) e.columns.rowidKey = e.columns.rowidKey || c.rowidAlias;
  return e;
}

}  // namespace tsql
