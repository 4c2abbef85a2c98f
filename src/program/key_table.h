#pragma once
// A screen's key table: rows of a key code (a character, or the scan code of an extended key)
// and what the screen does for it, so a key is added by adding a row.

#include <cstddef>
#include <cstdint>

namespace tks {

// One row: the code and the screen's action, called with what the screen works on.
template <class... Args>
struct KeyRow {
  uint8_t code;
  void (*action)(Args... args);
};

// The row of `table` for `code`, or nullptr when the screen has no row for it.
template <class Row, size_t N>
const Row* FindKeyRow(const Row (&table)[N], uint8_t code) {
  for (const Row& row : table)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace tks
