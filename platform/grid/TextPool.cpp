#include "platform/grid/TextPool.h"

#include <QHashFunctions>

namespace grid {

namespace {
quint32 HashOf(const QString& text) { return quint32(qHash(QStringView(text))); }
}  // namespace

// The slot holding text, or the free slot where it would go.
size_t TextPool::slotOf(const QString& text, quint32 hash) const {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    const Entry& e = entries_[slots_[i] - 1];
    if (e.hash == hash && e.text == text) break;
  }
  return i;
}

// Twice the slots once three quarters are taken; the texts in number order, which reads the
// entries straight through.
void TextPool::grow() {
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
  const size_t mask = slots_.size() - 1;
  for (size_t id = 0; id < entries_.size(); ++id) {
    if (entries_[id].uses == 0) continue;
    size_t i = entries_[id].hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = quint32(id + 1);
  }
}

quint32 TextPool::Add(const QString& text) {
  if (size_t(count_ + 1) * 4 > slots_.size() * 3) grow();
  const quint32 hash = HashOf(text);
  const size_t slot = slotOf(text, hash);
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
  e.hash = hash;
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
    const size_t casa = entries_[slots_[i] - 1].hash & mask;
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
  unlink(slotOf(e.text, e.hash));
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
