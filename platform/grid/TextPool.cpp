#include "platform/grid/TextPool.h"

#include <QHashFunctions>

namespace grid {

namespace {
size_t HashOf(const QString& text) { return qHash(QStringView(text)); }
}  // namespace

// The slot holding text, or the free slot where it would go.
size_t TextPool::slotOf(const QString& text) const {
  const size_t mask = slots_.size() - 1;
  size_t i = HashOf(text) & mask;
  while (slots_[i] != 0 && entries_[slots_[i] - 1].text != text) i = (i + 1) & mask;
  return i;
}

// Twice the slots once three quarters are taken.
void TextPool::grow() {
  std::vector<quint32> antes = std::move(slots_);
  slots_.assign(antes.empty() ? 64 : antes.size() * 2, 0);
  const size_t mask = slots_.size() - 1;
  for (quint32 s : antes) {
    if (s == 0) continue;
    size_t i = HashOf(entries_[s - 1].text) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

quint32 TextPool::Add(const QString& text) {
  if (size_t(count_ + 1) * 4 > slots_.size() * 3) grow();
  const size_t slot = slotOf(text);
  if (slots_[slot] != 0) {
    const quint32 id = slots_[slot] - 1;
    ++entries_[id].uses;
    return id;
  }
  quint32 id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = quint32(entries_.size());
    entries_.emplace_back();
  }
  // A text with room to grow (one built up piece by piece) is kept in a copy of its own size.
  Entry& e = entries_[id];
  e.text = text.capacity() > text.size() ? QString(text.constData(), text.size()) : text;
  e.uses = 1;
  slots_[slot] = id + 1;
  ++count_;
  return id;
}

// Empties slot and moves back the entries after it that probed past it, so that every text
// stays reachable from its home slot without markers of removed ones.
void TextPool::unlink(size_t slot) {
  const size_t mask = slots_.size() - 1;
  size_t hueco = slot, i = slot;
  slots_[hueco] = 0;
  for (;;) {
    i = (i + 1) & mask;
    if (slots_[i] == 0) return;
    const size_t casa = HashOf(entries_[slots_[i] - 1].text) & mask;
    // The entry at i may fill the hole unless its home lies cyclically in (hueco, i].
    const bool quieta = hueco <= i ? (hueco < casa && casa <= i) : (hueco < casa || casa <= i);
    if (quieta) continue;
    slots_[hueco] = slots_[i];
    slots_[i] = 0;
    hueco = i;
  }
}

void TextPool::Release(quint32 id) {
  Entry& e = entries_[id];
  if (--e.uses > 0) return;
  unlink(slotOf(e.text));
  e.text = QString();
  free_.push_back(id);
  --count_;
}

void TextPool::Clear() {
  entries_.clear();
  slots_.clear();
  free_.clear();
  count_ = 0;
}

}  // namespace grid
