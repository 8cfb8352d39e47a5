#pragma once
// Statements written with "?" markers, kept per connection: the first run of a text with
// values of given kinds writes the literals in and translates it as any batch; when that
// made one statement from a template, later runs bind the values straight into its prepared
// statement, without writing, scanning or translating the text again.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

#include "platform/tsql/Markers.h"
#include "platform/tsql/StatementCache.h"
#include "platform/tsql/Tokenizer.h"
#include "platform/tsql/Translator.h"

struct sqlite3_stmt;

namespace tsql {

// How one text with markers runs for values of the same kinds.
struct MarkedPlan {
  // Where a parameter of the prepared statement takes its value from.
  struct Source {
    int marker = -1;      // the value of that marker; -1: the text's own literal
    char16_t how = 0;     // as the template puts the literal in
    bool string = false;  // the text's own literal: a quoted text
    QString written;      // the text's own literal as written (N and quotes taken off)
  };
  bool usable = false;  // false: the text is written with its literals and run as a batch
  sqlite3_stmt* stmt = nullptr;
  unsigned generation = 0;      // of the prepared statements stmt belongs to
  Statement statement;          // what the runner needs of it: kind, kinds, rows changed, identity
  std::vector<Source> sources;  // ?1, ?2 ... in order
};

class MarkedCache {
 public:
  struct Text {
    std::vector<qsizetype> positions;     // of its markers
    QHash<QByteArray, MarkedPlan> plans;  // by the kinds of its values (signature())
  };
  // The text's entry; its markers are found when it is new.
  Text& text(const QString& sql);
  void clear() {
    texts_.clear();
    plans_ = 0;
  }
  // Call when a plan is added: past the limit everything is forgotten.
  void added();

  // The kinds of the first count values: what decides the literals' tokens. Valid until the
  // next call.
  const QByteArray& signature(const std::vector<MarkerValue>& values, size_t count);

  // The sources of the prepared parameters, or false when a marker's literal does not reach
  // the statement as exactly one parameter's literal.
  static bool mapSources(const std::vector<StatementCache::Param>& params, const LiteralScan& scan,
                         const QString& written, const std::vector<MarkerValue>& values,
                         const std::vector<Range>& ranges, std::vector<MarkedPlan::Source>& out);

 private:
  static constexpr int kMaxPlans = 1024;
  QHash<QString, Text> texts_;
  int plans_ = 0;
  QByteArray signature_;  // its buffer serves every run
};

}  // namespace tsql
