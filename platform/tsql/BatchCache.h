#pragma once
// Translations kept per connection: a batch, or each statement of a long batch, that differs
// from one seen before only in its literals reuses that translation (its template). Each
// statement made from a template remembers where it came from, so that it can run as one
// prepared statement with its literals bound.

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/tsql/Template.h"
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
  void clear() {
    templates_.clear();
    lastKey_.clear();
    last_.reset();
    clearMemo();
  }

  // The statements of a batch. The origins stay valid until the next call.
  std::optional<TranslationError> translate(const QString& batch, std::vector<Statement>& out);
  const Origin* originOf(const Statement& st) const;

 private:
  struct Template {
    std::vector<Statement> statements;
    BatchTemplate info;
    std::vector<detail::StatementLayout> layout;  // where the markers of its statements are
  };
  using TemplatePtr = std::shared_ptr<const Template>;
  // The template of a text scanned as scan, or nullptr when it must be translated plainly.
  TemplatePtr templateFor(QStringView text, const QString& key);
  // A short text run again word for word: its statements as made the last time, without
  // reading it for its literals again.
  struct Memo {
    std::vector<Statement> statements;
    TemplatePtr templ;
    LiteralScan scan;
  };
  bool fromMemo(const QString& batch, std::vector<Statement>& out);
  void memorize(const QString& batch, const TemplatePtr& tp, const LiteralScan& scan,
                const std::vector<Statement>& made);
  void clearMemo() {
    memo_.clear();
    seen_.clear();
    memoSize_ = 0;
  }
  bool fromPieces(const QString& batch, std::vector<Statement>& out);
  void remember(const Statement& made, const Statement& templ, const QString* text,
                const LiteralScan* scan);
  void remember(const std::vector<Statement>& made, const std::vector<Statement>& templ,
                const QString* text, const LiteralScan* scan);

  static constexpr int kMaxTemplates = 512;
  static constexpr int kLongestTemplate = 16000;
  static constexpr qsizetype kLongestMemo = 4000;
  static constexpr qsizetype kMemoBudget = qsizetype(1) << 18;  // characters of text kept
  static constexpr qsizetype kMaxSeen = 4096;

  SchemaLookup lookup_;
  QHash<QString, TemplatePtr> templates_;  // by the text without its literals
  QString lastKey_;                        // the key templateFor found or made last
  TemplatePtr last_;
  // What the last batch's statements came from (kept alive while they run).
  std::vector<TemplatePtr> used_;
  std::vector<StatementText> pieces_;
  std::vector<LiteralScan> scans_;  // the whole batch's, or each piece's literals
  std::unordered_map<const Statement*, Origin> origins_;
  // Only a text met twice is kept: most texts differ in their literals every time.
  QHash<QString, std::shared_ptr<const Memo>> memo_;
  QSet<size_t> seen_;  // hashes of the texts met once
  qsizetype memoSize_ = 0;
  std::shared_ptr<const Memo> current_;  // the last batch's, whose scan its origins name
};

}  // namespace tsql
