// The built program given a song file on the command line, in a pseudo-terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/temp_tree.h"
#include "support/pty_terminal.h"

namespace tks::test {
namespace {

using ::testing::HasSubstr;

TEST(SongFileInATerminal, OpensInTheViewerAndEscapeGivesTheMainBoard) {
  tks::testing::TempTree tree;
  tree.dir("songs").file("songs/song.txt", "Am      G\nA river runs\n");
  PtyOptions o;
  // The name is relative, so it is found only because the program starts in the songs folder set
  // on the next line.
  o.args = {"song.txt"};
  o.workingDirectory = tree.path("songs");
  PtyTerminal t(o);
  ASSERT_TRUE(t.Started());
  // The status row is drawn (and may be shown) before the page: wait for both.
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Row(15).rfind(" File: SONG.TXT, 2 Lines,", 0) == 0 &&
           t.Row(2).substr(0, 9) == "Am      G";
  })) << t.ScreenText();
  EXPECT_EQ(t.ScreenText().find("Press any key"), std::string::npos) << "no help screen first";
  t.Send(PtyTerminal::Key("Tab"));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(16).find("Am") != std::string::npos; }));
  // The first Escape only leaves the viewer. Waiting for the board's greeting before the second
  // one makes sure that key reaches the board, where it ends the program.
  t.Send(PtyTerminal::Key("Escape"));
  ASSERT_TRUE(t.WaitForText("Hi Everyone"));
  t.Send(PtyTerminal::Key("Escape"));
  ASSERT_TRUE(t.WaitExit(20000));
  EXPECT_EQ(t.ExitCode(), 0);
}

TEST(SongFileInATerminal, AFileThatCannotBeShownIsNamedAndTheTerminalLeftAlone) {
  tks::testing::TempTree tree;
  // big.txt is one byte over the 500000 limit that the message names. binary.txt needs its
  // explicit length of 6, since a string built from the bare literal would stop at the first zero
  // byte and the file would hold just "PK".
  tree.dir("songs/folder")
      .file("songs/big.txt", std::string(500001, 'a'))
      .file("songs/binary.txt", std::string("PK\0\0\r\n", 6));
  const struct {
    const char* arg;
    const char* why;
  } cases[] = {
      {"missing.txt", "'missing.txt': no such file"},
      {"folder", "'folder': is a folder"},
      {"big.txt", "'big.txt': is larger than 500000 bytes"},
      {"binary.txt", "'binary.txt': is not a text file"},
  };
  // Each case gets a new terminal and sends no key, so the program has to end by itself with code
  // 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    PtyOptions o;
    o.args = {c.arg};
    o.workingDirectory = tree.path("songs");
    PtyTerminal t(o);
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.ExitCode(), 2);
    EXPECT_THAT(t.NormalScreenText(), HasSubstr(std::string("tablaturoskope: ") + c.why));
    EXPECT_FALSE(t.AltScreen());
    // The terminal's mode must match the one from before the start, so an early failure leaves the
    // shell usable.
    EXPECT_EQ(t.ModeNow(), t.ModeBefore());
  }
}

}  // namespace
}  // namespace tks::test
