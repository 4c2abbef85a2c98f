// The program on different terminals: sizes, colours, character sets, the kitty keyboard, and
// the blink, as libvterm shows them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <fstream>

#include "files/temp_tree.h"
#include "support/pty_terminal.h"

namespace tks::test {
namespace {

using ::testing::HasSubstr;

bool ShowsMainScreen(PtyTerminal& t, int rowOffset = 0) {
  return t.WaitFor([&] {
    return t.Row(23 + rowOffset).find("Ab/G#") != std::string::npos &&
           t.Row(2 + rowOffset).find("xx") != std::string::npos;
  });
}

bool PastHelp(PtyTerminal& t, int rowOffset = 0) {
  if (!t.WaitForText("Press any key to continue...")) return false;
  t.Send(PtyTerminal::Key("Enter"));
  return ShowsMainScreen(t, rowOffset);
}

bool LeaveWith(PtyTerminal& t, const std::string& escape) {
  for (int attempt = 0; attempt < 6 && !t.Exited(); ++attempt) {
    t.Send(escape);
    if (t.WaitExit(1500)) return true;
  }
  return t.Exited();
}

TEST(TerminalSizes, LargerTerminalShowsTheScreenCentred) {
  PtyOptions o;
  o.columns = 100;
  o.rows = 31;
  PtyTerminal t(o);
  ASSERT_TRUE(PastHelp(t, 3));
  // Rows 4..28 and columns 11..90 hold the 80x25 screen; the rest stays blank.
  EXPECT_EQ(t.Row(26).substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(t.Row(26).substr(10, 5), "A Ab/") << t.Row(26);
  for (int row : {1, 2, 3, 29, 30, 31}) EXPECT_EQ(t.Row(row), std::string(100, ' ')) << row;
  ASSERT_TRUE(LeaveWith(t, "\x1b"));
  EXPECT_EQ(t.ExitCode(), 0);
}

TEST(TerminalSizes, SmallerTerminalShowsANoticeUntilItGrows) {
  PtyTerminal t;
  ASSERT_TRUE(PastHelp(t));
  const std::string before = t.Row(1);
  t.Resize(70, 20);
  ASSERT_TRUE(t.WaitForText("needs 80x25"));
  EXPECT_THAT(t.ScreenText(), HasSubstr("this terminal is 70x20"));
  t.Resize(79, 25);
  ASSERT_TRUE(t.WaitForText("this terminal is 79x25"));
  // A key typed under the notice acts once the screen is back.
  t.Send("3");
  t.Resize(80, 25);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) != before; })) << "the root key was taken";
  ASSERT_TRUE(ShowsMainScreen(t));
  EXPECT_THAT(t.ScreenText(), ::testing::Not(HasSubstr("needs 80x25")));
  ASSERT_TRUE(LeaveWith(t, "\x1b"));
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
}

// Under the notice nothing is seen, so nothing acts: keys wait for the screen, Escape included,
// and the notice says how to leave meanwhile.
TEST(TerminalSizes, KeysWaitUnderTheNotice) {
  PtyTerminal t;
  ASSERT_TRUE(PastHelp(t));
  t.Resize(70, 20);
  ASSERT_TRUE(t.WaitForText("needs 80x25"));
  EXPECT_THAT(t.ScreenText(), HasSubstr("Ctrl-C"));
  t.Send("\x1b");
  // Longer than the exit report takes to type itself out.
  EXPECT_FALSE(t.WaitExit(3000)) << "Escape acted unseen";
  EXPECT_THAT(t.ScreenText(), HasSubstr("needs 80x25"));
  t.Resize(80, 25);
  ASSERT_TRUE(t.WaitExit()) << "the held keys are given once the screen shows";
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
}

// 80x24, the size most windows open with: the program asks for one row more, and where the
// window cannot grow it shows rows 1 to 24 (without the legend row and its clock).
TEST(TerminalSizes, At80x24TheBoardShowsWithoutRow25) {
  PtyOptions o;
  o.rows = 24;
  PtyTerminal t(o);
  ASSERT_TRUE(PastHelp(t)) << t.ScreenText();
  EXPECT_EQ(t.Row(24).substr(0, 15), "1     2 3     4") << "row 24 is not overwritten";
  EXPECT_THAT(t.ScreenText(), ::testing::Not(HasSubstr("needs 80x25")));
  EXPECT_THAT(t.Output(), HasSubstr("\x1b[8;25;80t"));
  ASSERT_TRUE(LeaveWith(t, "\x1b"));
  EXPECT_EQ(t.ExitCode(), 0);
}

bool ClockInRow(PtyTerminal& t, int row) {
  const std::string r = t.Row(row);
  return r.size() >= 80 && std::isdigit(static_cast<unsigned char>(r[72])) && r[73] == ':' &&
         r[76] == ':';
}

struct EndCase {
  const char* what;
  std::string keys;
  int sig;
  int code;
};

// A window that takes the request grows to 80x25 and gets its 24 rows back however the program
// ends.
TEST(TerminalSizes, At80x24AResizableWindowGrowsAndShrinksBack) {
  const EndCase kEnds[] = {
      {"Escape", "\x1b", 0, 0},
      {"Ctrl-C", "\x03", 0, 255},
      {"SIGTERM", "", SIGTERM, 143},
      {"crash", "", SIGSEGV, 139},
  };
  for (const EndCase& end : kEnds) {
    SCOPED_TRACE(end.what);
    PtyOptions o;
    o.rows = 24;
    o.resizableWindow = true;
    PtyTerminal t(o);
    ASSERT_TRUE(PastHelp(t)) << t.ScreenText();
    ASSERT_TRUE(t.WaitFor([&] { return t.Rows() == 25 && ClockInRow(t, 25); })) << t.ScreenText();
    if (end.sig != 0) {
      t.Signal(end.sig);
      ASSERT_TRUE(t.WaitExit());
    } else {
      ASSERT_TRUE(LeaveWith(t, end.keys));
    }
    EXPECT_EQ(t.ExitCode(), end.code);
    EXPECT_EQ(t.Rows(), 24);
    EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  }
}

