#pragma once
// Looks for a few ASCII words in a text, letters in any case. A character matches a word's
// letter exactly when QString::contains(..., Qt::CaseInsensitive) would say so (the Kelvin
// sign matches "k", the long s matches "s"). A statement of 10,000 rows passes here twice: each
// word is looked for eight places at a time by its two rarest letters, and read letter by
// letter only where both are.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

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
  // A character of a word a place is first tested by: c matches it when (c | lower) == is,
  // or c == other (the one unit past ASCII that folds to it, else `is` again).
  struct Anchor {
    qsizetype at = 0;
    char16_t lower = 0, is = 0, other = 0;
  };
  struct Word {
    QByteArray folded;
    Anchor first, second;  // its two least common characters
  };
  std::uint32_t scan(QStringView text, bool firstOnly) const;
  // Whether w occurs in p[0..n); kOther: an anchor has a unit past ASCII to match too.
  template <bool kOther>
  static bool occurs(const char16_t* p, qsizetype n, const Word& w);
  static bool matchesAt(const char16_t* p, const Word& word);

  std::vector<Word> words_;
  bool usable_ = true;
};

}  // namespace ado
