// The terminal's side of the graphics stage, the lights and the tones, read from libvterm.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/pty_terminal.h"
#include "support/shell.h"

namespace tks::test {
namespace {

using ::testing::HasSubstr;

// Past the help screen to the main screen, which shows the note header at the bottom.
bool AtMainScreen(PtyTerminal& t) {
  if (!t.WaitFor([&] {
        return t.AltScreen() && t.ScreenText().find_first_not_of(" \n") != std::string::npos;
      }))
    return false;
  t.Send(PtyTerminal::Key("Enter"));
  return t.WaitFor([&] {
    return t.Row(23).find("Ab/G#") != std::string::npos && t.Row(2).find("┌") != std::string::npos;
  });
}

int HalfBlocks(const PtyTerminal& t) {
  int n = 0;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) n += t.Cell(col, row).glyph == "▀";
  return n;
}

// The colour of every cell's upper pixel.
std::vector<uint32_t> Colours(const PtyTerminal& t) {
  std::vector<uint32_t> colours;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) colours.push_back(t.Cell(col, row).fg);
  return colours;
}

size_t Distinct(const std::vector<uint32_t>& colours) {
  return std::set<uint32_t>(colours.begin(), colours.end()).size();
}

// Escape until the program leaves (keys that come during a tone sweep are dropped).
bool LeaveWithEscape(PtyTerminal& t) {
  for (int attempt = 0; attempt < 6 && !t.Exited(); ++attempt) {
    t.Send(PtyTerminal::Key("Escape"));
    if (t.WaitExit(1500)) return true;
  }
  return t.Exited();
}

// The board rows, which the saver's return leaves as they were (the status line and the clock
// corner move on).
std::string Board(const PtyTerminal& t) {
  std::string s;
  for (int row = 2; row <= 22; ++row) s += t.Row(row);
  return s;
}

class GraphicsStage : public ::testing::TestWithParam<const char*> {};

TEST_P(GraphicsStage, DrawnInHalfBlocksAndLeftForTheTextScreen) {
  PtyOptions options;
  options.env = {{"TKS_PALETTE", GetParam()}};
  PtyTerminal t(options);
  ASSERT_TRUE(AtMainScreen(t));
  const std::string before = Board(t);
  t.Send(PtyTerminal::Key("F3"));
  ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 80 * 25 && Distinct(Colours(t)) > 4; }));
  // The palette cycles: the colours the cells show change from frame to frame.
  const std::vector<uint32_t> first = Colours(t);
  ASSERT_TRUE(t.WaitFor([&] { return Colours(t) != first; }));
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 0 && Board(t) == before; }))
      << before << "\n----\n"
      << Board(t);
  if (std::string(GetParam()) == "osc4") {
    EXPECT_GE(t.PaletteResets(), 1);
  }
  t.Send(PtyTerminal::Key("Escape"));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
}

// Named by the way the palette reaches the terminal: recoloured cells, or palette changes.
INSTANTIATE_TEST_SUITE_P(Palette, GraphicsStage, ::testing::Values("cells", "osc4"),
                         [](const auto& info) { return std::string(info.param); });

// With the colours in the cells a frame goes out only as often as the byte budget allows, some
// hundreds of milliseconds apart, and the palette's steps between them show nothing: a key
// between two frames ends the picture before the next one.
TEST(GraphicsStage, AKeyBetweenTwoFramesInTheCellsEndsThePictureBeforeTheNext) {
  // Full colour, and the sixteen colours of plain xterm.
  for (const auto& [term, colourTerm] : {std::pair{"xterm-256color", "truecolor"}, {"xterm", ""}}) {
    PtyOptions options;
    options.env = {{"TKS_PALETTE", "cells"}, {"TERM", term}, {"COLORTERM", colourTerm}};
    PtyTerminal t(options);
    ASSERT_TRUE(AtMainScreen(t));
    const std::string before = Board(t);
    t.Send(PtyTerminal::Key("F3"));
    ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 80 * 25; }));
    const size_t sent = t.Output().size();
    t.Send(" ");
    ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 0 && Board(t) == before; }));
    EXPECT_EQ(t.Output().find("▀", sent), std::string::npos)
        << term << ": a frame of the picture went out after the key";
    t.Send(PtyTerminal::Key("Escape"));
    ASSERT_TRUE(t.WaitExit());
  }
}

// Without TKS_PALETTE the start-up probe decides: a terminal that answers the palette query gets
// palette changes (and their reset at the end); one that does not gets its colours in the cells.
TEST(GraphicsStage, PaletteChangesWhereTheTerminalAnswersThePaletteQuery) {
  for (bool answers : {true, false}) {
    PtyOptions options;
    options.answersPaletteQuery = answers;
    PtyTerminal t(options);
    ASSERT_TRUE(AtMainScreen(t));
    t.Send(PtyTerminal::Key("F3"));
    ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 80 * 25; }));
    t.Send(PtyTerminal::Key("Ctrl-C"));
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.ExitCode(), 255);
    EXPECT_EQ(t.PaletteResets() >= 1, answers) << "answers: " << answers;
    EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  }
}

