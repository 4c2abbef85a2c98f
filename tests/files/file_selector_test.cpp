// The file selector on real folders, key by key.

#include "files/file_selector.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "console/headless/headless_backend.h"
#include "console/host_disk.h"
#include "files/entry_list.h"
#include "files/failing_folder.h"
#include "files/files_fixture.h"
#include "program/program.h"

namespace tks {
namespace {

using testing::AsUnprivilegedUser;
using testing::FilesScreen;

// One column on the screen but three bytes in UTF-8, which counts wherever a row is cut by bytes.
const std::string kBar = "│";

// The list as the selector orders it, from a console of its own on the same folders.
std::vector<std::string> OrderedRows(const std::vector<std::string>& roots,
                                     const std::string& start) {
  // Lists and orders the entries directly, without opening the selector, so that a scrolled window
  // can be compared with the whole list and not just with the rows in view.
  HeadlessBackend backend;
  ConsoleOptions o;
  o.driveRoots = roots;
  o.startDirectory = start;
  Console con(backend, o);
  Program p(con);
  // Set by hand because the program's own start-up does not run here.
  p.state.DriveCount = static_cast<uint8_t>(roots.size());
  EntryList list;
  ListDirectory(p, list);
  OrderEntries(p, list);
  std::vector<std::string> rows;
  // The list counts from 1, so entry n ends up in rows[n - 1]. The conversion to UTF-8 makes the
  // texts comparable with what WindowRow returns.
  for (int i = 1; i <= list.Count; ++i) rows.push_back(Utf8FromCp866(EntryRowText(list[i])));
  return rows;
}

using Selector = FilesScreen;

TEST_F(Selector, WindowFramePromptLegendAndTheExampleRows) {
  t.dir("c/work/GAMES").file("c/work/README.TXT", std::string(1234, 'x'));
  OpenSelector();
  EXPECT_EQ(s().text(3, 2, 26), "╔════════════════════════╗");
  EXPECT_EQ(s().text(3, 19, 26), "╚════════════════════════╝");
  // The frame takes screen rows 2 and 19, which leaves 16 rows between them: window row r is
  // screen row r + 2.
  for (int row = 3; row <= 18; ++row) {
    EXPECT_EQ(s().text(3, row, 1), "║");
    EXPECT_EQ(s().text(28, row, 1), "║");
    EXPECT_EQ(s().attr(3, row), 0x0F);
  }
  EXPECT_EQ(s().text(1, 20, 30), "Выберите файл и нажмите Enter.");
  EXPECT_EQ(s().attr(1, 20), 0x0F);
  EXPECT_EQ(s().text(1, 25, 71),
            " Keys: Up Down PgUp PgDown Home End; Максимальное количество файлов 80!");
  EXPECT_EQ(s().attr(71, 25), 0x70);
  EXPECT_EQ(s().attr(31, 10), 0x07);  // the cleared area around the window
  // Each row fills the 24 columns inside the frame: three bars, 12 columns of name and extension,
  // and 9 of size or kind. Folder names show in capitals and file names in small letters, whatever
  // their case on disk.
  const std::string rows[] = {
      kBar + "C:\\         " + kBar + "[ DRIVE ]" + kBar,
      kBar + "D:\\         " + kBar + "[ DRIVE ]" + kBar,
      kBar + "..          " + kBar + "►UP--DIR◄" + kBar,
      kBar + "GAMES       " + kBar + "►SUB-DIR◄" + kBar,
      kBar + "readme   txt" + kBar + "     1234" + kBar,
      kBar + "            " + kBar + "         " + kBar,
  };
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(WindowRow(r), rows[r - 1]) << r;
  EXPECT_EQ(WindowRow(16), rows[5]);
  EXPECT_EQ(HighlightedRow(), 3) << "the first entry after the drives";
  // Screen row 5 is window row 3, the highlighted one; rows 6 and 18 show that a listed entry and
  // an empty row share the plain colour.
  EXPECT_EQ(s().attr(4, 5), 0x31);
  EXPECT_EQ(s().attr(4, 6), 0x1B);
  EXPECT_EQ(s().attr(4, 18), 0x1B);
}

TEST_F(Selector, DownStopsOnTheLastOfFifteenEntries) {
  for (int i = 0; i < 12; ++i) t.file("c/work/f" + std::to_string(i) + ".txt", "x\r\n");
  OpenSelector();  // 2 drives, "..", 12 files
  // Twelve presses lead from row 3 to row 15; the other eight must change nothing, though row 16
  // of the window is still free.
  for (int i = 0; i < 20; ++i) s().press("Down");
  EXPECT_EQ(HighlightedRow(), 15);
  EXPECT_EQ(NameAt(16), "");
  s().press("End");
  EXPECT_EQ(HighlightedRow(), 15);
  s().press("Home");
  EXPECT_EQ(HighlightedRow(), 3);
}

TEST_F(Selector, PagingThroughFortyEntries) {
  for (int i = 0; i < 37; ++i) t.file("c/work/f" + std::to_string(i) + ".txt", "x\r\n");
  const auto rows = OrderedRows({t.path("c"), t.path("d")}, t.path("c/work"));
  ASSERT_EQ(rows.size(), 40u);
  OpenSelector();
  // `top` is the number of the entry on window row 1, counted from 1. Row 16 then shows entry top
  // + 15, which is rows[top + 14].
  const auto expectWindow = [&](int top, int highlighted, const char* step) {
    EXPECT_EQ(WindowRow(1), rows[top - 1]) << step;
    EXPECT_EQ(WindowRow(16), rows[top + 14]) << step;
    EXPECT_EQ(HighlightedRow(), highlighted) << step;
  };
  s().press("PgDn");
  expectWindow(17, 1, "PgDown");
  // A full page from 17 would put 33 on top and leave the window half empty. The top stops at 40 -
  // 16 + 1 = 25 instead, and the highlight goes to the last entry.
  s().press("PgDn");
  expectWindow(25, 16, "PgDown again: entry 40 on row 16");
  s().press("PgUp");
  expectWindow(9, 16, "PgUp");
  // From top 9 a page of 16 would lead above the list, so the top stops at 1 while the highlight
  // keeps its row. Only a further PgUp, with the top already at 1, takes the highlight to the
  // first entry after the drives.
  s().press("PgUp");
  expectWindow(1, 16, "PgUp again");
  s().press("PgUp");
  expectWindow(1, 3, "PgUp at the top");
  // The capital letters with the scan codes' values move the same way.
  s().type("Q");
  expectWindow(17, 1, "Q as PgDown");
  s().type("O");
  expectWindow(25, 16, "O as End");
  s().type("H");
  expectWindow(25, 15, "H as Up");
  s().type("G");
  expectWindow(1, 3, "G as Home");
  // Thirteen steps take the highlight from row 3 to row 16 without scrolling; the next one has to
  // move the window, so the top becomes 2.
  for (int i = 0; i < 13; ++i) s().type("P");
  expectWindow(1, 16, "P as Down");
  s().type("P");
  expectWindow(2, 16, "Down scrolls at the last row");
  s().type("I");
  expectWindow(1, 16, "I as PgUp");
}

TEST_F(Selector, AnExtendedKeyDrawsTheWindowOnceMoreForItsPrefix) {
  for (int i = 0; i < 5; ++i) t.file("c/work/f" + std::to_string(i) + ".txt", "x\r\n");
  OpenSelector();
  // Counts how often the screen was presented during one key. Both keys move the highlight down
  // one row, so a difference between them comes from how the key is delivered, not from what it
  // does.
  const auto presentsFor = [&](auto press) {
    const uint64_t before = s().backend().Presents();
    press();
    return s().backend().Presents() - before;
  };
  const uint64_t plain = presentsFor([&] { s().type("P"); });
  const uint64_t extended = presentsFor([&] { s().press("Down"); });
  // An extended key arrives as two codes, a prefix and then the scan code, and the window is drawn
  // again after the first. Typing the letter P delivers the second code alone.
  EXPECT_EQ(extended, plain + 1);
  EXPECT_EQ(HighlightedRow(), 5) << "both moved";
}

TEST_F(Selector, NoDrivesAndAnEmptyFolderGiveAnEmptyListThatRefusesEnter) {
  t.dir("empty");
  // A drive whose folder is missing counts as no drive at all.
  OpenSelector({t.path("missing")}, t.path("empty"));
  // Not even \"..\" is listed here, so the first row holds nothing but the bars and blanks.
  EXPECT_EQ(WindowRow(1), kBar + std::string(12, ' ') + kBar + std::string(9, ' ') + kBar);
  EXPECT_EQ(s().attr(4, 3), 0x1B) << "an empty row keeps its colour under the highlight";
  // With no entry under the highlight, Enter gives the same message as a file of unsuitable size
  // and must not try to open anything.
  s().press("Enter");
  EXPECT_EQ(s().text(8, 1, 16), "Check File Size!");
  EXPECT_EQ(s().attr(8, 1), 0x8D);
}

TEST_F(Selector, WithSixteenDrivesOrMoreTheHighlightStillFindsTheFirstEntry) {
  std::vector<std::string> roots;
  // The folders have to be created, since a root whose folder is missing would not count as a
  // drive.
  for (int i = 0; i < 17; ++i)
    roots.push_back(t.dir("drive" + std::to_string(i)).path("drive" + std::to_string(i)));
  t.dir("drive0/work").file("drive0/work/song.txt", "Am\r\n");
  OpenSelector(roots, t.path("drive0/work"));
  // Entry 18 does not fit into the first 16 rows, so the window opens scrolled to top 3. That puts
  // the third drive, E:, on row 1 and \"..\" on row 16.
  EXPECT_EQ(HighlightedRow(), 16);
  EXPECT_EQ(NameAt(16), "..") << "entry 18, after the 17 drives";
  EXPECT_EQ(NameAt(1), "E:\\");
  // Entry 19 is the last one; reaching it scrolls the window by one more row. Home must then find
  // \"..\" again, not drive C:.
  s().press("Down");
  EXPECT_EQ(NameAt(16), "song");
  s().press("Home");
  EXPECT_EQ(NameAt(HighlightedRow()), "..");
}

TEST_F(Selector, CheckFileSizeStaysUntilAKeyThatThenActs) {
  // One byte above the largest size accepted; a file of exactly 500000 bytes opens in
  // TextTestAtItsLimits.
  t.file("c/work/empty.txt").file("c/work/big.txt", std::string(500001, 'x'));
  // Sparse, so the 5 GiB are only a length and take next to no room on the disk.
  t.sparse("c/work/huge.bin", 5LL << 30);
  OpenSelector();
  Highlight("big");
  const int bigRow = HighlightedRow();
  EXPECT_EQ(s().attr(4, bigRow + 2), 0x34) << "too large: red on cyan under the highlight";
  s().press("Enter");
  EXPECT_EQ(s().text(8, 1, 16), "Check File Size!");
  s().press("Enter");  // removes the message, then chooses again
  EXPECT_EQ(s().text(8, 1, 16), "Check File Size!");
  // The key both clears the message and moves the highlight, which is why the row of the large
  // file can be checked in its plain colour afterwards.
  s().press("Up");
  EXPECT_EQ(s().text(8, 1, 16), std::string(16, ' '));
  EXPECT_EQ(s().attr(8, 1), 0x8D);
  EXPECT_EQ(s().attr(4, bigRow + 2), 0x1C) << "light red on blue off the highlight";
  Highlight("huge");  // over 4 GiB: the size reads as 4294967295, of which 9 digits show
  // The 27 are bytes, not columns: 3 for a bar, 12 for the name, 3 for the next bar and 9 digits.
  EXPECT_EQ(WindowRow(HighlightedRow()).substr(0, 27), kBar + "huge     bin" + kBar + "429496729");
  s().press("Enter");
  EXPECT_EQ(s().text(8, 1, 16), "Check File Size!");
  s().press("Home");
  Highlight("empty");
  s().press("Enter");
  EXPECT_EQ(s().text(8, 1, 16), "Check File Size!");
  s().press("Esc");  // removes the message and ends the selector
  EXPECT_FALSE(SelectorOpen());
}

TEST_F(Selector, TextTestAtItsLimits) {
  // With 252 letters the LF is byte 254 and the file passes as text; with 253 it is byte 255 and
  // comes too late. The NUL in nullate.txt is likewise byte 255 and does no harm, while the one in
  // nulcrlf.txt is byte 6 and rules the file out. Literals with NULs carry their length, as they
  // would otherwise end at the first one, and they are split after \\x1A and \\x7F because the A
  // or E that follows would be read as another hex digit.
  struct Case {
    std::string file, content, name;
    bool text;
  } cases[] = {
      {"ok252.txt", std::string(252, 'a') + "\r\nnext\r\n", "ok252", true},
      {"no253.txt", std::string(253, 'a') + "\r\nnext\r\n", "no253", false},
      {"unix.txt", "Am C G\nF\n", "unix", true},
      {"eof.txt",
       "\x1A"
       "Am\r\n",
       "eof", false},
      {"binary.bin",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                   16) +
           std::string(300, '\xC3'),
       "binary", false},
      {"exact.txt", "Am\r\n" + std::string(499996, 'x'), "exact", true},  // 500000 bytes
      // A program with a stray LF among its first bytes, as a copy of an ELF binary has.
      {"prog",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3E\0\x01\0\0\0\x0A\x10\0\0",
                   28) +
           std::string(3000, '\0'),
       "prog", false},
      {"nulcrlf.txt", std::string("Am\r\nC\0G\r\n", 9), "nulcrlf", false},
      {"nullate.txt", "Am\r\n" + std::string(250, 'x') + std::string(1, '\0'), "nullate", true},
  };
  // All the files are made before the selector opens, because it shows the folder as it was when
  // listed.
  for (const auto& c : cases) t.file("c/work/" + c.file, c.content);
  OpenSelector();
  for (const auto& c : cases) {
    Highlight(c.name);
    s().press("Enter");
    if (c.text) {
      EXPECT_TRUE(ViewerOpen()) << c.file;
      // Esc leaves the viewer and F10 opens the selector again, ready for the next case.
      s().press("Esc").press("F10");
    } else {
      const std::string message = c.file + " is not a text file";
      EXPECT_EQ(s().text(1, 1, static_cast<int>(message.size())), message) << c.file;
      EXPECT_EQ(s().attr(1, 1), 0x8D);
      s().press("Home");
      // The longest message here, the one for nulcrlf.txt, has 30 characters, so 31 columns cover
      // every case.
      EXPECT_EQ(s().text(1, 1, 31), std::string(31, ' ')) << c.file;
    }
  }
}

