/*
 * Keeps the rows a query returned as a cursor on the client: it walks over them, holds the edit of
 * one row at a time and sends changes to the database as INSERT, UPDATE or DELETE texts through
 * the connection. Rows are either owned in rows_ or shared through block_ and picks_; ownRows()
 * turns the second form into the first before a stored row changes. Deleted rows stay in place,
 * marked in deleted_, so positions do not shift and moves step over them. An edit lives in
 * editValues_ until Update() succeeds, and moving off the row sends it first.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace ado {

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

EngineError providerError(long number, const QString& description) {
  return EngineError{number, description, 0, QString(), QStringLiteral("Microsoft Cursor Engine")};
}

// Decides whether layoutOf() may hand out a kept layout, so a column property that matters to a
// layout has to be compared here too. The names come last, after the cheaper comparisons.
bool sameColumn(const EngineColumn& a, const EngineColumn& b) {
  return a.type == b.type && a.definedSize == b.definedSize && a.precision == b.precision &&
         a.numericScale == b.numericScale && a.nullable == b.nullable && a.key == b.key &&
         a.identity == b.identity && a.name == b.name && a.baseTable == b.baseTable;
}

// A screen opens the same few reads again and again: a layout of the same columns is taken
// again instead of built (a layout never changes once built).
FieldLayoutPtr layoutOf(std::vector<EngineColumn> columns) {
  // The eight layouts are kept per thread, so no lock is needed. A layout pushed out lives on
  // while a recordset still holds its pointer.
  constexpr size_t kKept = 8;
  thread_local FieldLayoutPtr kept[kKept];
  thread_local size_t next = 0;
  for (const FieldLayoutPtr& l : kept)
    if (l && std::equal(columns.begin(), columns.end(), l->columns().begin(), l->columns().end(),
                        sameColumn))
      return l;
  FieldLayoutPtr made = std::make_shared<const FieldLayout>(std::move(columns));
  kept[next] = made;
  // Round robin: after slot 7, (7 + 1) % 8 is 0, so the ninth distinct layout replaces the first.
  next = (next + 1) % kKept;
  return made;
}

}  // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

// Misuse raises, while a statement that fails returns false and leaves the recordset closed. False
// also comes back when the statement ran but gave no result, because attach() then opens nothing.
bool Recordset::Open(const QString& source, const ConnectionPtr& connection, int cursorType,
                     int lockType, long options) {
  if (open_) raise(adErrObjectOpen);
  if (!connection) raise(adErrInvalidConnection);
  connection->clearErrors();
  if (!connection->requireOpen(adErrInvalidConnection)) return false;
  // The command type sits in the low four bits, so flags above them do not hide it: 0x82 & 0x0F is
  // 2, ADO's adCmdTable.
  const bool table = options != adOptionUnspecified && (options & 0x0F) == adCmdTable;
  const QString text =
      table ? QStringLiteral("SELECT * FROM ") + tableReference(source.trimmed()) : source;
  EngineOutcome outcome = connection->run(text);
  if (!outcome.errors.empty()) return false;
  attach(connection, source, std::move(outcome.results), cursorType, lockType);
  // Has to follow attach(), where begin() sets table_ from the layout; the name the caller gave
  // takes its place and is the one later changes are written to.
  if (open_ && table) table_ = source.trimmed();
  return open_;
}

void Recordset::reset(const ConnectionPtr& connection, const QString& source,
                      const QString& sourceTail, int cursorType, int lockType) {
  Close();
  connection_ = connection;
  source_ = source;
  sourceTail_ = sourceTail;
  cursorType_ = cursorType;
  lockType_ = lockType;
}

// The first result becomes this recordset and the others wait for NextRecordset(). Without results
// it stays closed.
void Recordset::attach(const ConnectionPtr& connection, const QString& source,
                       std::vector<EngineResult> results, int cursorType, int lockType) {
  reset(connection, source, QString(), cursorType, lockType);
  if (results.empty()) return;
  EngineResult first = std::move(results.front());
  // Filled after reset(), whose Close() empties pending_ when a previous result was open.
  pending_.assign(std::make_move_iterator(results.begin() + 1),
                  std::make_move_iterator(results.end()));
  open(layoutOf(std::move(first.columns)), std::move(first.rows));
}

void Recordset::attach(const ConnectionPtr& connection, const QString& source,
                       FieldLayoutPtr layout, std::vector<std::vector<QVariant>> rows,
                       int cursorType, int lockType) {
  reset(connection, source, QString(), cursorType, lockType);
  open(std::move(layout), std::move(rows));
}

// Opens over rows that stay in the shared block: with picks {4, 7}, position 0 is row 4 of the
// block and position 1 is row 7. Nothing is copied until a change or takeRows() needs owned rows.
void Recordset::attach(const ConnectionPtr& connection, const QString& source,
                       FieldLayoutPtr layout, SharedRows block, std::vector<size_t> picks,
                       int cursorType, int lockType, const QString& sourceTail) {
  const size_t width = layout->columns().size();
  bool fits = block && !picks.empty();
  for (size_t p : picks) {
    // Thrown before reset(), so a bad index leaves the recordset with what it held.
    if (!block || p >= block->size()) throw std::out_of_range("Recordset::attach");
    fits = fits && (*block)[p].size() == width;
  }
  // Shared rows cannot be resized, so one row of another width sends all the picks through copies,
  // which open() pads or cuts. Empty picks come here too and open a recordset without rows.
  if (!fits) {
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(picks.size());
    for (size_t p : picks) rows.push_back((*block)[p]);
    attach(connection, source + sourceTail, std::move(layout), std::move(rows), cursorType,
           lockType);
    return;
  }
  reset(connection, source, sourceTail, cursorType, lockType);
  // Reads the number of picks before they are moved away below.
  begin(std::move(layout), picks.size());
  block_ = std::move(block);
  picks_ = std::move(picks);
}

void Recordset::open(FieldLayoutPtr layout, std::vector<std::vector<QVariant>> rows) {
  // Taken before the layout is moved into begin().
  const size_t width = layout->columns().size();
  begin(std::move(layout), rows.size());
  // The engine's rows are taken whole, not copied row by row.
  rows_ = std::move(rows);
  // Makes a field index valid in each row: a short row gains null values, a long one loses its
  // tail.
  for (auto& r : rows_)
    if (r.size() != width) r.resize(width);
}

// Sets the state both storage forms share. It leaves the rows and the edit alone, so reset() has
// to run first.
void Recordset::begin(FieldLayoutPtr layout, size_t rows) {
  table_ = layout->table();
  fields_.assign(this, std::move(layout));
  deleted_.assign(rows, false);
  live_ = long(rows);
  pos_ = 0;
  open_ = true;
}

// Copies in the order of picks_, so a position means the same row before and after: picks {4, 7}
// make rows_[1] a copy of row 7. Does nothing when the rows are already owned.
void Recordset::ownRows() {
  if (!block_) return;
  rows_.reserve(picks_.size());
  for (size_t p : picks_) rows_.push_back((*block_)[p]);
  block_.reset();
  picks_.clear();
}

// A pending edit is dropped, not sent. The connection, source, cursor type and lock type stay.
void Recordset::Close() {
  if (!open_) return;
  open_ = false;
  editMode_ = adEditNone;
  editValues_.clear();
  editTouched_.clear();
  fields_.clear();
  rows_.clear();
  block_.reset();
  picks_.clear();
  deleted_.clear();
  live_ = 0;
  pending_.clear();
  table_.clear();
  pos_ = 0;
}

void Recordset::requireOpen() const {
  if (!open_) raise(adErrObjectClosed);
}

long Recordset::RecordCount() const {
  requireOpen();
  return live_;
}

// With no live rows both EOF and BOF are true, wherever pos_ stands. A closed recordset raises
// through RecordCount().
bool Recordset::EOF() const { return RecordCount() == 0 || pos_ >= long(rowCount()); }

bool Recordset::BOF() const { return RecordCount() == 0 || pos_ < 0; }

// Also refuses a row just deleted, on which pos_ stays until the next move.
void Recordset::requireCurrent() const {
  requireOpen();
  if (pos_ < 0 || pos_ >= long(rowCount()) || deleted_[size_t(pos_)]) raise(adErrNoCurrentRecord);
}

// The first live row from this index on in the direction of step, -1 before the start or the row
// count past the end. With rows 1 and 2 of four deleted, starting at 1 gives 3 going forward and 0
// going back.
long Recordset::nextLive(long from, int step) const {
  long i = from;
  const long n = long(rowCount());
  while (i >= 0 && i < n && deleted_[size_t(i)]) i += step;
  return i < 0 ? -1 : std::min(i, n);
}

void Recordset::MoveFirst() {
  requireOpen();
  // Here and in the other moves the edit goes out before pos_ changes, since Update() stores it at
  // pos_. If it throws, the position is kept.
  finishEdit();
  pos_ = nextLive(0, 1);
}

void Recordset::MoveLast() {
  requireOpen();
  finishEdit();
  pos_ = nextLive(long(rowCount()) - 1, -1);
  if (pos_ < 0) pos_ = long(rowCount());  // empty: BOF and EOF together
}

void Recordset::MoveNext() {
  if (EOF()) raise(adErrNoCurrentRecord);
  finishEdit();
  pos_ = nextLive(pos_ + 1, 1);
}

// From EOF this steps back to the last live row, because pos_ is then the row count.
void Recordset::MovePrevious() {
  if (BOF()) raise(adErrNoCurrentRecord);
  finishEdit();
  pos_ = nextLive(pos_ - 1, -1);
}

// Counts live rows only and stops at either end: from the first of three rows, Move(5) ends at
// position 3, EOF. Move(0) returns at once and does not send a pending edit.
void Recordset::Move(long rows) {
  if (rows == 0) return;
  if ((rows > 0 && EOF()) || (rows < 0 && BOF())) raise(adErrNoCurrentRecord);
  finishEdit();
  for (long i = 0; i < std::abs(rows); ++i) {
    if (rows > 0 ? EOF() : BOF()) break;
    pos_ = nextLive(pos_ + (rows > 0 ? 1 : -1), rows > 0 ? 1 : -1);
  }
}

long Recordset::AbsolutePosition() const {
  // -2 and -3 are ADO's adPosBOF and adPosEOF. An empty recordset is both and answers -2.
  if (BOF()) return -2;
  if (EOF()) return -3;
  long n = 0;
  // Deleted rows do not count: at index 3 with row 1 deleted the answer is 3.
  for (long i = 0; i <= pos_; ++i) n += deleted_[size_t(i)] ? 0 : 1;
  return n;
}

ado::Fields& Recordset::Fields() {
  requireOpen();
  return fields_;
}

// Indexed by field and then by row, as ADO does: out[2][0] is the third field of the first row
// read. Starts at the current row and leaves the cursor at EOF.
std::vector<std::vector<QVariant>> Recordset::GetRows() {
  if (EOF()) raise(adErrNoCurrentRecord);
  finishEdit();
  std::vector<std::vector<QVariant>> out(size_t(fields_.Count()));
  for (; pos_ < long(rowCount()); ++pos_) {
    if (deleted_[size_t(pos_)]) continue;
    const std::vector<QVariant>& r = row(size_t(pos_));
    for (size_t f = 0; f < out.size(); ++f) out[f].push_back(r[f]);
  }
  return out;
}

// Indexed by row, unlike GetRows(), and moves the values out instead of copying them. The
// recordset stays open but empty; rows before the current one are discarded as well.
std::vector<std::vector<QVariant>> Recordset::takeRows() {
  if (EOF()) raise(adErrNoCurrentRecord);
  finishEdit();
  // The block may have other holders, so its rows are copied before anything is moved out.
  ownRows();
  std::vector<std::vector<QVariant>> out;
  out.reserve(size_t(live_));
  for (; pos_ < long(rows_.size()); ++pos_)
    if (!deleted_[size_t(pos_)]) out.push_back(std::move(rows_[size_t(pos_)]));
  rows_.clear();
  deleted_.clear();
  live_ = 0;
  pos_ = 0;
  return out;
}

const std::vector<QVariant>& Recordset::heldRow() const {
  requireCurrent();
  if (editMode_ != adEditNone) return editValues_;
  return row(size_t(pos_));
}

const QVariant& Recordset::valueAt(int field) const {
  requireCurrent();
  if (editMode_ != adEditNone) return editValues_[size_t(field)];
  return row(size_t(pos_))[size_t(field)];
}

// The stored value, whatever the edit holds; for a row being added it is null.
QVariant Recordset::originalAt(int field) const {
  requireCurrent();
  return row(size_t(pos_))[size_t(field)];
}

void Recordset::setValueAt(int field, const QVariant& value) {
  requireCurrent();
  // Has to come first: beginEdit() gives editValues_ and editTouched_ their size. After AddNew()
  // an edit is already under way.
  if (editMode_ == adEditNone) beginEdit();
  editValues_[size_t(field)] = value;
  editTouched_[size_t(field)] = true;
}

bool Recordset::updatable() const {
  return open_ && !table_.isEmpty() &&
         (lockType_ == adLockPessimistic || lockType_ == adLockOptimistic ||
          lockType_ == adLockBatchOptimistic);
}

void Recordset::requireUpdatable() const {
  requireOpen();
  if (!updatable()) raise(adErrNotUpdatable);
}

void Recordset::beginEdit() {
  requireUpdatable();
  // A copy, because the stored row must keep its old values: whereForRow() finds the row in the
  // database by them.
  editValues_ = row(size_t(pos_));
  editTouched_.assign(editValues_.size(), false);
  editMode_ = adEditInProgress;
}

// Moves return nothing, so a failed Update() becomes an exception with the connection's last
// error. The edit stays pending.
void Recordset::finishEdit() {
  if (editMode_ == adEditNone) return;
  if (!Update()) {
    const Error& e = connection_->lastError();
    throw Exception(e.Number(), e.Description(), e.Source());
  }
}

// The new row is last in rows_ and deleted_, which must grow together. With three rows and the
// cursor on 1, it takes index 3 and CancelUpdate() goes back to 1.
void Recordset::AddNew() {
  requireUpdatable();
  finishEdit();
  ownRows();
  editReturnPos_ = pos_;
  rows_.emplace_back(size_t(fields_.Count()));
  deleted_.push_back(false);
  ++live_;
  pos_ = long(rows_.size()) - 1;
  editValues_ = rows_.back();
  editTouched_.assign(editValues_.size(), false);
  editMode_ = adEditAdd;
}

void Recordset::CancelUpdate() {
  requireOpen();
  if (editMode_ == adEditAdd) {
    // The added row is still the last one, since another AddNew() would have sent this edit first.
    rows_.pop_back();
    deleted_.pop_back();
    --live_;
    pos_ = std::min(editReturnPos_, long(rows_.size()));
  }
  editMode_ = adEditNone;
  editValues_.clear();
  editTouched_.clear();
}

// Builds the condition that finds the row by the given values. An empty text means the row cannot
// be identified, and the caller must not run a statement with it.
QString Recordset::whereForRow(const std::vector<QVariant>& values, bool* keyed) const {
  const bool embedded = connection_->embedded();
  bool haveKey = false;
  for (const EngineColumn& c : fields_.layout_->columns())
    haveKey = haveKey || (c.key && !c.baseTable.isEmpty());
  *keyed = haveKey;
  QStringList terms;
  for (size_t i = 0; i < size_t(fields_.Count()); ++i) {
    const EngineColumn& c = fields_.layout_->columns()[i];
    if (c.baseTable.isEmpty()) continue;  // expressions are not columns of the table
    // Without a key every column that compares exactly identifies the row.
    const bool inexact = isBinaryType(c.type) || isDateType(c.type) || c.type == adDouble ||
                         c.type == adSingle || c.type == adLongVarChar || c.type == adLongVarWChar;
    // With a key only its columns become terms, even a date; the inexact types are skipped only
    // when there is no key.
    if (haveKey ? !c.key : inexact) continue;
    const std::optional<QString> lit = sqlLiteral(values[i], c.type, embedded);
    // A key column left out would widen the match to the row's neighbours.
    if (!lit && haveKey) return QString();
    if (!lit) continue;
    // In SQL a comparison with = NULL matches no row, so nulls need IS NULL.
    terms << (isNull(values[i]) ? bracketed(c.name) + QStringLiteral(" IS NULL")
                                : bracketed(c.name) + QStringLiteral(" = ") + *lit);
  }
  return terms.join(QStringLiteral(" AND "));
}

// Runs head, an UPDATE or DELETE without its WHERE, against the current row and succeeds only if
// it did not touch zero rows or several. The row is looked up by its stored values, so an edit
// that changes the key still finds it.
bool Recordset::changeCurrentRow(const QString& head) {
  bool keyed = false;
  const QString where = whereForRow(row(size_t(pos_)), &keyed);
  if (where.isEmpty()) {
    connection_->record({providerError(
        -2147217864,
        QStringLiteral("Insufficient key column information for updating or refreshing."))});
    return false;
  }
  // Without a key the row is found by its values, and so may be its twins: outside a
  // transaction of the caller's, such a change is undone instead of hitting them all.
  const bool guard = !keyed && connection_->tranCount() == 0;
  if (guard && !connection_->run(QStringLiteral("BEGIN TRANSACTION")).errors.empty()) return false;
  const EngineOutcome out = connection_->run(head + QStringLiteral(" WHERE ") + where);
  const bool failed = !out.errors.empty();
  // Several rows count as a failure with a key too, but only the guard rolls them back here.
  const bool tooMany = !failed && out.recordsAffected > 1;
  if (guard)
    connection_->run(failed || tooMany ? QStringLiteral("ROLLBACK TRANSACTION")
                                       : QStringLiteral("COMMIT TRANSACTION"));
  if (failed) return false;
  if (out.recordsAffected == 0 || tooMany) {
    connection_->record({providerError(
        -2147217864,
        tooMany
            ? QStringLiteral("Key column information is insufficient or incorrect. Too many rows "
                             "were affected by update.")
            : QStringLiteral("Row cannot be located for updating. Some values may have been "
                             "changed since it was last read."))});
    return false;
  }
  return true;
}

// Returns true when nothing is pending. On false the edit remains, to be corrected and sent again
// or cancelled.
bool Recordset::Update() {
  requireOpen();
  if (editMode_ == adEditNone) return true;
  requireUpdatable();
  connection_->clearErrors();
  const bool embedded = connection_->embedded();
  QStringList names, values;
  for (size_t i = 0; i < size_t(fields_.Count()); ++i) {
    // Only assigned columns are sent, so an INSERT leaves the others to their defaults and an
    // UPDATE does not overwrite them.
    if (!editTouched_[i]) continue;
    const EngineColumn& c = fields_.layout_->columns()[i];
    const std::optional<QString> lit = sqlLiteral(editValues_[i], c.type, embedded);
    if (!lit) {
      connection_->record({providerError(
          -2147217887,
          QStringLiteral("Multiple-step operation generated errors. Check each status value."))});
      return false;
    }
    names << bracketed(c.name);
    values << *lit;
  }
  const QString table = tableReference(table_);
  if (editMode_ == adEditAdd) {
    // The arguments go in with one call of arg(), so a %1 inside a value is not replaced in turn.
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(table, names.join(QLatin1Char(',')),
                                                   values.join(QLatin1Char(',')));
    if (!connection_->run(sql).errors.empty()) return false;
    for (size_t i = 0; i < size_t(fields_.Count()); ++i) {
      if (!fields_.layout_->columns()[i].identity || editTouched_[i]) continue;
      // Brings back the number the server gave the new row, unless the caller assigned one. If
      // this query fails, the insert still counts and the field keeps its null.
      EngineOutcome id = connection_->run(QStringLiteral("SELECT @@IDENTITY"));
      if (id.errors.empty() && !id.results.empty() && !id.results[0].rows.empty() &&
          !id.results[0].rows[0].empty())
        editValues_[i] = id.results[0].rows[0][0];
      break;
    }
  } else if (!names.isEmpty()) {
    QStringList sets;
    for (int i = 0; i < names.size(); ++i) sets << names[i] + QStringLiteral(" = ") + values[i];
    if (!changeCurrentRow(
            QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")))))
      return false;
  }
  // The local row changes only once the database has accepted the statement, and in an owned copy,
  // so other holders of the block do not see it.
  ownRows();
  rows_[size_t(pos_)] = editValues_;
  editMode_ = adEditNone;
  editValues_.clear();
  editTouched_.clear();
  return true;
}

bool Recordset::Delete() {
  requireCurrent();
  requireUpdatable();
  // A row still being added is not in the database, so dropping it needs no statement.
  if (editMode_ == adEditAdd) {
    CancelUpdate();
    return true;
  }
  // An edit in progress is abandoned, not sent.
  editMode_ = adEditNone;
  connection_->clearErrors();
  if (!changeCurrentRow(QStringLiteral("DELETE FROM %1").arg(tableReference(table_)))) return false;
  // Only marked: pos_ stays on the row, and reading it raises until the cursor moves.
  deleted_[size_t(pos_)] = true;
  --live_;
  return true;
}

// Hands all the waiting results to the new recordset. Of three results, it opens the second and
// keeps the third pending, so the caller goes on from the one returned; a second call here gives
// nullptr.
RecordsetPtr Recordset::NextRecordset() {
  requireOpen();
  if (pending_.empty()) return nullptr;
  auto next = std::make_shared<Recordset>();
  std::vector<EngineResult> rest = std::move(pending_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  pending_.clear();
  next->attach(connection_, Source(), std::move(rest), cursorType_, lockType_);
  return next;
}

}  // namespace ado
