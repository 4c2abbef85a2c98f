#pragma once
// Golden screens: a whole 80x25 text screen kept as a small text file, the characters as they
// show (UTF-8) and then the attribute bytes as two hex digits per cell.
//
//   EXPECT_SCREEN_MATCHES(session.console().Cells(), "app/golden/main_screen_a.txt");
//
// With TKS_UPDATE_GOLDEN=1 in the environment a differing or missing file is rewritten instead,
// so a deliberate change of a screen is one run and a look at the diff.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/backend.h"
#include "console/cp866.h"
#include "support/screen_cells.h"

namespace tks::golden {

inline std::filesystem::path TestsDir() {
  if (const char* src = std::getenv("TKS_SOURCE_DIR")) return std::filesystem::path(src) / "tests";
  return std::filesystem::path(__FILE__).parent_path().parent_path();
}

inline std::string ScreenText(const std::array<uint8_t, kCellBytes>& cells) {
  std::string out = "characters\n";
  for (int r = 0; r < kRows; ++r) {
    std::string row;
    for (int c = 0; c < kColumns; ++c)
      row.push_back(static_cast<char>(CellChar(cells, c + 1, r + 1)));
    out += Utf8FromCp866(row) + "\n";
  }
  out += "attributes\n";
  static const char kHex[] = "0123456789ABCDEF";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      uint8_t a = CellAttr(cells, c + 1, r + 1);
      out.push_back(kHex[a >> 4]);
      out.push_back(kHex[a & 15]);
    }
    out.push_back('\n');
  }
  return out;
}

// Lines of `expected` and `actual` that differ, for a readable failure.
inline std::string Differences(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la, out;
  for (int line = 1;; ++line) {
    const bool moreExpected = static_cast<bool>(std::getline(e, le));
    const bool moreActual = static_cast<bool>(std::getline(a, la));
    if (!moreExpected && !moreActual) break;
    if (le != la)
      out += "line " + std::to_string(line) + "\n  want: " + le + "\n  have: " + la + "\n";
    le.clear();
    la.clear();
  }
  return out;
}

inline ::testing::AssertionResult ScreenMatches(const std::array<uint8_t, kCellBytes>& cells,
                                                const std::string& relativePath) {
  const std::filesystem::path path = TestsDir() / relativePath;
  const std::string actual = ScreenText(cells);
  std::string expected;
  if (std::ifstream in{path, std::ios::binary}) {
    std::ostringstream s;
    s << in.rdbuf();
    expected = s.str();
  }
  if (expected == actual) return ::testing::AssertionSuccess();
  if (const char* update = std::getenv("TKS_UPDATE_GOLDEN"); update && *update == '1') {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  if (expected.empty()) return ::testing::AssertionFailure() << "no golden screen at " << path;
  return ::testing::AssertionFailure() << "screen differs from " << path << "\n"
                                       << Differences(expected, actual);
}

}  // namespace tks::golden

#define EXPECT_SCREEN_MATCHES(cells, path) \
  EXPECT_TRUE(::tks::golden::ScreenMatches((cells), (path)))
