#include "platform/ado/FoldedSearch.h"

#include <QChar>

#include <algorithm>
#include <bit>

namespace ado {

namespace {

// A UTF-16 unit folded as Qt folds it when the result is ASCII, else 128: the words are ASCII,
// so nothing else can match them. A few other units fold to ASCII (the Kelvin sign, the long
// s), so those ask Qt; ASCII folds here.
inline std::uint8_t fold(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return std::uint8_t(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
  const char16_t f = QChar::isSurrogate(u) ? u : QChar::toCaseFolded(u);
  return f < 0x80 ? std::uint8_t(f) : std::uint8_t(0x80);
}

}  // namespace

FoldedSearch::FoldedSearch(const QStringList& words) {
  shortest_ = words.isEmpty() ? 0 : words.front().size();
  usable_ = words.size() <= 32;
  for (const QString& w : words) {
    usable_ = usable_ && !w.isEmpty();
    for (QChar c : w) usable_ = usable_ && c.unicode() < 0x80;
    QByteArray f;
    for (QChar c : w) f += char(fold(c));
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
  for (qsizetype i = 0; i < w.size(); ++i)
    if (fold(text[at + i]) != std::uint8_t(w[i])) return false;
  return true;
}

std::uint32_t FoldedSearch::scan(QStringView text, bool firstOnly) const {
  if (!usable_ || words_.isEmpty()) return 0;
  std::uint32_t got = 0;
  for (qsizetype at = 0; at + shortest_ <= text.size();) {
    const std::uint8_t last = fold(text[at + shortest_ - 1]);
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
