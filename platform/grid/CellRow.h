#pragma once
// The non-empty cells of one grid row, sorted by column. A row is a single pointer to a block
// that holds its count, its room and the cells: the table of a long grid's rows stays a third
// of a table of vectors, and a read fetches the row's pointer and then its cell.

#include <QtGlobal>

#include <cstddef>

namespace grid {

struct Cell {
  quint32 col;
  quint32 text;  // the number of its text in the grid's pool
};

class CellRow {
 public:
  CellRow() = default;
  CellRow(CellRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  CellRow& operator=(CellRow&& other) noexcept;
  CellRow(const CellRow&) = delete;
  CellRow& operator=(const CellRow&) = delete;
  ~CellRow() { clear(); }

  size_t size() const { return block_ ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  Cell* begin() { return cells(); }
  Cell* end() { return cells() + size(); }
  const Cell* begin() const { return cells(); }
  const Cell* end() const { return cells() + size(); }
  Cell& operator[](size_t i) { return cells()[i]; }
  const Cell& operator[](size_t i) const { return cells()[i]; }

  // Room for room cells in all; a row holding cells already keeps its block.
  void reserve(size_t room);
  // Answers where cell now is.
  Cell* insert(Cell* at, Cell cell);
  void erase(Cell* at);
  // Drops the cells from at on.
  void truncate(Cell* at);
  // Gives the block back.
  void clear();

 private:
  struct Block {
    quint32 size;
    quint32 room;
  };
  void grow(size_t room);
  Cell* cells() const { return block_ ? reinterpret_cast<Cell*>(block_ + 1) : nullptr; }

  Block* block_ = nullptr;
};

}  // namespace grid
