// Without colour (NO_COLOR, or a terminal without colours) the screens keep every distinction
// they make by colour: the program's own screens, rendered as a terminal without colours shows
// them (libvterm), must give the cells of each distinction different looks.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "console/terminal/renderer.h"
#include "console/terminal/text_compose.h"
#include "files/files_fixture.h"
#include "terminal/vt_screen.h"

namespace tks {
namespace {

struct Look {
  bool bold, underline, reverse;
  bool operator==(const Look&) const = default;
  bool operator<(const Look& o) const {
    return std::tie(bold, underline, reverse) < std::tie(o.bold, o.underline, o.reverse);
  }
};

std::string Describe(const Look& l) {
  return std::string(l.bold ? "bold " : "") + (l.underline ? "underline " : "") +
         (l.reverse ? "reverse" : "") + (l.bold || l.underline || l.reverse ? "" : "plain");
}

// The session's screen as a terminal without colours shows it.
class MonoView {
 public:
  explicit MonoView(Session& s) {
    const Display d = s.console().CurrentDisplay();
    CellGrid grid;
    ComposeText(d, ColourTier::Mono, true, grid);
    Renderer r({ColourTier::Mono, Charset::Utf8});
    std::string out;
    r.Frame(grid, {}, out);
    vt_.Feed(out);
  }
  Look At(int column, int row) const {
    const VTermScreenCell c = vt_.RawCell(column - 1, row - 1);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
    return {c.attrs.bold != 0, c.attrs.underline != 0, c.attrs.reverse != 0};
  }

 private:
  test::VtScreen vt_;
};

// The look of each attribute byte; no two may be the same.
void ExpectAllDistinct(const std::map<uint8_t, Look>& looks) {
  for (auto a = looks.begin(); a != looks.end(); ++a)
    for (auto b = std::next(a); b != looks.end(); ++b)
      EXPECT_NE(a->second, b->second) << std::hex << "0x" << int(a->first) << " and 0x"
                                      << int(b->first) << " both show " << Describe(a->second);
}

// The cells of one distinction: each holds another attribute byte and must look different.
struct Distinction {
  const char* what;
  std::vector<std::pair<int, int>> cells;  // column, row
};

void ExpectDistinct(Session& s, const Distinction& d) {
  SCOPED_TRACE(d.what);
  const MonoView view(s);
  std::map<uint8_t, Look> looks;
  for (auto [col, row] : d.cells) looks[s.attr(col, row)] = view.At(col, row);
  ASSERT_EQ(looks.size(), d.cells.size()) << "the cells differ in colour";
  ExpectAllDistinct(looks);
}

struct NoColourScreens : testing::FilesScreen {};

TEST_F(NoColourScreens, NoteHeaderAndKindListKeepTheirHighlights) {
  Start();
  for (const char* root : {"1", "="}) {  // A, then Hb/A#
    SCOPED_TRACE(root);
    s().type(root);
    ExpectDistinct(s(), {"the root in the note header", {{1, 23}, {39, 23}}});
    ExpectDistinct(s(), {"the root's key in the note header", {{1, 24}, {43, 24}}});
  }
  ExpectDistinct(s(), {"the board's kinds in the kind list", {{79, 3}, {79, 6}}});
  s().press("Down");  // the board shows kinds 2 to 4
  ExpectDistinct(s(), {"the board's kinds in the kind list", {{79, 3}, {79, 5}}});
}

TEST_F(NoColourScreens, FileSelectorKeepsItsHighlightAndItsRefusedFiles) {
  t.file("c/work/song.txt", "Am\r\n").file("c/work/empty.txt");
  OpenSelector();
  // Every row colour of the window, gathered over two places of the highlight.
  std::map<uint8_t, Look> looks;
  for (const char* name : {"song", "empty"}) {
    Highlight(name);
    const MonoView view(s());
    for (const char* row : {"..", "song", "empty"}) {
      const int r = RowOf(row);
      ASSERT_GT(r, 0) << row;
      looks[s().attr(5, r + 2)] = view.At(5, r + 2);
    }
  }
  ASSERT_EQ(looks.size(), 4u) << "ordinary, refused, highlighted, highlighted and refused";
  ExpectAllDistinct(looks);
}

}  // namespace
}  // namespace tks