TEST(TerminalColours, NoColorUsesAttributesOnly) {
  PtyOptions o;
  o.env = {{"NO_COLOR", "1"}};
  PtyTerminal t(o);
  ASSERT_TRUE(PastHelp(t));
  int bold = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const PtyCell c = t.Cell(col, row);
      ASSERT_TRUE(c.defaultFg && c.defaultBg) << col << "," << row;
      bold += c.bold;
    }
  }
  EXPECT_GT(bold, 0) << "bright text stays distinct";
  ASSERT_TRUE(LeaveWith(t, "\x1b"));
}

TEST(TerminalCharsets, NonUtf8LocaleGetsAsciiOnly) {
  PtyOptions o;
  o.env = {{"LANG", "C"}};
  PtyTerminal t(o);
  ASSERT_TRUE(PastHelp(t)) << t.ScreenText();
  ASSERT_TRUE(LeaveWith(t, "\x1b"));
  for (unsigned char c : t.Output()) ASSERT_LT(c, 0x80);
  EXPECT_THAT(t.NormalScreenText(), HasSubstr("Tablaturoskope"));
}

// The Linux console has no alternate screen: the program's screen is cleared on the way out, so
// only what it leaves (the exit report, or ^C) stands above the prompt.
TEST(TerminalLinuxConsole, ScreenIsClearedOnTheWayOut) {
  for (const char* way : {"Escape", "Ctrl-C"}) {
    SCOPED_TRACE(way);
    PtyOptions o;
    o.env = {{"TERM", "linux"}, {"COLORTERM", ""}};
    PtyTerminal t(o);
    ASSERT_TRUE(PastHelp(t));
    EXPECT_FALSE(t.AltScreen());
    ASSERT_TRUE(LeaveWith(t, PtyTerminal::Key(way)));
    EXPECT_EQ(t.ExitCode(), std::string(way) == "Escape" ? 0 : 255);
    EXPECT_THAT(t.NormalScreenText(), ::testing::Not(HasSubstr("Ab/G#")));
    EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  }
}

TEST(TerminalKeyboard, KittyProtocolIsPushedAndPopped) {
  PtyOptions o;
  o.kittyKeyboard = true;
  PtyTerminal t(o);
  ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
  // The first frame goes out before the probe's answers are taken, so the push may follow it.
  ASSERT_TRUE(t.WaitFor([&] { return t.Output().find("\x1b[>1u") != std::string::npos; }));
  t.Send("\x1b[13u");  // Enter, as the protocol sends it
  ASSERT_TRUE(ShowsMainScreen(t));
  ASSERT_TRUE(LeaveWith(t, "\x1b[27u"));  // Escape, as the protocol sends it
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_GT(t.Output().rfind("\x1b[<u"), t.Output().rfind("\x1b[>1u"));
  EXPECT_EQ(t.ModeNow(), t.ModeBefore());
}

TEST(TerminalKeyboard, UnknownSequencesAreNotEscape) {
  PtyTerminal t;
  ASSERT_TRUE(PastHelp(t));
  // F11, Alt-x, a focus report, a colour reply: none of them is Escape, which would leave.
  t.Send("\x1b[23~\x1bx\x1b[I\x1b]11;rgb:0000/0000/0000\x1b\\");
  t.Send("2");  // a root key, so we know the bytes before it were read
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("Ab/G#") != std::string::npos; }))
      << t.ScreenText();
  EXPECT_TRUE(t.AltScreen());
  EXPECT_FALSE(t.Exited());
  ASSERT_TRUE(LeaveWith(t, "\x1b"));
  EXPECT_EQ(t.ExitCode(), 0);
}

TEST(TerminalKeyboard, WithoutTheProtocolNothingIsPushed) {
  PtyTerminal t;
  ASSERT_TRUE(PastHelp(t));
  ASSERT_TRUE(LeaveWith(t, "\x1b"));
  EXPECT_THAT(t.Output(), ::testing::Not(HasSubstr("\x1b[>1u")));
}

TEST(TerminalBlink, RefusalBlinksOnAndOff) {
  tks::testing::TempTree tree;
  tree.dir("home/songs")
      .file("home/songs/data.bin", std::string("\x01\x02\x03 no line ends at all", 22));
  PtyOptions o;
  o.env = {{"HOME", tree.path("home")}};
  o.workingDirectory = tree.path("home/songs");
  PtyTerminal t(o);
  ASSERT_TRUE(PastHelp(t));
  t.Send(PtyTerminal::Key("F10"));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(6).find("│       22│") != std::string::npos; }))
      << t.ScreenText();
  const std::string quiet = t.Row(1);
  t.Send(PtyTerminal::Key("Down"));
  t.Send(PtyTerminal::Key("Enter"));
  // The refusal shows, vanishes in the blink's dark phase and comes back, over and over.
  std::string shown;
  ASSERT_TRUE(t.WaitFor([&] { return (shown = t.Row(1)) != quiet; }));
  for (int phase = 0; phase < 2; ++phase) {
    ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) == quiet; })) << "dark phase " << phase;
    ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) == shown; })) << "lit phase " << phase;
  }
}

}  // namespace
}  // namespace tks::test
