#pragma once
// A program context on a headless console without a driver, for screens and drawing procedures
// called directly.

#include <string>

#include "console/cp866.h"
#include "console/headless/headless_backend.h"
#include "program/program.h"
#include "support/screen_cells.h"

namespace tks {

struct ScreenFixture {
  HeadlessBackend backend;
  Console con{backend};
  Program p{con};

  // Writes `ch` in `attribute` over a rectangle of cells, to see what a drawing covers.
  void Fill(int c1, int r1, int c2, int r2, char ch, uint8_t attribute) {
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) {
        CellChar(con.Cells(), c, r) = static_cast<uint8_t>(ch);
        CellAttr(con.Cells(), c, r) = attribute;
      }
  }

  uint8_t Ch(int c, int r) const { return CellChar(con.Cells(), c, r); }
  uint8_t At(int c, int r) const { return CellAttr(con.Cells(), c, r); }
  std::string Text(int c, int r, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(Ch(c + i, r)));
    return Utf8FromCp866(s);
  }
};

}  // namespace tks
