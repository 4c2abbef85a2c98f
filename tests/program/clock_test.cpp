/*
 * Checks the clock text, the activity stamps and the running-time sentence against a headless
 * console whose time moves only when a test moves it. Each fixture test gets its own backend,
 * console and program, so state and screen start fresh. Results are read back both from the
 * program's state and from the screen cells, character and attribute apart.
 */
#include "program/clock.h"

#include <gtest/gtest.h>

#include "console/cp866.h"
#include "console/headless/headless_backend.h"
#include "program/program.h"
#include "support/screen_cells.h"

namespace tks {
namespace {

struct ClockTest : ::testing::Test {
  // 09:05:07 and 500 ms
  HeadlessBackend backend{(9 * 3600 + 5 * 60 + 7) * 1000ULL + 500};
  // Members are built in declaration order: the console needs the backend, and the program needs
  // the console.
  Console con{backend};
  Program p{con};
  // Gives one byte per column, so index i is column i + 1.
  std::string Row(int r) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s.push_back(static_cast<char>(CellChar(con.Cells(), c, r)));
    return s;
  }
  uint8_t At(int c, int r) { return CellAttr(con.Cells(), c, r); }
};

TEST(TwoDigits, PadsOneDigitWithAZero) {
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(10), "10");
  EXPECT_EQ(TwoDigits(99), "99");
}

TEST_F(ClockTest, TimeTextsAndActivityStamps) {
  EXPECT_EQ(TimeOfDayText(p), "09:05:07");
  RecordStartTime(p);
  EXPECT_EQ(p.state.StartTime, "09:05:07");
  EXPECT_EQ(p.state.LastActivityTime, "09:05:07");
  // 09:05:07.5 plus 61 s is 09:06:08.5, which carries into the minutes.
  backend.Sleep(61 * 1000);
  MarkActivity(p);
  EXPECT_EQ(p.state.LastActivityTime, "09:06:08");
  EXPECT_EQ(p.state.StartTime, "09:05:07");
  EXPECT_EQ(p.state.ClockText, "");
}

TEST_F(ClockTest, ClockStandsRightOfTheLegendAndNeverScrolls) {
  con.TextAttribute(0x70);
  con.MoveCursor(1, 1);
  con.WriteText(std::string_view("top"));
  con.MoveCursor(1, 25);
  // Stops at column 79, since writing column 80 of the last row could itself scroll the screen.
  con.WriteText(std::string(79, '#'));
  con.TextAttribute(0x4F);
  ShowClock(p);
  EXPECT_EQ(p.state.ClockText, "09:05:07");
  // Index 70 is column 71: the last '#', then the clock in columns 72 to 79 and a blank in 80.
  EXPECT_EQ(Row(25).substr(70), "#09:05:07 ");
  EXPECT_EQ(At(72, 25), 0x1E);
  EXPECT_EQ(At(79, 25), 0x1E);
  EXPECT_EQ(At(80, 25), 0x07);
  EXPECT_EQ(At(71, 25), 0x70);
  // A scroll would have moved this text off row 1.
  EXPECT_EQ(Row(1).substr(0, 3), "top");
  EXPECT_EQ(con.TextAttribute(), 0x07);
  EXPECT_EQ(con.CursorColumn(), 80);
  EXPECT_EQ(con.CursorRow(), 25);
}

TEST_F(ClockTest, RunningTimeSentence) {
  struct Case {
    const char *start, *end, *sentence;
  } cases[] = {
      {"10:00:00", "10:01:00", "0 hour(s), 1 minute(s), 0 second(s)."},
      {"10:00:00", "10:00:59", "0 hour(s), 0 minute(s), 59 second(s)."},
      {"08:00:00", "20:30:15", "12 hour(s), 30 minute(s), 15 second(s)."},
      {"12:34:56", "12:34:56", "0 hour(s), 0 minute(s), 0 second(s)."},
      {"09:59:59", "10:00:00", "0 hour(s), 0 minute(s), 1 second(s)."},
      // Across midnight the run is counted into the next day.
      {"23:50:00", "00:10:00", "0 hour(s), 20 minute(s), 0 second(s)."},
      {"00:00:01", "00:00:00", "23 hour(s), 59 minute(s), 59 second(s)."},
  };
  int row = 3;
  for (const Case& c : cases) {
    con.MoveCursor(5, row);
    con.TextAttribute(0x0C);
    // For 23:50:00 to 00:10:00 the difference is 600 - 85800 = -85200 s; adding 86400 gives 1200
    // s, or 20 minutes.
    ReportRunningTime(p, c.start, c.end);
    EXPECT_EQ(Row(row).substr(4, std::string_view(c.sentence).size()), c.sentence)
        << c.start << " to " << c.end;
    EXPECT_EQ(At(5, row), 0x0C);
    EXPECT_EQ(con.CursorColumn(), 1);  // the sentence ends its line
    EXPECT_EQ(con.CursorRow(), row + 1);
    ++row;
  }
}

}  // namespace
}  // namespace tks
