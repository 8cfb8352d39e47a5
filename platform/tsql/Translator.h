#pragma once
// Translation of T-SQL batches into statements the embedded engine runs. The batch is cut into
// statements as SQL Server parses it (line breaks, ";" and keywords), each statement is read
// into a tree of tokens, parentheses and CASE blocks, and rewritten where the dialects differ.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/tsql/DeclaredType.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/Tokenizer.h"

namespace tsql {

struct ColumnInfo {
  QString name;
  QString declType;
  ColumnKind kind = ColumnKind::Unknown;
  bool rowidAlias = false;  // INTEGER PRIMARY KEY: the identity column
};
using TableInfo = std::vector<ColumnInfo>;

// Declared columns of a table or view; nullptr when there is no such table.
using SchemaLookup = std::function<const TableInfo*(const QString& table)>;

struct Statement {
  enum class Kind { Sql, Begin, Commit, Rollback, If, Block, Nothing };
  Kind kind = Kind::Sql;
  QString source;                       // the T-SQL text of the statement
  std::vector<Token> tokens;            // its tokens (to translate again after DDL)
  QString sql;                          // SQLite text; for If the query of the condition
  std::vector<ColumnKind> columnKinds;  // result columns' kinds where known (empty: unknown)
  bool changesRows = false;             // INSERT, UPDATE, DELETE
  bool ddl = false;                     // CREATE, ALTER, DROP
  QString insertTable;                  // table an INSERT adds to
  bool insertsIdentity = false;         // that table has an identity column (@@IDENTITY moves)
  std::vector<Statement> body;          // If: the statement run when true; Block: its statements
  std::vector<Statement> elseBody;      // If: the ELSE statement
};

struct TranslationError {
  QString message;
  QString statement;
};

struct Translation {
  std::vector<Statement> statements;
  std::optional<TranslationError> error;
};

// With a template, the translation writes each literal as a marker that names its slot
// (Token::slot): the texts can then serve every batch with the same LiteralScan key.
struct BatchTemplate {
  bool cacheable = true;           // false when the batch changes the schema
  std::vector<QString> dateWhere;  // per slot: where a date literal meets a date, else empty
};

// Cuts and translates a whole batch. On error nothing of it should run.
Translation translateBatch(const QString& batch, const SchemaLookup& schema,
                           BatchTemplate* tmpl = nullptr);

// A statement of a batch as written: cut as translateBatch cuts it (IF ... ELSE and
// BEGIN ... END whole), not translated.
struct StatementText {
  int pos = 0;       // offset of its first character in the batch
  int end = 0;       // offset just after its last
  QStringView text;  // the batch's characters from pos to end
};

// Cuts a batch into its statements without translating them, so that each can be translated
// (and its template kept) on its own: translating every text in turn gives the statements
// translateBatch gives for the whole batch. On a lexical, bracket or statement-level error
// it gives the error and no texts; translateBatch then gives the error to report.
// The batch is read window tokens at a time (more for a statement that needs them): the cut
// is the same for any window.
std::optional<TranslationError> cutBatch(const QString& batch, std::vector<StatementText>& out,
                                         size_t window = 4096);

// Puts the literals of batch (scanned as scan) into a template's texts.
std::optional<TranslationError> instantiate(const std::vector<Statement>& templ,
                                            const BatchTemplate& info, const QString& batch,
                                            const LiteralScan& scan, std::vector<Statement>& out);

// True when the text holds the characters the markers use (it then bypasses templates).
bool holdsMarkers(const QString& text);

// Translates one simple statement again (its kind stays), e.g. once a table it names exists.
std::optional<TranslationError> retranslate(Statement& statement, const SchemaLookup& schema);

}  // namespace tsql
