#pragma once
// The embedded engine: a SQLite file run through the T-SQL session, with SQLite's
// failures reported as SQL Server reports them.

#include "platform/ado/Engine.h"
#include "platform/ado/SqliteTypes.h"
#include "platform/tsql/Session.h"

#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;

namespace tsql {
class Session;
struct ResultSet;
}  // namespace tsql

namespace ado {

class SqliteEngine : public Engine, private tsql::ValueForms {
 public:
  SqliteEngine();
  ~SqliteEngine() override;

  QString name() const override { return QStringLiteral("SQLite"); }
  bool open(const QString& connectionString, int timeoutSeconds,
            std::vector<EngineError>& errors) override;
  void close() override;
  bool isOpen() const override { return db_ != nullptr; }
  EngineOutcome execute(const QString& text, int commandTimeoutSeconds) override;
  bool executeMarked(const QString& text, const std::vector<tsql::MarkerValue>& values,
                     int commandTimeoutSeconds, EngineOutcome& out) override;
  EngineResult tables(const QString& name, std::vector<EngineError>& errors) override;
  EngineResult columns(const QString& table, std::vector<EngineError>& errors) override;
  QString defaultDatabase() const override { return database_; }
  bool setDefaultDatabase(const QString& name, std::vector<EngineError>& errors) override;
  int tranCount() const override;
  // Read uncommitted is PRAGMA read_uncommitted, which SQLite honours only between
  // connections sharing a cache: the files opened here share none, so the level is kept and
  // nothing is set (the pragma would also throw away every statement prepared so far).
  void setIsolationLevel(long) override {}

  // The file a database name stands for: a path as it is (when it holds "/" or ends in
  // ".db"), else datos/<name>.db in the program folder.
  static QString databasePath(const QString& name);
  QString filePath() const { return path_; }

 private:
  bool openFile(const QString& name, std::vector<EngineError>& errors);
  // A result set of the session as ADO gives it; takes the rows.
  EngineResult result(tsql::ResultSet& rs);
  EngineOutcome outcome(tsql::BatchOutcome& batch);
  EngineColumn column(const tsql::ResultSet& rs, size_t i);
  // The columns of a result as column() makes them, the declared ones made once for each
  // shape of the session's (an expression's type is read from its values every time).
  const std::vector<EngineColumn>& declaredColumns(const tsql::ResultSet& rs);
  // Declared columns get their values in the provider's types as the session reads them.
  void decide(const std::vector<tsql::Column>& columns,
              std::vector<tsql::ValueForm>& forms) override;
  const sqlite::TypeInfo& declaredType(const QString& decl);

  sqlite3* db_ = nullptr;
  std::unique_ptr<tsql::Session> session_;
  QString database_;
  QString path_;
  QHash<QString, sqlite::TypeInfo> declaredTypes_;  // by the declared text, read once
  QHash<quint64, std::vector<EngineColumn>> byShape_;
  std::vector<EngineColumn> unshaped_;
  static constexpr int kMaxShapes = 512;
  int openTimeout_ = 15;  // seconds a new connection waits for another station's lock
};

}  // namespace ado