TEST_F(Selector, FilesThatCannotBeReadAndFoldersThatCannotBeEnteredKeepTheSelectorOpen) {
  t.file("c/work/gone.txt", "a\r\n").dir("c/work/gone-dir");
  OpenSelector();
  // The entries stay on the screen although nothing is behind them any more, so the failure shows
  // up only when Enter tries to open one.
  t.remove("c/work/gone.txt").remove("c/work/gone-dir");  // after the listing
  Highlight("gone");
  s().press("Enter");
  EXPECT_EQ(s().text(8, 1, 22), " Can't read this file!");
  EXPECT_EQ(s().attr(8, 1), 0x8D);
  s().press("Down");
  // Both messages take 22 columns, so the same width checks that either one is fully cleared.
  EXPECT_EQ(s().text(8, 1, 22), std::string(22, ' '));
  Highlight("GONE-DIR");
  s().press("Enter");
  EXPECT_EQ(s().text(8, 1, 22), "Can't enter directory!");
  s().press("Home");
  EXPECT_EQ(s().text(8, 1, 22), std::string(22, ' '));
  EXPECT_TRUE(SelectorOpen());
  EXPECT_EQ(HighlightedRow(), 3);
}

// A folder that may be opened and passes the access check, but whose reading then fails.
TEST_F(Selector, AFolderThatCannotBeListedIsNotEntered) {
  t.dir("c/work/broken").file("c/work/broken/x.txt", "x\r\n").file("c/work/song.txt", "Am\r\n");
  struct Case {
    std::string what, name;
  };
  std::vector<Case> cases = {{"reading fails", "BROKEN"}};
  // Has to follow the creation of the folder, whose device and inode are looked up in this call.
  testing::FailReadingOf(t.path("c/work/broken"));
  // Root may open and enter this folder of the kernel's, but not read it.
  if (DIR* maps = opendir("/proc/1/map_files")) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before the loop.
    errno = 0;
    while (readdir(maps)) {
    }
    // Used only where the folder passes the access check and still fails to read; elsewhere the
    // first case stands alone.
    if (errno != 0 && access("/proc/1/map_files", R_OK | X_OK) == 0) {
      t.link("/proc/1/map_files", "c/work/maps");
      cases.push_back({"/proc/1/map_files", "MAPS"});
    }
    closedir(maps);
  }
  OpenSelector();
  for (const auto& c : cases) {
    Highlight(c.name);
    const int row = HighlightedRow();
    s().press("Enter");
    EXPECT_EQ(s().text(8, 1, 22), "Can't enter directory!") << c.what;
    // The current folder must be the old one again, or the list on the screen and the disk would
    // disagree about where the next choice leads.
    EXPECT_EQ(s().console().Disk().CurrentHostDirectory(), t.path("c/work")) << c.what;
    s().press("Down");  // ends the message and moves on in the folder listed before
    EXPECT_EQ(s().text(8, 1, 22), std::string(22, ' ')) << c.what;
    EXPECT_EQ(HighlightedRow(), row + 1) << c.what;
    EXPECT_EQ(NameAt(3), "..") << c.what;
    EXPECT_NE(RowOf("song"), 0) << c.what;
  }
  // With the failure lifted, the same entry has to work, which shows that the refusal came from
  // the reading and left nothing behind.
  testing::FailReadingOf("");
  Highlight("BROKEN");
  s().press("Enter");
  EXPECT_EQ(NameAt(4), "x") << "entered once it can be read";
}

