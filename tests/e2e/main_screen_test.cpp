// The built program in a pseudo-terminal, as a user meets it: the help screen, one key, the
// board for A, a few commands, Escape, and the report left standing in the terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/pty_terminal.h"

namespace tks::test {
namespace {

using ::testing::HasSubstr;

// VGA colours as a truecolor terminal shows them.
constexpr uint32_t kCyan = 0x00AAAA, kLightBlue = 0x5555FF, kYellow = 0xFFFF55,
                   kLightGreen = 0x55FF55, kWhite = 0xFFFFFF, kLightRed = 0xFF5555;

bool RowStartsWith(PtyTerminal& t, int row, std::string_view text) {
  return t.Row(row).compare(0, text.size(), text) == 0;
}

// Row of the screen (1-based) whose text contains `needle`, or 0.
int RowWith(PtyTerminal& t, std::string_view needle) {
  for (int r = 1; r <= t.Rows(); ++r)
    if (t.Row(r).find(needle) != std::string::npos) return r;
  return 0;
}

// Keys that come faster than the program reads them, more of them than one read takes, are
// all read: the last of the burst is the one on the screen.
TEST(MainScreenInATerminal, ALongBurstOfKeysIsReadToItsEnd) {
  PtyTerminal t;
  ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
  t.Send(PtyTerminal::Key("Enter"));
  ASSERT_TRUE(t.WaitFor([&] { return RowStartsWith(t, 23, "A Ab/G# G"); }));
  t.Send(std::string(6000, '1') + "0");  // root A six thousand times, then C
  EXPECT_TRUE(t.WaitFor([&] {
    return RowStartsWith(t, 1, " 8              10             12 C ");
  })) << t.ScreenText();
}

TEST(MainScreenInATerminal, HelpBoardCommandsAndTheExitReport) {
  PtyTerminal t;
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
  EXPECT_TRUE(t.AltScreen());
  EXPECT_FALSE(t.CursorVisible());
  EXPECT_TRUE(RowStartsWith(t, 5, "Функциональные  Клавиши:"));
  EXPECT_TRUE(RowStartsWith(t, 20, "√ Приемы, которые строятся на 12 ладу"));
  EXPECT_EQ(t.Cell(1, 5).fg, kLightBlue);
  EXPECT_EQ(t.Cell(1, 24).bg, 0xAAAAAAu);  // black on light grey

  t.Send(PtyTerminal::Key("Enter"));
  ASSERT_TRUE(t.WaitFor([&] { return RowStartsWith(t, 2, "1┌xx┬──┬──┬──┬  ┌──┬──┬xx┬──┬"); }));
  EXPECT_TRUE(RowStartsWith(
      t, 1, " 5              7              9  A           12             2  Hi Everyone"));
  EXPECT_TRUE(RowStartsWith(t, 9, "1┌xx┬──┬──┬──┬"));
  EXPECT_TRUE(RowStartsWith(t, 23, "A Ab/G# G Gb/F# F E Eb/D# D Db/C# C H Hb/A#"));
  EXPECT_TRUE(RowStartsWith(t, 25, "PgUp PgDown Home End  F1 F2 F5 F6 F7 F8 F9 F10"));
  EXPECT_EQ(t.Cell(3, 2).fg, kYellow);
  EXPECT_EQ(t.Cell(2, 1).fg, kLightRed);
  EXPECT_EQ(t.Cell(1, 23).fg, kWhite);
  EXPECT_EQ(t.Cell(3, 23).fg, kLightGreen);
  // The clock runs in the corner.
  ASSERT_TRUE(t.WaitFor([&] {
    const std::string clock = t.Row(25).substr(71, 8);  // columns 72 to 79: HH:MM:SS
    return clock.size() == 8 && clock[2] == ':' && clock[5] == ':';
  }));
  EXPECT_EQ(t.Cell(72, 25).fg, kYellow);

  t.Send("0");  // root C: the header and the labels change
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("C               ") != std::string::npos; }));
  EXPECT_TRUE(RowStartsWith(t, 1, " 8              10             12 C "));
  EXPECT_EQ(t.Cell(35, 23).fg, kWhite);
  EXPECT_EQ(t.Cell(1, 23).fg, kLightGreen);

  t.Send(PtyTerminal::Key("Down"));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find(" Cm ") != std::string::npos; }));
  t.Send(PtyTerminal::Key("F7"));
  ASSERT_TRUE(t.WaitFor([&] { return RowStartsWith(t, 2, "1┌◄►┬"); }));
  t.Send(PtyTerminal::Key("PgUp"));
  t.Send(PtyTerminal::Key("PgUp"));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(2).find("Home") != std::string::npos; }));
  t.Send("w");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("Wrong Key") != std::string::npos; }));

  t.Send(PtyTerminal::Key("Escape"));
  // The farewell is typed letter by letter while the program still holds the screen.
  EXPECT_TRUE(t.WaitFor([&] {
    const int r = RowWith(t, " Thanks");
    return t.AltScreen() && r != 0 && t.Row(r).find("program.") == std::string::npos;
  }));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.CursorVisible());
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());

  const std::string report = t.NormalScreenText();
  EXPECT_THAT(report, HasSubstr(" Program  started: "));
  EXPECT_THAT(report, HasSubstr(" Program canceled: "));
  EXPECT_THAT(report, HasSubstr(" Elapsed time: 0 hour(s), "));
  EXPECT_THAT(report, HasSubstr(" Ladogrif-Tablaturoskope V3.6"));
  EXPECT_THAT(report, HasSubstr(" Tablaturoskope (c) 1997  (guitar chords made simple)"));
  EXPECT_THAT(report, HasSubstr(" Thanks for using this program."));
  EXPECT_THAT(report, HasSubstr(" √"));
  // Still in its colours where it stands.
  if (int r = RowWith(t, " Program  started: "); r != 0) {
    EXPECT_EQ(t.Cell(2, r).fg, kCyan);
  } else {
    ADD_FAILURE() << "the report is not on the screen:\n" << t.ScreenText();
  }
  if (int r = RowWith(t, " Thanks for using"); r != 0) {
    EXPECT_EQ(t.Cell(2, r).fg, kLightGreen);
  }
}

}  // namespace
}  // namespace tks::test