// A terminal set back to its own mode by someone else (no signal comes) is noticed by a waiting
// program, which wakes once a second, and by the picture, which wakes at every frame: the
// program takes its mode back and goes on reading keys.
TEST(GraphicsStage, AModeSetFromOutsideIsTakenBackWhileWaitingAndInThePicture) {
  for (const bool picture : {false, true}) {
    SCOPED_TRACE(picture ? "the picture" : "the main screen");
    PtyTerminal t;
    ASSERT_TRUE(AtMainScreen(t));
    if (picture) {
      t.Send(PtyTerminal::Key("F3"));
      ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 80 * 25; }));
    }
    const std::string programMode = t.ModeNow();
    ASSERT_NE(programMode, t.ModeBefore());
    for (int round = 0; round < 3; ++round) {
      t.RestoreModeBefore();
      ASSERT_EQ(t.ModeNow(), t.ModeBefore());
      EXPECT_TRUE(t.WaitFor([&] { return t.ModeNow() == programMode; }, 3000))
          << "round " << round << ": still in the mode set from outside";
    }
    if (picture) {
      t.Send(" ");
      ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 0; }));
    }
    ASSERT_TRUE(LeaveWithEscape(t));
    EXPECT_EQ(t.ExitCode(), 0);
    EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  }
}

TEST(GraphicsStage, PaletteEntriesAreResetWhenTheProgramEndsInIt) {
  PtyOptions options;
  options.env = {{"TKS_PALETTE", "osc4"}};
  PtyTerminal t(options);
  ASSERT_TRUE(AtMainScreen(t));
  t.Send(PtyTerminal::Key("F3"));
  ASSERT_TRUE(t.WaitFor([&] { return HalfBlocks(t) == 80 * 25; }));
  t.Send(PtyTerminal::Key("Ctrl-C"));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  EXPECT_GE(t.PaletteResets(), 1);
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
}

TEST(Tones, WrongKeySweepReachesTheSink) {
  const auto log =
      std::filesystem::temp_directory_path() / ("tks-tones-" + std::to_string(getpid()) + ".log");
  std::filesystem::remove(log);
  PtyOptions options;
  options.env = {{"TKS_TONE_LOG", log.string()}};
  PtyTerminal t(options);
  ASSERT_TRUE(AtMainScreen(t));
  t.Send(PtyTerminal::Key("F2"));
  ASSERT_TRUE(t.WaitForText("Sound on"));
  t.Send("q");  // a wrong key: the sweep
  // The sweep: 175 Hz up to 315 Hz and back down, a millisecond or more each.
  std::vector<std::pair<int, double>> tones;
  ASSERT_TRUE(t.WaitFor([&] {
    tones.clear();
    std::istringstream in(ReadWholeFile(log));
    int hz;
    double ms;
    while (in >> hz >> ms) tones.emplace_back(hz, ms);
    return tones.size() >= 281;
  }));
  EXPECT_EQ(tones.front().first, 175);
  EXPECT_EQ(tones.back().first, 175);
  int highest = 0;
  for (auto [hz, ms] : tones) {
    highest = std::max(highest, hz);
    EXPECT_GE(ms, 0.9);
  }
  EXPECT_EQ(highest, 315);
  EXPECT_TRUE(LeaveWithEscape(t));
  std::filesystem::remove(log);
}

TEST(Lights, ShownInTheTitleAndTheTitleGivenBack) {
  PtyTerminal t;
  ASSERT_TRUE(AtMainScreen(t));
  // The light stage starts after 25 idle seconds and lights one lock after another.
  ASSERT_TRUE(t.WaitFor([&] { return t.Title().find("NUM") != std::string::npos; }, 40000));
  EXPECT_THAT(t.Title(), HasSubstr("Tablaturoskope"));
  t.Send(PtyTerminal::Key("Escape"));
  ASSERT_TRUE(t.WaitExit());
  const std::string& out = t.Output();
  EXPECT_THAT(out, HasSubstr("\x1b[22;2t"));
  const size_t restored = out.rfind("\x1b[23;2t"), lastTitle = out.rfind("\x1b]2;");
  ASSERT_NE(restored, std::string::npos);
  ASSERT_NE(lastTitle, std::string::npos);
  EXPECT_GT(restored, lastTitle) << "the title is put back after the last change";
}

// A crash in the middle of the stage gives the title back as an exit does: the plain name, for
// a terminal without a title stack, then the terminal's own title.
TEST(Lights, ACrashDuringTheStageGivesTheTitleBack) {
  PtyTerminal t;
  ASSERT_TRUE(AtMainScreen(t));
  ASSERT_TRUE(t.WaitFor([&] { return t.Title().find("NUM") != std::string::npos; }, 40000));
  t.Signal(SIGSEGV);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 128 + SIGSEGV);
  const std::string& out = t.Output();
  const size_t lastTitle = out.rfind("\x1b]2;");
  ASSERT_NE(lastTitle, std::string::npos);
  const std::string givenBack = "\x1b]2;Tablaturoskope\a\x1b[23;2t";
  EXPECT_EQ(out.substr(lastTitle, givenBack.size()), givenBack);
}

}  // namespace
}  // namespace tks::test
