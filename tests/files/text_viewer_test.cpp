// The text viewer behind F10, on real files, key by key.

#include "files/text_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "chords/catalogue.h"
#include "files/failing_file.h"
#include "files/viewer_fixture.h"
#include "program/program.h"
#include "support/encoded_text.h"

namespace tks {
namespace {

using testing::NumberedLines;
using testing::Viewer;

TEST_F(Viewer, LayoutAndTheStatusRowOfA120LineReadme) {
  Open("readme.txt", NumberedLines(120));
  EXPECT_EQ(s().text(1, 1, 38), "Ladogrif-Tablaturoskope V3.6 07.01.97 ");
  EXPECT_NE(s().text(39, 1, 37), std::string(37, ' ')) << "the credit text follows";
  EXPECT_EQ(s().attr(1, 1), 0x70);
  EXPECT_EQ(s().attr(80, 1), 0x70);
  // The free memory is asked for after the file is open, so the number in the status row has to
  // match what is left while the viewer holds its lines.
  const std::string status = " File: README.TXT, 120 Lines,  " +
                             std::to_string(s().console().FreeMemory()) + " Bytes free.";
  EXPECT_EQ(s().text(1, 15, static_cast<int>(status.size())), status);
  EXPECT_EQ(s().text(63, 15, 12), "Lines: 1..13");
  EXPECT_EQ(s().attr(1, 15), 0x70);
  EXPECT_EQ(s().attr(80, 15), 0x70);
  EXPECT_EQ(s().text(1, 25, 71),
            "   Keys: 0..9 - = Left Right;   Viewer: Up Down PgUp PgDown Home End   ");
  EXPECT_EQ(s().attr(1, 25), 0x70);
  for (int row = 2; row <= 14; ++row) {
    EXPECT_EQ(TextRow(row), "line " + std::to_string(row - 1));
    EXPECT_EQ(s().attr(1, row), 0x1F);
    EXPECT_EQ(s().attr(80, row), 0x1F);
  }
  EXPECT_EQ(ViewerChordName(), Name12("A", 1));
  EXPECT_EQ(s().text(1, 17, 1), "1");  // string numbers of the board row
  EXPECT_EQ(s().text(1, 22, 1), "6");
}

TEST_F(Viewer, FiveLinesDoNotScroll) {
  Open("five.txt", NumberedLines(5));
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(TextRow(row), "line " + std::to_string(row - 1));
  for (int row = 7; row <= 14; ++row) {
    EXPECT_EQ(TextRow(row), "");
    EXPECT_EQ(s().attr(40, row), 0x1F);
  }
  EXPECT_EQ(Range(), "1..5");
  for (const char* key : {"PgDn", "End", "Down"}) {
    s().press(key);
    EXPECT_EQ(Range(), "1..5") << key;
    EXPECT_EQ(TextRow(2), "line 1") << key;
  }
}

// With 14 lines and 13 rows there are just two positions, 1..13 and 2..14. A page key therefore
// moves by one line here, and PgUp at the top stays put.
TEST_F(Viewer, FourteenLinesScrollByOne) {
  Open("f14.txt", NumberedLines(14));
  s().press("End");
  EXPECT_EQ(Range(), "2..14");
  EXPECT_EQ(TextRow(14), "line 14");
  s().press("Up");
  EXPECT_EQ(Range(), "1..13");
  s().press("PgDn");
  EXPECT_EQ(Range(), "2..14");
  s().type("H");  // the capital H has Up's code
  EXPECT_EQ(Range(), "1..13");
  // In the same way the capital P is 0x50, the scan code of Down.
  s().type("P");
  EXPECT_EQ(Range(), "2..14");
  s().press("Home");
  EXPECT_EQ(Range(), "1..13");
  s().press("PgUp");
  EXPECT_EQ(Range(), "1..13");
}

TEST_F(Viewer, ThirtyFiveHundredLinesAreTheLimit) {
  Open("f3500.txt", NumberedLines(3500));
  EXPECT_EQ(s().text(1, 15, 31), " File: F3500.TXT, 3500 Lines,  ");
  // The last full page starts at 3500 - 13 + 1 = 3488.
  s().press("End");
  EXPECT_EQ(Range(), "3488..3500");
  EXPECT_EQ(TextRow(14), "line 3500");
  s().press("Esc");

  Open("f3501.txt", NumberedLines(3501));
  EXPECT_EQ(s().text(1, 15, 41), " File: F3501.TXT, Only First 3500 Lines, ");
  s().press("End");
  EXPECT_EQ(Range(), "3488..3500");
  EXPECT_EQ(TextRow(14), "line 3500");
  for (int i = 0; i < 5; ++i) s().press("PgDn");
  EXPECT_EQ(Range(), "3488..3500");
}

TEST_F(Viewer, LongLinesAreCutAtEightyColumns) {
  // The Z stands in column 80, so a cut one column too early or too late would show. The cut tails
  // must not run on into the next row either, which is why "next" is expected on row 4.
  const std::string l100 = std::string(79, 'a') + "Z" + std::string(20, 'b');
  const std::string l300 = std::string(80, 'c') + std::string(220, 'd');
  Open("long.txt", l100 + "\r\n" + l300 + "\r\nnext\r\n");
  EXPECT_EQ(s().text(1, 2, 80), l100.substr(0, 80));
  EXPECT_EQ(s().text(1, 3, 80), std::string(80, 'c'));
  EXPECT_EQ(TextRow(4), "next");
  EXPECT_EQ(Range(), "1..3");
}

// The line end closes the one empty line and does not begin a second, so the count is 1 and not 2.
TEST_F(Viewer, AFileOfOnlyCrLfIsOneEmptyLine) {
  Open("crlf.txt", "\r\n");
  EXPECT_EQ(s().text(1, 15, 26), " File: CRLF.TXT, 1 Lines, ");
  EXPECT_EQ(Range(), "1..1");
  EXPECT_EQ(TextRow(2), "");
}

TEST_F(Viewer, UnixAndUtf8TextReadsAsCp866) {
  Open("ru.txt", "Ля минор: Am\nДо мажор: C\n");
  EXPECT_EQ(TextRow(2), "Ля минор: Am");
  EXPECT_EQ(TextRow(3), "До мажор: C");
  EXPECT_EQ(Range(), "1..2");
}

// The same song is stored in four encodings and must give the same rows each time, including the
// blanks between the chords. Escape closes the viewer before the next file is opened.
TEST_F(Viewer, SongsInEveryCyrillicEncodingReadAsTheirLettersWithTheChordsAligned) {
  const std::pair<const char*, const char*> files[] = {{"w1251.txt", "CP1251"},
                                                       {"koi8r.txt", "KOI8-R"},
                                                       {"iso5.txt", "ISO-8859-5"},
                                                       {"cp866.txt", "CP866"}};
  for (const auto& [name, charset] : files) {
    Open(name, testing::Encoded(testing::kFolkSong, charset));
    EXPECT_EQ(TextRow(2), "Во поле берёза стояла") << charset;
    EXPECT_EQ(TextRow(4), "Am      Dm") << charset;
    EXPECT_EQ(TextRow(5), "Во поле берёза стояла,") << charset;
    EXPECT_EQ(TextRow(6), "E               Am") << charset;
    EXPECT_EQ(Range(), "1..13") << charset;
    s().press("Esc");
  }
}

// The bytes 0x1B, 0x09 and 0x01 each fill one cell with their CP866 glyph. The escape sequence has
// no effect on the screen, and the tab is not widened to a tab stop.
TEST_F(Viewer, ControlCharactersOfTheTextShowAsGlyphs) {
  Open("ctl.txt", "a\x1B[2Jb\tc\x01\r\n");
  EXPECT_EQ(TextRow(2), "a←[2Jb○c☺");
}

TEST_F(Viewer, RootKeysAndF3) {
  Open("song.txt", NumberedLines(3));
  s().type("5");
  EXPECT_EQ(ViewerChordName(), Name12("F", 1));
  EXPECT_EQ(s().attr(1, 23), 0x0A);
  s().press("F3");  // its scan code is the code of "="
  EXPECT_EQ(ViewerChordName(), Name12("Hb/A#", 1));
  EXPECT_EQ(Range(), "1..3") << "root keys leave the text alone";
}

// The viewer shows one kind at a time and can go up to 17, while the main screen shows three
// consecutive kinds one below the other. Its first kind can thus be 15 at most, and leaving the
// viewer at 17 gives 15, 16 and 17.
TEST_F(Viewer, KindsRunFromOneToSeventeenAndCloseIntoFifteen) {
  Open("song.txt", NumberedLines(3));
  s().press("Left");
  EXPECT_EQ(ViewerChordName(), Name12("A", 1));
  // Left at kind 1 had no effect, so 16 steps lead from 1 to exactly 17.
  for (int i = 0; i < 16; ++i) s().press("Right");
  EXPECT_EQ(ViewerChordName(), Name12("A", 17));
  const auto before = s().console().Cells();
  s().press("Right");
  EXPECT_EQ(s().console().Cells(), before) << "Right at kind 17 changes nothing";
  s().press("Esc");
  EXPECT_FALSE(ViewerOpen());
  EXPECT_EQ(s().text(35, 1, 12), Name12("A", 15));
  EXPECT_EQ(s().text(35, 8, 12), Name12("A", 16));
  EXPECT_EQ(s().text(35, 15, 12), Name12("A", 17));
}

// Only viewing a file changes the colour, not opening the selector and leaving it. F5 shows which
// colour is in force by stepping on from it: 1 leads to 2, but 11 leads to 12.
TEST_F(Viewer, ColourOneBecomesElevenAndStays) {
  t.file("c/work/song.txt", "Am\r\n");
  Start();
  s().press("F5").press("F5");  // 11, 12, 1
  EXPECT_EQ(s().text(65, 1, 7), "Color 1");
  s().press("F10").press("Esc");  // nothing chosen: the colour stays 1
  s().press("F5");
  EXPECT_EQ(s().text(65, 1, 8), "Color 2 ");
  // F6 steps back from 2 to 1, so the viewer is entered with colour 1 again.
  s().press("F6").press("F10");
  Highlight("song");
  s().press("Enter").press("Esc");
  s().press("F5");
  EXPECT_EQ(s().text(65, 1, 8), "Color 12");
}

TEST_F(Viewer, HelpAndChordNamesComeBackToTheViewer) {
  Open("song.txt", NumberedLines(20));
  // Scrolling by one line first makes the position differ from a freshly opened file, so a viewer
  // that came back at the top would fail the checks below.
  s().press("Down");
  const auto viewer = s().console().Cells();
  s().press("F1");
  EXPECT_FALSE(ViewerOpen());
  s().press("Space");
  EXPECT_EQ(s().console().Cells(), viewer);
  s().press("F8");
  EXPECT_FALSE(ViewerOpen());
  s().press("Space");
  EXPECT_TRUE(ViewerOpen());
  EXPECT_EQ(Range(), "2..14");
  s().press("Esc");
  EXPECT_EQ(s().text(35, 1, 12), Name12("A", 1)) << "the main board is back";
}

TEST_F(Viewer, F4SwitchesTheSaverWithABlip) {
  Open("song.txt", NumberedLines(3));
  // Tones recorded before the key press are skipped by counting them first. F4 must then add two
  // entries: 300 Hz, and 0 Hz 50 ms later.
  const size_t tones = s().backend().Tones().size();
  s().press("F4");
  const auto& after = s().backend().Tones();
  ASSERT_EQ(after.size(), tones + 2);
  EXPECT_EQ(after[tones].hz, 300);
  EXPECT_EQ(after[tones + 1].hz, 0);
  EXPECT_EQ(after[tones + 1].atMs - after[tones].atMs, 50u);
}

TEST_F(Viewer, EveryLineBlockIsGivenBack) {
  t.file("c/work/song.txt", NumberedLines(3000));
  Start();
  // Measured before the selector opens, so anything the selector kept would show up in the later
  // comparisons as well.
  const size_t free = s().console().FreeMemory();
  s().press("F10");
  Highlight("song");
  s().press("Enter");
  EXPECT_EQ(s().console().FreeMemory(), free - 3000 * 16);  // a paragraph per line
  s().press("Esc");
  EXPECT_EQ(s().console().FreeMemory(), free);
  // The sum of free memory alone would not reveal gaps; the largest block being equal to it shows
  // that the memory is in one piece again.
  EXPECT_EQ(s().console().LargestFreeBlock(), free);
}

// The number of lines loaded is not fixed here, only its first digit. Taking 16-byte blocks from
// 2000 bytes in one piece leaves 256 after 109 blocks and 240 after 110, so the limit of 255
// checked below is first met at 110.
TEST_F(Viewer, LoadingStopsWhenMemoryRunsShort) {
  // The two screen slots and about a hundred line blocks of 16 bytes.
  Open("many.txt", NumberedLines(1000), 8000 + 2000);
  const std::string status = s().text(1, 15, 62);
  EXPECT_EQ(status.substr(0, 18), " File: MANY.TXT, 1") << status;
  EXPECT_NE(status.find(" Lines,  "), std::string::npos) << "shown as the whole file";
  EXPECT_LE(s().console().LargestFreeBlock(), 255u);
  s().press("End");
  // The number after ".." is the last line loaded, and the bottom row must show that very line,
  // whatever the count turned out to be.
  const std::string range = Range();
  EXPECT_EQ(TextRow(14), "line " + range.substr(range.find("..") + 2));
  s().press("Esc");
  // The 8000 bytes of the screen slots stay in use after the viewer closes; the other 2000 are all
  // free again.
  EXPECT_EQ(s().console().FreeMemory(), 2000u);
}

TEST_F(Viewer, AFileWhoseReadingFailsPartWayShowsNoLines) {
  // The disk gives an error 20,000 bytes into a 3000-line file, past the piece the selector's
  // text test reads: what was read before must not show as if it were the whole song.
  for (const std::string name : {"song.txt", "song.cho"}) {
    SCOPED_TRACE(name);
    t.file("c/work/" + name, NumberedLines(3000));
    testing::FailReadingFrom(t.path("c/work/" + name), 20000);
    Start();
    const size_t free = s().console().FreeMemory();
    s().press("F10");
    Highlight("song");
    s().press("Enter");
    // An empty path ends the simulated error, so it does not reach the next round or later tests.
    testing::FailReadingFrom("", 0);
    ASSERT_TRUE(ViewerOpen());
    std::string shown = name;
    // The status row shows the name in capitals. The cast to unsigned char is needed because
    // toupper is undefined for negative values other than EOF.
    for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(s().text(1, 15, 27), " File: " + shown + ", 0 Lines,  ");
    EXPECT_EQ(TextRow(2), "");
    EXPECT_EQ(s().console().FreeMemory(), free) << "no line block kept";
    // Both rounds use the same folder and highlight "song" without an extension, so the first file
    // has to go before song.cho is looked for.
    std::remove(t.path("c/work/" + name).c_str());
  }
}

TEST_F(Viewer, AFileThatChangesWhileItIsReadShowsOneWholeReading) {
  // The viewer shows its first page before all the lines are in memory, and reads the file
  // again for them: another program may write the file or the disk may fail in between. What
  // is shown is then one whole reading of the file, or nothing; never old lines mixed with new.
  const std::string old = NumberedLines(3000);
  std::string firstChanged = old;
  // Six characters replace six, so the file's length, its line count and all later bytes stay the
  // same. Only the text of the first page can give this change away.
  firstChanged.replace(0, 6, "LINE 1");
  struct Case {
    const char* what;
    uint64_t offset;  // the change comes before the nth read that takes in this byte
    int nth;
    std::string content;  // the file afterwards; empty: its reading fails from there on
    bool stamped;         // the change shows in the file's size or times
    int lines;            // the lines shown
    std::string first, last;
  };
  // The selector's text test also reads the start of the file, so byte 0 is read once more often
  // than byte 20000. The third read of the one and the second of the other both belong to the
  // viewer's second reading.
  const Case cases[] = {
      {"other lines", 20000, 2, NumberedLines(2500, "new line "), true, 2500, "new line 1",
       "new line 2500"},
      {"one line more", 20000, 2, old + "line 3001\r\n", true, 3001, "line 1", "line 3001"},
      {"longer lines, unstamped", 20000, 2, NumberedLines(3000, "new line "), false, 3000,
       "new line 1", "new line 3000"},
      {"other letters on the first page, unstamped", 0, 3, firstChanged, false, 3000, "LINE 1",
       "line 3000"},
      {"the second reading fails", 20000, 2, "", true, 0, "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string file = t.path("c/work/song.txt");
    t.file("c/work/song.txt", old);
    // The change is made in one of three ways: reads fail from the offset on, the real file is
    // rewritten, or other content is served while the file on disk stays as it was. The lambda
    // holds references to k and file, so it must be cleared within the same round.
    testing::ChangeBeforeReading(file, k.offset, k.nth, [&] {
      if (k.content.empty()) {
        testing::FailReadingFrom(file, k.offset);
      } else if (k.stamped) {
        t.file("c/work/song.txt", k.content);
      } else {
        testing::ServeInsteadOf(file, k.content);
      }
    });
    Start();
    const size_t free = s().console().FreeMemory();
    s().press("F10");
    Highlight("song");
    s().press("Enter");
    testing::ChangeBeforeReading("", 0, 0, {});
    testing::FailReadingFrom("", 0);
    ASSERT_TRUE(ViewerOpen());
    testing::ServeInsteadOf("", {});
    const std::string status = " File: SONG.TXT, " + std::to_string(k.lines) + " Lines,  ";
    EXPECT_EQ(s().text(1, 15, static_cast<int>(status.size())), status);
    EXPECT_EQ(TextRow(2), k.first);
    s().press("End");
    // A file of 13 lines or more has its last line on row 14 after End; with no lines loaded, row
    // 2 is checked for being empty instead.
    EXPECT_EQ(TextRow(k.lines == 0 ? 2 : 14), k.last);
    if (k.lines == 0) {
      EXPECT_EQ(s().console().FreeMemory(), free) << "no line block kept";
    }
    s().press("Esc");
    EXPECT_EQ(s().console().FreeMemory(), free);
  }
}

// The session body sets up the program itself and calls the viewer directly, past the selector,
// with a name that was never created. No lines gives the range 1..0, since the first number stays
// at 1 while the last is the line count.
TEST_F(Viewer, AFileThatCannotBeOpenedShowsNoLines) {
  // Only reachable when the file goes away after the selector tested it.
  t.file("c/work/song.txt", "Am\r\n");
  SessionOptions o;
  o.console.driveRoots = {t.path("c")};
  o.console.startDirectory = t.path("c/work");
  Session v(
      [](Console& c) {
        Program p(c);
        FillChordCatalogue(p.catalogue);
        c.AllocateSnapshots();
        ViewTextFile(p, "gone.txt");
      },
      o);
  EXPECT_EQ(v.text(1, 15, 27), " File: GONE.TXT, 0 Lines,  ");
  EXPECT_EQ(v.text(63, 15, 11), "Lines: 1..0");
  EXPECT_EQ(v.text(1, 2, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace tks
