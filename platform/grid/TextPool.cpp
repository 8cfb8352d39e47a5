#include "platform/grid/TextPool.h"

namespace grid {

quint32 TextPool::Add(const QString& text) {
  const auto it = ids_.constFind(text);
  if (it != ids_.cend()) {
    ++entries_[*it].uses;
    return *it;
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
  ids_.insert(e.text, id);
  return id;
}

void TextPool::Release(quint32 id) {
  Entry& e = entries_[id];
  if (--e.uses > 0) return;
  ids_.remove(e.text);
  e.text = QString();
  free_.push_back(id);
}

void TextPool::Clear() {
  entries_.clear();
  ids_.clear();
  free_.clear();
}

}  // namespace grid
