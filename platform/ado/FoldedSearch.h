#pragma once
// Looks for a few ASCII words in a text at once, letters in any case, in one pass that skips
// ahead as far as the shortest word allows. A character matches a word's letter exactly when
// QString::contains(..., Qt::CaseInsensitive) would say so (the Kelvin sign matches "k", the
// long s matches "s"): a statement of 10,000 rows is read once instead of once per word.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>

namespace ado {

class FoldedSearch {
 public:
  // At most 32 words, none empty; a word with other than ASCII characters makes usable()
  // false and the caller searches as before.
  explicit FoldedSearch(const QStringList& words);
  bool usable() const { return usable_; }

  // Bit i set when word i occurs in text; stops early once every word was found.
  std::uint32_t found(QStringView text) const;
  // Whether any word occurs.
  bool any(QStringView text) const { return scan(text, true) != 0; }

 private:
  std::uint32_t scan(QStringView text, bool firstOnly) const;
  bool matchesAt(QStringView text, qsizetype at, qsizetype word) const;

  QList<QByteArray> words_;  // folded
  std::uint32_t all_ = 0;
  bool usable_ = true;
  qsizetype shortest_ = 0;
  std::array<std::uint8_t, 129> shift_{};      // by folded character; 128: any other character
  std::array<std::uint32_t, 129> endsWith_{};  // the words whose window ends in it
};

}  // namespace ado
