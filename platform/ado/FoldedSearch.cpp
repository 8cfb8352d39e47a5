#include "platform/ado/FoldedSearch.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <vector>

namespace ado {

namespace {

// Every UTF-16 unit folded as Qt folds it, kept only where the result is ASCII (128
// otherwise): the words are ASCII, so nothing else can match them.
const std::vector<std::uint8_t>& foldTable() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(0x10000);
    for (unsigned c = 0; c < 0x10000; ++c) {
      const char16_t f = QChar::isSurrogate(c) ? char16_t(c) : QChar::toCaseFolded(char16_t(c));
      t[c] = f < 0x80 ? std::uint8_t(f) : std::uint8_t(0x80);
    }
    return t;
  }();
  return table;
}

inline std::uint8_t fold(const std::uint8_t* t, QChar c) { return t[c.unicode()]; }

}  // namespace

FoldedSearch::FoldedSearch(const QStringList& words) : fold_(foldTable().data()) {
  const std::uint8_t* t = fold_;
  shortest_ = words.isEmpty() ? 0 : words.front().size();
  usable_ = words.size() <= 32;
  for (const QString& w : words) {
    usable_ = usable_ && !w.isEmpty();
    for (QChar c : w) usable_ = usable_ && c.unicode() < 0x80;
    QByteArray f;
    for (QChar c : w) f += char(fold(t, c));
    words_ += f;
    shortest_ = std::min(shortest_, w.size());
  }
  all_ = words_.size() >= 32 ? ~0u : (1u << words_.size()) - 1;
  // Horspool over the words' first `shortest_` characters: how far the window may move
  // when its last character is c.
  shift_.fill(std::uint8_t(std::min<qsizetype>(shortest_, 255)));
  for (qsizetype w = 0; w < words_.size() && usable_; ++w)
    endsWith_[std::uint8_t(words_[w][shortest_ - 1])] |= 1u << w;
  for (const QByteArray& w : words_)
    for (qsizetype i = 0; i + 1 < shortest_; ++i) {
      std::uint8_t& s = shift_[std::uint8_t(w[i])];
      s = std::uint8_t(std::min<qsizetype>(s, shortest_ - 1 - i));
    }
}

bool FoldedSearch::matchesAt(QStringView text, qsizetype at, qsizetype word) const {
  const QByteArray& w = words_[word];
  if (at + w.size() > text.size()) return false;
  const std::uint8_t* t = fold_;
  for (qsizetype i = 0; i < w.size(); ++i)
    if (fold(t, text[at + i]) != std::uint8_t(w[i])) return false;
  return true;
}

std::uint32_t FoldedSearch::scan(QStringView text, bool firstOnly) const {
  if (!usable_ || words_.isEmpty()) return 0;
  const std::uint8_t* t = fold_;
  std::uint32_t got = 0;
  for (qsizetype at = 0; at + shortest_ <= text.size();) {
    const std::uint8_t last = fold(t, text[at + shortest_ - 1]);
    // Only a word whose window ends in this character can start here.
    for (std::uint32_t maybe = endsWith_[last] & ~got; maybe; maybe &= maybe - 1) {
      const int w = std::countr_zero(maybe);
      if (!matchesAt(text, at, w)) continue;
      got |= 1u << w;
      if (firstOnly || got == all_) return got;
    }
    at += shift_[last];
  }
  return got;
}

std::uint32_t FoldedSearch::found(QStringView text) const { return scan(text, false); }

}  // namespace ado
