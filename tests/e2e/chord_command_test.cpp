// The chord answers of the command line in a terminal: the same diagrams, in the board's colours,
// on the normal screen; NO_COLOR keeps them plain.

#include <gtest/gtest.h>

#include "support/pty_terminal.h"

namespace tks::test {
namespace {

// The answers use the terminal's sixteen colours, so they follow its theme: ANSI 11 bright
// yellow for the markers, 9 bright red for the base frets, 2 green for the string numbers.
struct Seen {
  std::string text;
  PtyCell marker, label, number, grid;
  uint32_t yellow, red, green;
};

Seen RunInATerminal(std::vector<std::pair<std::string, std::string>> env) {
  PtyOptions options;
  options.args = {"--chord", "Am"};
  options.env = std::move(env);
  PtyTerminal t(options);
  Seen seen;
  EXPECT_TRUE(t.Started());
  EXPECT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_FALSE(t.AltScreen());
  seen.text = t.ScreenText();
  // Rows: 1 the name, 2 the base frets, 3 to 8 strings 1 to 6. x02210: string 2 is pressed on
  // fret row 1, the cells at columns 4 and 5.
  seen.marker = t.Cell(4, 4);
  seen.label = t.Cell(3, 2);
  seen.number = t.Cell(1, 4);
  seen.grid = t.Cell(3, 4);
  seen.yellow = t.PaletteColour(11);
  seen.red = t.PaletteColour(9);
  seen.green = t.PaletteColour(2);
  EXPECT_EQ(t.Cell(4, 4).glyph + t.Cell(5, 4).glyph, "()") << seen.text;
  EXPECT_EQ(t.Cell(3, 2).glyph, "1") << seen.text;
  return seen;
}

TEST(ChordCommandInATerminal, DiagramsInTheBoardsColours) {
  const Seen s = RunInATerminal({{"NO_COLOR", ""}});
  EXPECT_NE(s.text.find("1o┌──┬──┬──┬──┬"), std::string::npos) << s.text;
  EXPECT_NE(s.text.find("6x└──┴──┴──┴──┴"), std::string::npos) << s.text;
  EXPECT_EQ(s.marker.fg, s.yellow);
  EXPECT_EQ(s.label.fg, s.red);
  EXPECT_EQ(s.number.fg, s.green);
  EXPECT_FALSE(s.marker.defaultFg);
  EXPECT_TRUE(s.grid.defaultFg);
}

TEST(ChordCommandInATerminal, NoColourWhereNoColorIsSet) {
  const Seen s = RunInATerminal({{"NO_COLOR", "1"}});
  EXPECT_NE(s.text.find("1o┌──┬──┬──┬──┬"), std::string::npos) << s.text;
  for (const PtyCell& c : {s.marker, s.label, s.number, s.grid}) EXPECT_TRUE(c.defaultFg);
}

}  // namespace
}  // namespace tks::test
