// The built program in a pseudo-terminal: F10, through the file selector to a song file in the
// home folder (drive D:), read in the viewer with its live board row, and back.

#include <gtest/gtest.h>

#include "files/temp_tree.h"
#include "support/pty_terminal.h"

namespace tks::test {
namespace {

bool RowStartsWith(PtyTerminal& t, int row, std::string_view text) {
  return t.Row(row).compare(0, text.size(), text) == 0;
}

TEST(FileViewerInATerminal, OpensASongFileThroughF10) {
  tks::testing::TempTree tree;
  // A song in UTF-8 with Unix line ends, as a Linux editor writes it, and a name that does not
  // fit 8.3.
  const std::string song =
      "Am            Dm\n"
      "Во поле берёза стояла,\n"
      "E             Am\n"
      "Во поле кудрявая стояла.\n";
  tree.dir("home/songs").file("home/songs/Берёза (folk).txt", song);
  tree.fifo("home/songs/pipe");  // never listed, never opened
  PtyOptions o;
  o.env = {{"HOME", tree.path("home")}};
  o.workingDirectory = tree.path("home/songs");
  PtyTerminal t(o);
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
  t.Send(PtyTerminal::Key("Enter"));
  ASSERT_TRUE(t.WaitForText("Hi Everyone"));

  t.Send(PtyTerminal::Key("F10"));
  ASSERT_TRUE(t.WaitForText("Выберите файл и нажмите Enter."));
  // The rows follow the frame (they are drawn after the wait for the retrace).
  ASSERT_TRUE(t.WaitFor([&] { return RowStartsWith(t, 5, "  ║│..          │►UP--DIR◄│║"); }));
  EXPECT_TRUE(RowStartsWith(t, 2, "  ╔════════════════════════╗"));
  EXPECT_TRUE(RowStartsWith(t, 3, "  ║│C:\\         │[ DRIVE ]│║"));
  EXPECT_TRUE(RowStartsWith(t, 4, "  ║│D:\\         │[ DRIVE ]│║"));
  EXPECT_TRUE(RowStartsWith(t, 5, "  ║│..          │►UP--DIR◄│║"));
  // The song under its short name: Cyrillic letters kept, in upper case; blanks and brackets
  // dropped or replaced; a ~1 tail.
  const std::string size = std::to_string(song.size());
  EXPECT_TRUE(
      RowStartsWith(t, 6, "  ║│БЕРЁЗА~1 txt│" + std::string(9 - size.size(), ' ') + size + "│║"))
      << t.Row(6);
  EXPECT_TRUE(RowStartsWith(t, 7, "  ║│            │         │║")) << "the FIFO is not listed";

  t.Send(PtyTerminal::Key("Down"));
  t.Send(PtyTerminal::Key("Enter"));
  ASSERT_TRUE(t.WaitFor([&] { return RowStartsWith(t, 2, "Am            Dm"); }));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(15).find("Lines: 1..4") != std::string::npos; }));
  EXPECT_TRUE(RowStartsWith(t, 1, "Ladogrif-Tablaturoskope V3.6 07.01.97"));
  EXPECT_TRUE(RowStartsWith(t, 3, "Во поле берёза стояла,"));
  EXPECT_TRUE(RowStartsWith(t, 5, "Во поле кудрявая стояла."));
  EXPECT_TRUE(RowStartsWith(t, 15, " File: БЕРЁЗА~1.TXT, 4 Lines,  ")) << t.Row(15);
  EXPECT_NE(t.Row(15).find("Lines: 1..4"), std::string::npos);
  EXPECT_EQ(t.Cell(1, 2).bg, 0x0000AAu);  // white on blue
  EXPECT_EQ(t.Cell(1, 2).fg, 0xFFFFFFu);
  EXPECT_TRUE(RowStartsWith(t, 25, "   Keys: 0..9 - = Left Right;   Viewer: Up Down PgUp PgDown"));

  // The board row under the text follows the root keys.
  t.Send("0");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(16).find("C ") != std::string::npos; }));

  t.Send(PtyTerminal::Key("Escape"));
  ASSERT_TRUE(t.WaitForText("PgUp PgDown Home End  F1 F2 F5 F6 F7 F8 F9 F10"));
  EXPECT_TRUE(t.WaitFor([&] { return t.Row(1).find(" C ") != std::string::npos; }));
  t.Send(PtyTerminal::Key("Escape"));
  ASSERT_TRUE(t.WaitExit(20000));
  EXPECT_EQ(t.ExitCode(), 0);
}

}  // namespace
}  // namespace tks::test
