/*
 * Manages a row's block with realloc and memmove, leaving callers to pass positions that keep the
 * columns sorted.
 */
#include "platform/grid/CellRow.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace grid {

CellRow& CellRow::operator=(CellRow&& other) noexcept {
  if (this != &other) {
    clear();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

void CellRow::grow(size_t room) {
  const size_t n = size();
  // From a null block_ this memory comes uninitialised, so size is written below; on failure the
  // row keeps its old block.
  void* grown = std::realloc(block_, sizeof(Block) + room * sizeof(Cell));
  if (!grown) throw std::bad_alloc();
  block_ = static_cast<Block*>(grown);
  block_->size = quint32(n);
  block_->room = quint32(room);
}

void CellRow::reserve(size_t room) {
  if (!block_ && room > 0) grow(room);
}

Cell* CellRow::insert(Cell* at, Cell cell) {
  // The index is taken before grow, which may move the block and leave at dangling.
  const size_t n = size(), i = size_t(at - begin());
  // A few cells more at a time, not twice as many: a row holds tens of cells.
  if (!block_ || n == block_->room) grow(n + 8);
  Cell* c = cells();
  std::memmove(c + i + 1, c + i, (n - i) * sizeof(Cell));
  c[i] = cell;
  ++block_->size;
  return c + i;
}

void CellRow::erase(Cell* at) {
  Cell* last = end();
  // at must point to a cell: at end() the count would wrap to a huge size_t.
  std::memmove(at, at + 1, size_t(last - at - 1) * sizeof(Cell));
  --block_->size;
}

void CellRow::truncate(Cell* at) {
  if (block_) block_->size = quint32(at - begin());
}

void CellRow::clear() {
  std::free(block_);
  block_ = nullptr;
}

}  // namespace grid
