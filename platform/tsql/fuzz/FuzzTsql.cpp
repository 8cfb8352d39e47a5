// libFuzzer target: any text through the tokenizer and the translator must give tokens or a
// clear error, never a crash, a hang or a read out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sqlite3.h>

#include <QString>

#include "platform/tsql/Markers.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/Splitter.h"
#include "platform/tsql/Tokenizer.h"
#include "platform/tsql/Translator.h"

namespace {

const tsql::TableInfo& table() {
  static const tsql::TableInfo t = {{"CODIGO", "VARCHAR(25)", tsql::ColumnKind::Text, false},
                                    {"FECHA", "DATETIME", tsql::ColumnKind::DateTime, false},
                                    {"IMPORTE", "NUMERIC(18,4)", tsql::ColumnKind::Numeric, false},
                                    {"ID", "INTEGER", tsql::ColumnKind::Integer, true}};
  return t;
}

bool same(const std::vector<tsql::Statement>& a, const std::vector<tsql::Statement>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].sql != b[i].sql || a[i].source != b[i].source || !same(a[i].body, b[i].body) ||
        !same(a[i].elseBody, b[i].elseBody))
      return false;
  return true;
}

// A cut read a few tokens at a time is the cut of all the tokens at once, errors included.
void checkCutByWindows(const QString& text) {
  std::vector<tsql::StatementText> all, some;
  const auto allError = tsql::cutBatch(text, all, size_t(-1));
  for (size_t window : {1, 2, 7}) {
    const auto someError = tsql::cutBatch(text, some, window);
    if (bool(allError) != bool(someError)) std::abort();
    if (allError && (allError->message != someError->message ||
                     allError->statement != someError->statement || !some.empty()))
      std::abort();
    if (all.size() != some.size()) std::abort();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].pos != some[i].pos || all[i].end != some[i].end || all[i].text != some[i].text)
        std::abort();
  }
}

// The scans a cut gives with its texts are the literal scans of those texts, literals placed
// in the batch; a text that has no scan fails the cut.
void checkCutScans(const QString& text, const std::vector<tsql::StatementText>& texts) {
  std::vector<tsql::StatementText> same;
  std::vector<tsql::LiteralScan> scans;
  const bool cut = !tsql::cutBatch(text, same, scans);
  bool scannable = true;
  for (size_t i = 0; i < texts.size(); ++i) {
    tsql::LiteralScan own;
    scannable = scannable && tsql::scanLiterals(texts[i].text, own);
    if (!cut || !scannable) continue;
    if (same[i].pos != texts[i].pos || same[i].end != texts[i].end || own.key != scans[i].key ||
        own.literals.size() != scans[i].literals.size())
      std::abort();
    for (size_t k = 0; k < own.literals.size(); ++k) {
      const tsql::LiteralSlot &a = own.literals[k], &b = scans[i].literals[k];
      if (a.pos + texts[i].pos != b.pos || a.end + texts[i].pos != b.end || a.string != b.string ||
          a.national != b.national)
        std::abort();
    }
  }
  if (cut != scannable || (cut && same.size() != texts.size())) std::abort();
}

// Statements cut from the batch and translated one by one give the whole batch's statements,
// and a batch that cannot be cut cannot be translated either.
void checkCutStatements(const QString& text, const tsql::SchemaLookup& lookup,
                        const tsql::Translation& whole) {
  checkCutByWindows(text);
  std::vector<tsql::StatementText> texts;
  if (tsql::cutBatch(text, texts)) {
    if (!whole.error) std::abort();
    return;
  }
  checkCutScans(text, texts);
  std::vector<tsql::Statement> pieces;
  bool failed = false;
  for (const tsql::StatementText& piece : texts) {
    if (text.mid(piece.pos, piece.end - piece.pos) != piece.text) std::abort();
    tsql::Translation one = tsql::translateBatch(piece.text.toString(), lookup);
    failed = failed || one.error.has_value();
    for (tsql::Statement& st : one.statements) pieces.push_back(std::move(st));
  }
  if (failed != whole.error.has_value()) std::abort();
  if (!failed && !same(pieces, whole.statements)) std::abort();
}

// A small database with a step budget that keeps runaway joins short.
sqlite3* openDatabase(int* steps) {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
  sqlite3_progress_handler(
      db, 100, [](void* n) { return ++*static_cast<int*>(n) > 2000 ? 1 : 0; }, steps);
  return db;
}

