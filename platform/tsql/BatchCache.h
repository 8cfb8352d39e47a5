#pragma once
// Translations kept per connection: a batch, or each statement of a long batch, that differs
// from one seen before only in its literals reuses that translation (its template). Each
// statement made from a template remembers where it came from, so that it can run as one
// prepared statement with its literals bound.

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/tsql/Tokenizer.h"
#include "platform/tsql/Translator.h"

namespace tsql {

// A statement made from a template: the template's statement and the literals that fill it.
struct Origin {
  const Statement* templ = nullptr;
  const QString* text = nullptr;  // the batch the literals are read from
  const LiteralScan* scan = nullptr;
};

class BatchCache {
 public:
  explicit BatchCache(SchemaLookup lookup) : lookup_(std::move(lookup)) {}

  // Translations depend on the schema: forget them when it changes.
  void clear() { templates_.clear(); }

  // The statements of a batch. The origins stay valid until the next call.
  std::optional<TranslationError> translate(const QString& batch, std::vector<Statement>& out);
  const Origin* originOf(const Statement& st) const;

 private:
  struct Template {
    std::vector<Statement> statements;
    BatchTemplate info;
  };
  using TemplatePtr = std::shared_ptr<const Template>;
  // The template of a text scanned as scan, or nullptr when it must be translated plainly.
  TemplatePtr templateFor(QStringView text, const QString& key);
  bool fromPieces(const QString& batch, std::vector<Statement>& out);
  void remember(const Statement& made, const Statement& templ, const QString* text,
                const LiteralScan* scan);
  void remember(const std::vector<Statement>& made, const std::vector<Statement>& templ,
                const QString* text, const LiteralScan* scan);

  static constexpr int kMaxTemplates = 512;
  static constexpr int kLongestTemplate = 16000;

  SchemaLookup lookup_;
  QHash<QString, TemplatePtr> templates_;  // by the text without its literals
  // What the last batch's statements came from (kept alive while they run).
  std::vector<TemplatePtr> used_;
  std::vector<StatementText> pieces_;
  std::vector<LiteralScan> scans_;  // the whole batch's, or each piece's literals
  std::unordered_map<const Statement*, Origin> origins_;
};

}  // namespace tsql