TEST_F(Selector, PermissionsAreRespected) {
  t.dir("c/work/closed", 0000).file("c/work/secret.txt", "s\r\n", 0000);
  // Mode 0000 does not hold root back, so the selector has to run as another user for the refusals
  // to appear.
  EXPECT_TRUE(AsUnprivilegedUser([&] {
    OpenSelector();
    bool ok = true;
    Highlight("CLOSED");
    s().press("Enter");
    ok &= s().text(8, 1, 22) == "Can't enter directory!";
    s().press("Home");
    Highlight("secret");
    s().press("Enter");
    ok &= s().text(8, 1, 22) == " Can't read this file!";
    ok &= SelectorOpen();
    // The result goes back as a bool. HasFailure adds the checks inside Highlight, which record a
    // failure without returning one; the leading :: is needed because plain testing would find
    // tks::testing here.
    return ok && !::testing::Test::HasFailure();
  }));
}

TEST_F(Selector, DevicesPipesSocketsAndHiddenFilesAreNotListed) {
  t.fifo("c/work/pipe").socket("c/work/sock").device("c/work/null").file("c/work/.hidden");
  t.link("nowhere", "c/work/dangling").file("c/work/song.txt", "Am\r\n");
  OpenSelector();
  // Rows 1 to 3 are the two drives and \"..\", so the song is the only entry of the folder that is
  // left.
  EXPECT_EQ(NameAt(4), "song");
  // Whatever the search gives last, dropped or not, no row below the list shows it.
  for (int r = 5; r <= 16; ++r) EXPECT_EQ(NameAt(r), "") << WindowRow(r);
}

