#include "platform/tsql/BatchCache.h"

#include "platform/tsql/Splitter.h"

namespace tsql {

BatchCache::TemplatePtr BatchCache::templateFor(QStringView text, const QString& key) {
  if (key.size() > kLongestTemplate) return nullptr;
  // The parts of a long save mostly have the key of the part before: compared, not hashed.
  if (last_ && lastKey_ == key) return last_;
  auto it = templates_.constFind(key);
  if (it != templates_.cend()) {
    lastKey_ = it.key(), last_ = *it;
    return *it;
  }
  auto tp = std::make_shared<Template>();
  Translation t = translateBatch(text.toString(), lookup_, &tp->info);
  // An error is told with its literals; a batch with DDL is translated again once the DDL
  // has run, so it keeps its real tokens and texts.
  if (t.error || !tp->info.cacheable) return nullptr;
  tp->statements = std::move(t.statements);
  tp->layout = detail::layoutOf(tp->statements);
  if (templates_.size() >= kMaxTemplates) templates_.clear();
  templates_.insert(key, tp);
  lastKey_ = key, last_ = tp;
  return tp;
}

std::optional<TranslationError> BatchCache::translate(const QString& batch,
                                                      std::vector<Statement>& out) {
  origins_.clear();
  used_.clear();
  current_.reset();
  out.clear();
  if (fromMemo(batch, out)) return std::nullopt;
  auto plain = [&] {
    origins_.clear();
    used_.clear();
    Translation t = translateBatch(batch, lookup_);
    out = std::move(t.statements);
    return t.error;
  };
  if (scans_.empty()) scans_.emplace_back();
  LiteralScan& whole = scans_.front();
  // A NUL is refused by the translation itself, with the column it was meant for; a text
  // with markers or the key's characters (\x01..\x03) has no template. All are looked for
  // in one pass.
  if (holdsAnyOf(batch, 0, 3, detail::kMark, detail::kAsSource) ||
      !scanLiteralsOfPlainText(batch, whole, kLongestTemplate))
    return plain();
  // A long batch (a whole voucher) rarely repeats, but its statements do.
  if (whole.key.size() > kLongestTemplate) return fromPieces(batch, out) ? std::nullopt : plain();
  const TemplatePtr tp = templateFor(batch, whole.key);
  if (!tp || detail::instantiate(tp->statements, tp->layout, tp->info, batch, whole, out))
    return plain();
  used_.push_back(tp);
  remember(out, tp->statements, &batch, &whole);
  memorize(batch, tp, whole, out);
  return std::nullopt;
}

bool BatchCache::fromMemo(const QString& batch, std::vector<Statement>& out) {
  if (batch.size() > kLongestMemo || memo_.isEmpty()) return false;
  const auto it = memo_.constFind(batch);
  if (it == memo_.cend()) return false;
  current_ = *it;
  out = current_->statements;
  used_.push_back(current_->templ);
  // The origins name the caller's text: it is the memo's word for word.
  remember(out, current_->templ->statements, &batch, &current_->scan);
  return true;
}

void BatchCache::memorize(const QString& batch, const TemplatePtr& tp, const LiteralScan& scan,
                          const std::vector<Statement>& made) {
  if (batch.size() > kLongestMemo) return;
  const size_t hash = qHash(batch);
  if (!seen_.contains(hash)) {
    if (seen_.size() >= kMaxSeen) seen_.clear();
    seen_.insert(hash);
    return;
  }
  if (memoSize_ + batch.size() > kMemoBudget) clearMemo();
  memoSize_ += batch.size();
  memo_.insert(batch, std::make_shared<const Memo>(Memo{made, tp, scan}));
}

bool BatchCache::fromPieces(const QString& batch, std::vector<Statement>& out) {
  // Each piece's literals and key come with the cut, at their places in the batch, so that its
  // statements read them from the batch itself.
  if (cutBatch(batch, pieces_, scans_)) return false;
  std::vector<size_t> firsts;  // where each piece's statements begin in out
  std::vector<Statement> made;
  for (size_t p = 0; p < pieces_.size(); ++p) {
    const LiteralScan& scan = scans_[p];
    const TemplatePtr tp = templateFor(pieces_[p].text, scan.key);
    if (!tp || detail::instantiate(tp->statements, tp->layout, tp->info, batch, scan, made))
      return false;
    used_.push_back(tp);
    firsts.push_back(out.size());
    for (Statement& st : made) out.push_back(std::move(st));
  }
  // Addresses are final only now that out no longer grows.
  for (size_t p = 0; p < pieces_.size(); ++p) {
    const std::vector<Statement>& templ = used_[p]->statements;
    for (size_t i = 0; i < templ.size(); ++i)
      remember(out[firsts[p] + i], templ[i], &batch, &scans_[p]);
  }
  return true;
}

void BatchCache::remember(const Statement& made, const Statement& templ, const QString* text,
                          const LiteralScan* scan) {
  origins_[&made] = Origin{&templ, text, scan};
  remember(made.body, templ.body, text, scan);
  remember(made.elseBody, templ.elseBody, text, scan);
}

void BatchCache::remember(const std::vector<Statement>& made, const std::vector<Statement>& templ,
                          const QString* text, const LiteralScan* scan) {
  for (size_t i = 0; i < made.size() && i < templ.size(); ++i)
    remember(made[i], templ[i], text, scan);
}

const Origin* BatchCache::originOf(const Statement& st) const {
  const auto it = origins_.find(&st);
  return it == origins_.end() ? nullptr : &it->second;
}

}  // namespace tsql
