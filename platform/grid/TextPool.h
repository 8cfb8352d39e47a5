#pragma once
// The texts of a grid's cells, each kept once however many cells show it and named by a small
// number: a long voucher repeats its codes, units, flags and quantities on every line, and a
// cell then costs its number instead of a string of its own.

#include <QString>

#include <vector>

namespace grid {

class TextPool {
 public:
  // One use more of text (not empty); answers its number.
  quint32 Add(const QString& text);
  // One use fewer; the text goes with its last use.
  void Release(quint32 id);
  const QString& Text(quint32 id) const { return entries_[id].text; }
  void Clear();
  // Distinct texts held.
  qsizetype Count() const { return count_; }

 private:
  struct Entry {
    QString text;
    quint32 uses = 0;
    quint32 hash = 0;  // kept: growing and probing then never read the texts again
  };
  // The index is an open-addressed table of numbers (number + 1, 0 free) probed in line: a
  // grid of all-different texts then pays a few bytes per text for it, not a second string.
  size_t slotOf(const QString& text, quint32 hash) const;
  void grow();
  void unlink(size_t slot);

  std::vector<Entry> entries_;
  std::vector<quint32> slots_;
  std::vector<quint32> free_;
  qsizetype count_ = 0;
};

}  // namespace grid
