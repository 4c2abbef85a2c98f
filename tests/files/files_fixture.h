#pragma once
// The program on the headless console over real folders: drive C: and D: are folders of a
// temporary tree, and the program starts in C:\WORK. F10 opens the file selector.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/start_up.h"
#include "console/cp866.h"
#include "console/headless/session.h"
#include "files/temp_tree.h"

namespace tks::testing {

struct FilesScreen : ::testing::Test {
  TempTree t;
  std::unique_ptr<Session> session;

  FilesScreen() { t.dir("c/work").dir("d"); }

  // Starts the program (past the help screen) with the drives and start folder given.
  Session& Start(std::vector<std::string> roots = {}, std::string start = {},
                 size_t heapBytes = 0) {
    SessionOptions o;
    o.console.driveRoots =
        roots.empty() ? std::vector<std::string>{t.path("c"), t.path("d")} : std::move(roots);
    o.console.startDirectory = start.empty() ? t.path("c/work") : std::move(start);
    if (heapBytes) o.console.heapBytes = heapBytes;
    session = std::make_unique<Session>(RunTablaturoskope, o);
    session->press("Enter");
    return *session;
  }
  Session& OpenSelector(std::vector<std::string> roots = {}, std::string start = {}) {
    Start(std::move(roots), std::move(start));
    session->press("F10");
    return *session;
  }
  Session& s() { return *session; }

  // The 24 columns of window row r (1..16), UTF-8.
  std::string WindowRow(int r) { return s().text(4, r + 2, 24); }
  // The name column of window row r, blanks cut off.
  std::string NameAt(int r) {
    std::string n = s().text(5, r + 2, 9);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n;
  }
  // The window row with the highlight, 0 when none has it.
  int HighlightedRow() {
    for (int r = 1; r <= 16; ++r) {
      const uint8_t a = s().attr(4, r + 2);
      if (a == 0x31 || a == 0x34) return r;
    }
    return 0;
  }
  // The window row whose name column starts with `name`, 0 when none.
  int RowOf(std::string_view name) {
    for (int r = 1; r <= 16; ++r)
      if (NameAt(r) == name) return r;
    return 0;
  }
  // Moves the highlight to the row that shows `name` (from the top of the list).
  Session& Highlight(std::string_view name) {
    s().press("Home");
    for (int i = 0; i < 80 && NameAt(HighlightedRow()) != name; ++i) s().press("Down");
    EXPECT_EQ(NameAt(HighlightedRow()), name);
    return s();
  }
  bool SelectorOpen() { return s().text(1, 20, 30) == "Выберите файл и нажмите Enter."; }
  bool ViewerOpen() { return s().text(1, 1, 37) == "Ladogrif-Tablaturoskope V3.6 07.01.97"; }
};

// "line 1\r\n" ... "line n\r\n".
inline std::string NumberedLines(int n, std::string_view prefix = "line ") {
  std::string out;
  for (int i = 1; i <= n; ++i) {
    out += prefix;
    out += std::to_string(i);
    out += "\r\n";
  }
  return out;
}

}  // namespace tks::testing
