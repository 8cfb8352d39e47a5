#pragma once
// ADO Recordset with client-side cursors: the rows are fetched whole when it opens.
// A recordset over the columns of one table (or opened on a table name) is updatable
// unless it was opened read-only: AddNew/Update/Delete send T-SQL to the engine.

#include "platform/ado/Ado.h"
#include "platform/ado/Field.h"

#include <QString>
#include <QVariant>

#include <cstdio>
#include <memory>
#include <vector>

// C's EOF macro would hide ADO's Recordset::EOF; code that needs the stdio value can
// use std::char_traits<char>::eof().
#undef EOF

namespace ado {

class Connection;
class Recordset;
using ConnectionPtr = std::shared_ptr<Connection>;
using RecordsetPtr = std::shared_ptr<Recordset>;

class Recordset {
 public:
  // One read's rows, which recordsets built from that read share without copying them.
  using RowBlock = std::vector<std::vector<QVariant>>;
  using SharedRows = std::shared_ptr<const RowBlock>;

  Recordset();
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Runs source (query text, or a table name with adCmdTable) on connection. Failures
  // land in connection->Errors() and leave the recordset closed (result false); a null
  // or closed connection records adErrInvalidConnection there. Raises adErrObjectOpen
  // when the recordset is already open.
  bool Open(const QString& source, const ConnectionPtr& connection,
            int cursorType = adOpenForwardOnly, int lockType = adLockReadOnly,
            long options = adOptionUnspecified);
  // Closing drops pending changes; closing a closed recordset does nothing.
  void Close();
  int State() const { return open_ ? adStateOpen : adStateClosed; }

  // These raise adErrObjectClosed on a closed recordset. A move with an edit pending
  // writes it first, as ADO does, and raises the server's error when it is refused.
  bool EOF() const;
  bool BOF() const;
  long RecordCount() const;  // rows not deleted
  void MoveFirst();
  void MoveLast();
  void MoveNext();      // raises adErrNoCurrentRecord when already at EOF
  void MovePrevious();  // raises adErrNoCurrentRecord when already at BOF
  void Move(long rows);
  long AbsolutePosition() const;  // 1-based; -2 at BOF, -3 at EOF, as ADO's adPosBOF/adPosEOF

  ado::Fields& Fields();
  Field& Fields(int index) { return Fields().Item(index); }
  Field& Fields(const QString& name) { return Fields().Item(name); }
  Field& Fields(QLatin1StringView name) { return Fields().Item(name); }
  Field& operator()(int index) { return Fields(index); }
  Field& operator()(const QString& name) { return Fields(name); }
  Field& operator()(QLatin1StringView name) { return Fields(name); }

  // The current row's values by field as held (the pending edit's while one is), without a
  // copy: valid until the recordset moves, edits or closes. Raises adErrNoCurrentRecord at
  // BOF/EOF.
  const std::vector<QVariant>& heldRow() const;

  // The remaining rows from the current one, by field then row (VB's GetRows array);
  // leaves the recordset at EOF.
  std::vector<std::vector<QVariant>> GetRows();

  // Editing. Each raises adErrNotUpdatable on a read-only or multi-table recordset.
  void AddNew();
  // Writes the pending row. False when the server refused it: the error is in the
  // connection's Errors and the edit stays pending (CancelUpdate drops it).
  bool Update();
  void CancelUpdate();
  bool Delete();  // deletes the current row on the server; false with Errors on failure
  int EditMode() const { return editMode_; }
  bool updatable() const;

  // Another result set of the same batch, or nullptr when there is none.
  RecordsetPtr NextRecordset();

  ConnectionPtr ActiveConnection() const { return connection_; }
  QString Source() const { return sourceTail_.isEmpty() ? source_ : source_ + sourceTail_; }
  int CursorType() const { return cursorType_; }
  int LockType() const { return lockType_; }
  int CursorLocation() const { return cursorLocation_; }
  void setCursorLocation(int location) { cursorLocation_ = location; }

  // Used by Connection: takes the results of an executed batch.
  void attach(const ConnectionPtr& connection, const QString& source,
              std::vector<EngineResult> results, int cursorType, int lockType);
  // Used by read-aheads: rows (each as long as the layout's columns) over a layout that
  // other recordsets of the same read share.
  void attach(const ConnectionPtr& connection, const QString& source, FieldLayoutPtr layout,
              std::vector<std::vector<QVariant>> rows, int cursorType, int lockType);
  // Used by read-aheads: the rows of block at picks (each as long as the layout's columns
  // or copied to that width), shared with other recordsets of the same read until this one
  // edits them. A pick past the block raises std::out_of_range. The source is source then
  // sourceTail, joined only when asked for.
  void attach(const ConnectionPtr& connection, const QString& source, FieldLayoutPtr layout,
              SharedRows block, std::vector<size_t> picks, int cursorType, int lockType,
              const QString& sourceTail = QString());
  // The layout the rows are read by; null when closed.
  const FieldLayoutPtr& layout() const { return fields_.layout_; }
  // Used by read-aheads: the remaining rows from the current one, by row, moved out instead
  // of copied as GetRows does; leaves the recordset at EOF.
  std::vector<std::vector<QVariant>> takeRows();

 private:
  friend class Field;
  void requireOpen() const;
  void requireCurrent() const;
  void requireUpdatable() const;
  // closes, then takes the source and kinds of a new result
  void reset(const ConnectionPtr& connection, const QString& source, const QString& sourceTail,
             int cursorType, int lockType);
  void open(FieldLayoutPtr layout, std::vector<std::vector<QVariant>> rows);
  void begin(FieldLayoutPtr layout, size_t rows);
  size_t rowCount() const { return block_ ? picks_.size() : rows_.size(); }
  const std::vector<QVariant>& row(size_t i) const {
    return block_ ? (*block_)[picks_[i]] : rows_[i];
  }
  void ownRows();     // copies shared rows before they change
  void finishEdit();  // a move with a pending edit writes it first, as ADO does
  void beginEdit();
  long nextLive(long from, int step) const;
  QString whereForRow(const std::vector<QVariant>& values, bool* keyed) const;
  bool changeCurrentRow(const QString& head);  // UPDATE or DELETE of the current row
  const QVariant& valueAt(int field) const;
  QVariant originalAt(int field) const;
  void setValueAt(int field, const QVariant& value);

  bool open_ = false;
  ConnectionPtr connection_;
  QString source_;
  QString sourceTail_;
  QString table_;  // the one table the rows come from, empty when not updatable
  int cursorType_ = adOpenForwardOnly;
  int lockType_ = adLockReadOnly;
  int cursorLocation_ = adUseClient;
  ado::Fields fields_;
  std::vector<std::vector<QVariant>> rows_;  // unused while block_ holds the rows
  SharedRows block_;
  std::vector<size_t> picks_;  // the rows of block_, in order
  std::vector<bool> deleted_;  // per row: deleted on the server
  long live_ = 0;              // rows not deleted
  long pos_ = 0;               // index in rows_; -1 is BOF, rows_.size() is EOF
  int editMode_ = adEditNone;
  long editReturnPos_ = 0;  // where CancelUpdate of an AddNew goes back to
  std::vector<QVariant> editValues_;
  std::vector<bool> editTouched_;
  std::vector<EngineResult> pending_;  // later result sets of the batch
};

}  // namespace ado
