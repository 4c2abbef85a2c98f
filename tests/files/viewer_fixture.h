#pragma once
// The text viewer opened on a file of one's own through F10, with readers of its rows.

#include <cctype>
#include <string>
#include <string_view>

#include "chords/catalogue.h"
#include "files/files_fixture.h"

namespace tks::testing {

struct Viewer : FilesScreen {
  // Writes the file into C:\WORK, starts the program and opens the file through F10.
  Session& Open(const std::string& name, const std::string& content, size_t heapBytes = 0) {
    t.file("c/work/" + name, content);
    Start({}, {}, heapBytes);
    s().press("F10");
    Highlight(LowerName(name));
    s().press("Enter");
    EXPECT_TRUE(ViewerOpen());
    return s();
  }
  static std::string LowerName(const std::string& file) {
    std::string n = file.substr(0, file.find('.'));
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
  }
  // "a..b" after "Lines: " at column 63 of the status row.
  std::string Range() {
    std::string r = s().text(70, 15, 11);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
  }
  std::string TextRow(int row) {
    std::string r = s().text(1, row, 80);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
  }
  std::string ViewerChordName() { return s().text(68, 16, 12); }
  static std::string Name12(std::string_view root, int kind) {
    std::string n = std::string(root) + Utf8FromCp866(ChordSuffix(kind));
    n.resize(12, ' ');
    return n;
  }
};

}  // namespace tks::testing
