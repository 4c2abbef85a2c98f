#pragma once
// The cell at (column, row), 1-based, of a cell memory (the console's, a snapshot or a display):
// its character byte, and its attribute byte right after it.

#include "console/backend.h"

namespace tks {

template <class CellMemory>
auto& CellChar(CellMemory& cells, int column, int row) {
  return cells[CellOffset(column, row)];
}
template <class CellMemory>
auto& CellAttr(CellMemory& cells, int column, int row) {
  return cells[CellOffset(column, row) + 1];
}

}  // namespace tks
