#pragma once
// An engine that answers as a test scripts it: for a server the tests cannot have.

#include "platform/ado/Engine.h"

#include <QStringList>

#include <functional>

class FakeEngine : public ado::Engine {
 public:
  struct Script {
    bool up = true;  // false: the server does not answer
    int drops = 0;   // statements still to fail as if the line dropped, the server up
    int opens = 0;   // opens tried
    QStringList sent;
    std::function<ado::EngineOutcome(const QString&)> answer;
  };
  explicit FakeEngine(Script* script) : script_(script) {}

  static ado::EngineError lost() {
    return ado::EngineError{
        ado::adProviderError,
        QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error."), 11,
        QStringLiteral("08S01"), QStringLiteral("Microsoft OLE DB Provider for SQL Server")};
  }

  QString name() const override { return QStringLiteral("ODBC"); }
  bool open(const QString&, int, std::vector<ado::EngineError>& errors) override {
    ++script_->opens;
    if (!script_->up) errors.push_back(lost());
    return open_ = script_->up;
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  ado::EngineOutcome execute(const QString& text, int) override {
    script_->sent << text;
    if (!script_->up || script_->drops > 0) {
      if (script_->drops > 0) --script_->drops;
      open_ = false;
      ado::EngineOutcome out;
      out.errors.push_back(lost());
      return out;
    }
    return script_->answer ? script_->answer(text) : ado::EngineOutcome();
  }
  ado::EngineResult tables(const QString&, std::vector<ado::EngineError>&) override { return {}; }
  ado::EngineResult columns(const QString&, std::vector<ado::EngineError>&) override { return {}; }
  QString defaultDatabase() const override { return QStringLiteral("demo"); }
  bool setDefaultDatabase(const QString&, std::vector<ado::EngineError>&) override { return true; }
  int tranCount() const override { return 0; }

 private:
  Script* script_;
  bool open_ = false;
};

// A result of one row; columns are named and typed adVarChar.
inline ado::EngineResult oneRow(const QStringList& names, const std::vector<QVariant>& values) {
  ado::EngineResult r;
  for (const QString& n : names) {
    ado::EngineColumn c;
    c.name = n;
    r.columns.push_back(c);
  }
  r.rows.push_back(values);
  return r;
}
