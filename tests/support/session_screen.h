#pragma once
// Comparing whole screens of a Session while the clock and the status line may have moved on.

#include <string>

#include "console/headless/session.h"

namespace tks {

// Everything but the status line (row 1 from column 65) and the clock (row 25 from column 72).
inline std::string ScreenOutsideStatusAndClock(const Session& s) {
  std::string out;
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kColumns; ++col) {
      if ((row == 1 && col >= 65) || (row == 25 && col >= 72)) continue;
      out.push_back(static_cast<char>(s.cell(col, row)));
      out.push_back(static_cast<char>(s.attr(col, row)));
    }
  return out;
}

}  // namespace tks
