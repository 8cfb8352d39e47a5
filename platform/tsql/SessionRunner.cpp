/*
 * Turns what SQLite gives back into the session's own values: date text becomes a shared
 * QDateTime, and a statement's columns become Column records. Both results are kept in hashes of
 * the Engine, which are emptied whole when full. The runner asks for a statement's columns before
 * it steps through the rows, then for each date as it meets one. shapeOf stands apart: it walks a
 * statement tree and tells whether the batch writes or handles transactions itself.
 */
#include "platform/tsql/SessionRunner.h"

#include <QDateTime>

#include "platform/tsql/Dates.h"

namespace tsql::detail {

namespace {

// A moment as the digits of its stored form, yyyyMMddhhmmsszzz.
qint64 momentKey(QDate date, QTime time) {
  // 2026-12-20 10:30:00.000 gives 20261220103000000, which the text overload must match digit for
  // digit.
  return ((((qint64(date.year()) * 100 + date.month()) * 100 + date.day()) * 100 + time.hour()) *
              100 +
          time.minute()) *
             100000 +
         time.second() * 1000 + time.msec();
}

// The same key read straight from stored text ("2026-12-20 10:30:00.000"); -1 when the text
// is not in that form.
qint64 momentKey(const char* p, int n) {
  if (n != 23 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':' ||
      p[19] != '.')
    return -1;
  qint64 key = 0;
  for (int i = 0; i < 23; ++i) {
    if (i == 4 || i == 7 || i == 10 || i == 13 || i == 16 || i == 19) continue;
    if (p[i] < '0' || p[i] > '9') return -1;
    key = key * 10 + (p[i] - '0');
  }
  return key;
}

}  // namespace

QVariant Engine::storedDateValue(const char* text, int size) {
  // A local QDateTime asks the C library for the time zone (mktime, and a stat of
  // /etc/localtime) each time one is made: the same moment is made once and shared.
  const qint64 known = momentKey(text, size);
  if (known >= 0)
    if (auto it = dates.constFind(known); it != dates.cend()) return *it;
  const QString s = QString::fromUtf8(text, size);
  QDate date;
  QTime time;
  if (!readStored(s, date, time) && !readStored(storedDate(s), date, time)) return s;
  if (dates.size() >= kMaxDates) dates.clear();
  // Keyed by the parsed moment, so a text in another form refreshes the same entry; having no key
  // of its own, it is parsed each time.
  return *dates.insert(momentKey(date, time), QDateTime(date, time));
}

const std::vector<Column>& Engine::describedColumns(sqlite3_stmt* stmt, bool cached,
                                                    std::vector<Column>& own,
                                                    KnownColumns** known) {
  // The last argument, 0, reads the counter without resetting it, so a later change still shows.
  const int reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
  if (cached)
    if (auto it = columnsOf.find(stmt); it != columnsOf.end() &&
                                        it->generation == statements.generation() &&
                                        it->reprepared == reprepared) {
      *known = &*it;
      return it->columns;
    }
  const int ncol = sqlite3_column_count(stmt);
  own.reserve(size_t(ncol));
  for (int i = 0; i < ncol; ++i) {
    Column c;
    c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
    if (const char* dt = sqlite3_column_decltype(stmt, i)) c.declType = QString::fromUtf8(dt);
    if (const char* tb = sqlite3_column_table_name(stmt, i)) c.table = QString::fromUtf8(tb);
    c.kind = kindOfDeclaredType(c.declType);
    own.push_back(std::move(c));
  }
  if (!cached) return own;
  if (columnsOf.size() >= kMaxColumnsOf) columnsOf.clear();
  // Replaces a stale entry for the same pointer. Shapes start at 1, which leaves 0 to mean no
  // shape. The pointer given in known holds only until columnsOf changes again.
  auto it = columnsOf.insert(
      stmt,
      KnownColumns{statements.generation(), reprepared, std::move(own), ++shapes, {}, nullptr, {}});
  *known = &*it;
  return it->columns;
}

// Flags are only ever raised, so the caller starts from a fresh BatchShape. Both branches of an IF
// count, whichever will run.
void shapeOf(const std::vector<Statement>& list, BatchShape& shape) {
  for (const Statement& st : list) {
    if (st.kind == Statement::Kind::Begin || st.kind == Statement::Kind::Commit ||
        st.kind == Statement::Kind::Rollback)
      shape.transactions = true;
    shape.writes = shape.writes || st.changesRows || st.ddl;
    shapeOf(st.body, shape);
    shapeOf(st.elseBody, shape);
  }
}

}  // namespace tsql::detail