// Its table, once the session has registered the collation.
void fillDatabase(sqlite3* db, tsql::Session& session) {
  sqlite3_exec(db,
               "CREATE TABLE T (CODIGO VARCHAR(25) COLLATE TSQL, FECHA DATETIME, "
               "IMPORTE NUMERIC(18,4), ID INTEGER PRIMARY KEY AUTOINCREMENT);"
               "INSERT INTO T (CODIGO, FECHA, IMPORTE) VALUES ('   1', '2024-12-25 00:00:00.000', "
               "10), ('abc', NULL, 2.5), ('Ñandú', '2025-01-01 10:00:00.000', NULL);",
               nullptr, nullptr, nullptr);
  session.schemaChanged();
}

// Runs the text twice (the second time through the template) on a small database.
void runOnDatabase(const QString& text) {
  int steps = 0;
  sqlite3* db = openDatabase(&steps);
  {
    tsql::Session session(db);
    fillDatabase(db, session);
    session.run(text);
    steps = 0;
    session.run(text);
  }
  sqlite3_close(db);
}

// The text with its literals as "?" markers and the literals as their values: run with the
// values bound, twice, it does what the text does.
void runMarkedOnDatabase(const QString& text, const tsql::LiteralScan& scan) {
  if (!tsql::markerPositions(text).empty()) return;
  QString marked;
  std::vector<tsql::MarkerValue> values;
  qsizetype from = 0;
  for (const tsql::LiteralSlot& l : scan.literals) {
    marked += QStringView(text).mid(from, l.pos - from);
    marked += u'?';
    values.push_back(tsql::MarkerValue::fromLiteral(text.mid(l.pos, l.end - l.pos)));
    from = l.end;
  }
  marked += QStringView(text).mid(from);
  if (tsql::writeMarkers(marked, tsql::markerPositions(marked), values) != text) return;
  auto shape = [](const tsql::BatchOutcome& o) {
    QString s = QString::number(o.recordsAffected);
    for (const tsql::ResultSet& rs : o.results)
      s += QStringLiteral(" %1x%2").arg(rs.rows.size()).arg(rs.columns.size());
    if (o.failure) s += QStringLiteral(" failed ") + o.failure->message;
    return s;
  };
  QString expected[2], got[2];
  for (int marking = 0; marking < 2; ++marking) {
    int steps = 0;
    sqlite3* db = openDatabase(&steps);
    {
      tsql::Session session(db);
      fillDatabase(db, session);
      for (int pass = 0; pass < 2; ++pass) {
        steps = 0;
        if (marking)
          got[pass] = shape(*session.runMarked(marked, values));
        else
          expected[pass] = shape(session.run(text));
      }
    }
    sqlite3_close(db);
  }
  // A run stopped by the step budget may stop elsewhere; only whole runs are compared.
  for (int pass = 0; pass < 2; ++pass)
    if (!expected[pass].contains(QLatin1String("interrupt")) &&
        !got[pass].contains(QLatin1String("interrupt")) && expected[pass] != got[pass])
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  std::vector<tsql::Token> tokens;
  const bool tokenized = !tsql::tokenize(text, tokens);
  const tsql::SchemaLookup lookup = [](const QString& name) -> const tsql::TableInfo* {
    return name.size() % 2 ? &table() : nullptr;
  };
  tsql::Translation t = tsql::translateBatch(text, lookup);
  checkCutStatements(text, lookup, t);
  for (tsql::Statement& st : t.statements) tsql::retranslate(st, lookup);

  // The literal scan sees the literals the tokenizer numbers, and a template filled with the
  // batch's own literals gives the plain translation.
  tsql::LiteralScan scan;
  const bool scanned = tsql::scanLiterals(text, scan);
  bool control = false;
  for (QChar c : text) control = control || (c.unicode() >= 1 && c.unicode() <= 3);
  if (scanned != (tokenized && !control)) std::abort();
  if (!scanned || tsql::holdsMarkers(text)) return 0;
  size_t numbered = 0;
  for (const tsql::Token& tok : tokens) {
    if (tok.slot < 0) continue;
    if (numbered >= scan.literals.size()) std::abort();
    const tsql::LiteralSlot& l = scan.literals[numbered];
    if (size_t(tok.slot) != numbered || l.pos != tok.pos || l.end != tok.end ||
        l.string != (tok.kind == tsql::TokenKind::String) || l.national != tok.national)
      std::abort();
    ++numbered;
  }
  if (numbered != scan.literals.size()) std::abort();
  tsql::BatchTemplate info;
  const tsql::Translation templ = tsql::translateBatch(text, lookup, &info);
  const tsql::Translation plain = tsql::translateBatch(text, lookup);
  if (bool(templ.error) != bool(plain.error)) std::abort();
  if (plain.error) return 0;
  std::vector<tsql::Statement> filled;
  if (tsql::instantiate(templ.statements, info, text, scan, filled)) std::abort();
  if (!same(filled, plain.statements)) std::abort();
  runOnDatabase(text);
  runMarkedOnDatabase(text, scan);
  return 0;
}