TEST_F(Selector, OddNamesShowAsTheirShortNames) {
  const std::string names[] = {
      "my song.txt", "\x1B[2Jwipe.txt", "bell\x07.txt", "Песня.txt", "Song.TXT", "song.txt", "~~"};
  for (const auto& n : names) t.file("c/work/" + n, "Am\r\n");
  OpenSelector();
  std::vector<std::string> shown;
  // The name stands in columns 5 to 12 and the extension in 14 to 16, so \"~~\", which has none,
  // gives three blanks after the dot.
  for (int r = 4; r <= 10; ++r) shown.push_back(NameAt(r) + "." + s().text(14, r + 2, 3));
  // Both sides are sorted because only the set of names counts: Song.TXT and song.txt are the same
  // name to DOS, and either may be the one that becomes song~1.
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> want = {"__2jwi~1.txt", "bell_~1.txt", "mysong~1.txt", "song.txt",
                                   "song~1.txt",   "~~.   ",      "ПЕСНЯ.txt"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(shown, want);
  // The name and extension columns hold only the glyphs of legal DOS characters.
  for (int row = 3; row <= 18; ++row)
    for (int col = 5; col <= 16; ++col) EXPECT_GE(s().cell(col, row), 0x20) << col << "," << row;
}

TEST_F(Selector, AFileNamedTildeTildeOpensLikeAnyOther) {
  t.file("c/work/~~", "Am\r\n");
  OpenSelector();
  Highlight("~~");
  s().press("Enter");
  EXPECT_TRUE(ViewerOpen());
  EXPECT_EQ(s().text(1, 15, 13), " File: ~~, 1 ");
}

TEST_F(Selector, DrivesAndFoldersAreEnteredAndStayEntered) {
  t.dir("c/work/GAMES/DOOM").file("c/work/GAMES/DOOM/readme.txt", "x\r\n");
  t.file("d/notes.txt", "x\r\n");
  OpenSelector();
  Highlight("GAMES");
  s().press("Enter");
  EXPECT_EQ(NameAt(3), "..");
  EXPECT_EQ(NameAt(4), "DOOM");
  EXPECT_EQ(HighlightedRow(), 3);
  // Down leads from \"..\" to DOOM. Each folder entered puts the highlight back on its first entry
  // after the drives, so the next Enter acts on \"..\".
  s().press("Down").press("Enter");
  EXPECT_EQ(NameAt(4), "readme");
  s().press("Enter");  // ".." goes up
  EXPECT_EQ(NameAt(4), "DOOM");
  s().press("Home").press("Up").press("Up").press("Enter");  // C:\ from anywhere on C:
  // The root of a drive has no \"..\", so its first folder moves up to row 3, straight after the
  // two drives.
  EXPECT_EQ(NameAt(3), "WORK");
  EXPECT_EQ(HighlightedRow(), 3);
  s().press("Up").press("Enter");  // D:\ .
  EXPECT_EQ(NameAt(3), "notes");
  EXPECT_EQ(s().attr(4, 5), 0x31);
  s().press("Esc");
  // Esc chooses no file but keeps the folder reached, and the next F10 relies on that.
  EXPECT_EQ(s().console().Disk().CurrentHostDirectory(), t.path("d"));
  s().press("F10");  // the next F10 starts where the last one ended
  EXPECT_EQ(NameAt(3), "notes");
}

TEST_F(Selector, InAFolderOfTwoHundredSongsTheFirstByNameAreTheOnesListed) {
  std::vector<int> order(200);
  // 73 and 200 share no factor, so each number from 0 to 199 comes up exactly once, in the order
  // 0, 73, 146, 19 and so on.
  for (int i = 0; i < 200; ++i) order[i] = (i * 73) % 200;  // made out of order
  for (int i : order) {
    char name[32];
    std::snprintf(name, sizeof name, "c/work/song%03d.txt", i);
    t.file(name, "Am\r\n");
  }
  t.dir("c/work/zz-last");
  OpenSelector();
  // The count covers everything found, not just what is kept: 2 drives, \"..\", 200 songs and the
  // folder zz-last make 204.
  EXPECT_EQ(s().text(5, 21, 22), "Больше 80 файлов [204]");
  // Two drives, "..", and the 77 first names: no folder among them, song000 to song076.
  for (int r = 4; r <= 16; ++r)
    EXPECT_EQ(NameAt(r), "song" + std::string(r - 4 < 10 ? "00" : "0") + std::to_string(r - 4))
        << r;
  s().press("End");
  EXPECT_EQ(NameAt(16), "song076");
  EXPECT_EQ(NameAt(15), "song075");
}

TEST_F(Selector, AHundredThousandEntries) {
  t.dir("c/work/big");
  for (int i = 0; i < 100000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "c/work/big/%06d.txt", i);
    t.file(name, "x\r\n");
  }
  OpenSelector();
  Highlight("BIG");
  s().press("Enter");
  // Two drives, \"..\" and 100000 files.
  EXPECT_EQ(s().text(5, 21, 25), "Больше 80 файлов [100003]");
  EXPECT_EQ(s().attr(5, 21), 0x03);
  // 80 kept: two drives, "..", 77 files; the last of them is reachable and opens.
  s().press("End");
  EXPECT_EQ(HighlightedRow(), 16);
  const std::string last = NameAt(16);
  // The files have names of six digits, so the length shows that a whole file name stands on the
  // last row.
  EXPECT_EQ(last.size(), 6u);
  s().press("Down");
  EXPECT_EQ(NameAt(16), last) << "nothing after the 80th";
  s().press("Enter");
  EXPECT_TRUE(ViewerOpen());
  s().press("Esc").press("F10").press("Up").press("Enter");  // back in C:\WORK via ..
  EXPECT_EQ(s().text(1, 21, 31), std::string(31, ' ')) << "the count message is cleared";
}

}  // namespace
}  // namespace tks
