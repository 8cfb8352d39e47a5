#pragma once
// A file the session is about to open, opened on a thread of its own while the program builds
// its window: the connection, its journal choice, its schema check and the parse of its schema
// are done when the engine asks for that file. Opened exactly as the engine opens it
// (openSqliteFile), so the engine's answers are the same whichever thread did the work.

#include "platform/tsql/Session.h"

#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

namespace ado::sqlite {

struct OpenedFile {
  sqlite3* db = nullptr;  // also set when the open failed (for its message); closed by the taker
  int rc = 0;             // SQLite's answer to the open and its pragmas
  QString refusal;  // why the file must not be used (damaged, foreign, newer, journal, upgrade)
  bool keepLog = false;  // a failed open whose close must leave the WAL log as it found it
  std::unique_ptr<tsql::Session> session;  // the T-SQL session over db, when the open succeeded
};

// The engine's open of one file: the connection (waiting up to timeoutSeconds for another
// station's lock: 0 without end, below 0 not at all), foreign keys, the header, the schema's
// version, the journal and the upgrade.
OpenedFile openSqliteFile(const QString& path, int timeoutSeconds);

// Closes what an open left: the session, then the connection; after a failed open, without
// the checkpoint that would delete a log another station still writes.
void closeOpened(OpenedFile& f);

// Starts opening the file at path on a thread of its own. It waits for no other station: a
// file busy at that moment, or any other failure, is left to the engine's own open. Nothing
// happens when another file is already being opened ahead or the path is no file.
// reads: SELECTs the session's start will run (any literals), run once the file is open so
// that their translations, their plans and the views' columns are ready for the taker (who
// waits for them as for the open); what they answer is not kept, and a text that is no read
// (ado::IsRead) is not run.
void openAhead(const QString& path, const QStringList& reads = {});

// The file opened ahead when it is the one at path and opened well (waiting for the thread
// when it is still at work); the caller owns what it gets and sets its own wait. Empty (db
// null) otherwise.
OpenedFile takeOpenedAhead(const QString& path);

// Whether a file is being opened ahead, or waits opened for its taker.
bool openingAhead();

// Closes a file opened ahead that nobody took (an end of the run before the connection).
void releaseOpenedAhead();

}  // namespace ado::sqlite
