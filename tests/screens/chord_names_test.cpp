// The chord-names screen: the whole screen as a golden file, and what the main screen gets back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "support/session_screen.h"

namespace tks {
namespace {

// A golden screen is two files next to this test: the characters as UTF-8, one line per row,
// and the attribute bytes as two hex digits per cell. TKS_UPDATE_GOLDEN=1 writes them anew.
std::string GoldenPath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "golden" / name).string();
}

std::string ScreenChars(const Session& s) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += s.rowText(row) + "\n";
  return out;
}

std::string ScreenAttrs(const Session& s) {
  std::string out;
  char hex[3];
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      std::snprintf(hex, sizeof hex, "%02X", s.attr(col, row));
      out += hex;
    }
    out += "\n";
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectGoldenScreen(const Session& s, const std::string& name) {
  const std::string chars = ScreenChars(s), attrs = ScreenAttrs(s);
  if (const char* update = std::getenv("TKS_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(GoldenPath(name + ".chars.txt"), std::ios::binary) << chars;
    std::ofstream(GoldenPath(name + ".attrs.txt"), std::ios::binary) << attrs;
  }
  EXPECT_EQ(chars, ReadFile(GoldenPath(name + ".chars.txt")));
  EXPECT_EQ(attrs, ReadFile(GoldenPath(name + ".attrs.txt")));
}

TEST(ChordNamesTest, GoldenScreen) {
  Session s(RunTablaturoskope);
  s.press("Enter").press("F8");
  ExpectGoldenScreen(s, "chord_names");
}

TEST(ChordNamesTest, ListsStandWhereTheyBelong) {
  Session s(RunTablaturoskope);
  s.press("Enter").press("F8");
  EXPECT_EQ(s.rowText(1), std::string(80, ' '));
  EXPECT_EQ(s.rowText(2), std::string(80, ' '));
  EXPECT_EQ(s.text(1, 3, 4), "/ / ");
  EXPECT_EQ(s.attr(1, 3), 0x0D);
  EXPECT_EQ(s.text(1, 11, 14), "/maj7 или +7/ ");
  EXPECT_EQ(s.text(15, 12, 43), "- Доминант септаккорд с повышенной квинтой ");
  EXPECT_EQ(s.attr(15, 12), 0x03);
  EXPECT_EQ(s.text(1, 19, 5), "/-9/ ");
  EXPECT_EQ(s.text(15, 19, 18), "- Малый нонаккорд ");
  EXPECT_EQ(s.text(55, 7, 21), "G - соль(3   струна) ");
  EXPECT_EQ(s.attr(55, 7), 0x0F);
  EXPECT_EQ(s.text(55, 10, 26), std::string(26, ' '));
  EXPECT_EQ(s.text(44, 23, 37), "Ladogrif-Tablaturoskope V3.6 07.01.97");
  // The bar covers row 25 up to the clock.
  for (int col = 1; col <= 71; ++col) EXPECT_EQ(s.attr(col, 25), 0x70) << "column " << col;
  EXPECT_EQ(s.text(17, 25, 28), "Press any key to continue...");
}

TEST(ChordNamesTest, ClosingDropsEveryKeyAndBringsBackTheMainScreen) {
  Session s(RunTablaturoskope);
  s.press("Enter").type("5");  // root F, so the main screen is not the first one drawn
  const std::string before = ScreenOutsideStatusAndClock(s);
  s.press("F8").burst("x7");
  EXPECT_EQ(ScreenOutsideStatusAndClock(s), before);
  EXPECT_EQ(s.text(65, 1, 16), std::string(16, ' '));  // neither key reached the command loop
}

// The graphics stage inside this screen keeps its own snapshot, so slot 2 still holds the main
// screen when this screen closes on the saver's keystroke: title block and note header included.
TEST(ChordNamesTest, SaverInsideBringsBackTheMainScreenWhenItCloses) {
  Session s(RunTablaturoskope);
  s.press("Enter").type("=");
  const std::string before = ScreenOutsideStatusAndClock(s);
  s.press("F8").idle(152000);
  ASSERT_EQ(s.console().VideoMode(), 0x13);
  s.type("q");
  EXPECT_EQ(s.console().VideoMode(), 2);
  EXPECT_EQ(ScreenOutsideStatusAndClock(s), before);
  EXPECT_EQ(s.text(65, 1, 16), std::string(16, ' '));
}

// Opening the screen is activity: the idle time counts from when it is drawn, not from the
// board's wait before F8.
TEST(ChordNamesTest, IdleTimeCountsFromTheOpeningOfTheScreen) {
  Session s(RunTablaturoskope);
  s.press("Enter").idle(20000).press("F8").idle(25000);
  EXPECT_TRUE(s.backend().Lights().empty());
  s.idle(1100);
  EXPECT_FALSE(s.backend().Lights().empty());
}

TEST(ChordNamesTest, KeyDuringTheLightsClosesTheScreen) {
  Session s(RunTablaturoskope);
  s.press("Enter");
  const std::string before = ScreenOutsideStatusAndClock(s);
  s.press("F8").idle(30000);
  ASSERT_FALSE(s.backend().Lights().empty());
  EXPECT_EQ(s.text(17, 25, 28), "Press any key to continue...");
  s.press("Down");
  EXPECT_EQ(ScreenOutsideStatusAndClock(s), before);
}

}  // namespace
}  // namespace tks
