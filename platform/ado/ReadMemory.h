#pragma once
// A pass over many lines (a save, a load, an import) reads the same master rows once per
// line. While a ReadMemory lives, a connection answers a query it has already run from what
// it got then, when the query is a plain SELECT from one of the tables named (no join, no
// subquery); a statement that may write and names one of the watched words drops everything
// remembered. The schema version is checked once for the pass (tsql::SchemaCheckHold).
// Memories nest: the outermost one decides and forgets at its end.

#include <QString>
#include <QStringList>

#include "platform/ado/Engine.h"
#include "platform/tsql/SchemaCache.h"

namespace ado {

// A SELECT that names none of the words a writing statement needs (INSERT, UPDATE, INTO,
// SET, EXEC, ...): it reads and changes nothing.
bool IsRead(const QString& text);

class ReadMemory {
 public:
  // tables: what may be remembered (V_MA_ARTICULOS); watched: a write naming any of these
  // words (ARTICULOS) may change them.
  ReadMemory(const QStringList& tables, const QStringList& watched);
  ~ReadMemory();
  ReadMemory(const ReadMemory&) = delete;
  ReadMemory& operator=(const ReadMemory&) = delete;

  // For Connection: what connection got for text before, nullptr when nothing is kept.
  static const EngineOutcome* Find(const void* connection, const QString& text);
  // A pass is remembering reads now.
  static bool Active();
  // For Connection: after it ran text (successfully or not).
  static void Ran(const void* connection, const QString& text, const EngineOutcome& outcome);
  // For Connection: it closes; what it read is no longer its own.
  static void Forget(const void* connection);
  // Changes when a pass begins and when a write names a watched word: what a pass read
  // ahead of its lines, or worked out from its reads, stands while this stays the same.
  static quint64 Generation();
  // Changes when a pass begins and with every statement of the pass that may write anything.
  static quint64 WriteGeneration();

  // While one lives, reads are not kept: a read-ahead of many keys at once, which no line
  // asks again, would only be copied.
  class NotKept {
   public:
    NotKept();
    ~NotKept();
    NotKept(const NotKept&) = delete;
    NotKept& operator=(const NotKept&) = delete;

   private:
    bool before_;
  };

 private:
  tsql::SchemaCheckHold schema_;
  bool outermost_;
};

}  // namespace ado
