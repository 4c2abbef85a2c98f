/*
 * Checks how a folder listing is filtered, filled, ordered and turned into rows of text. Most
 * tests feed ListDirectory from a scripted search, which can give exact attributes, sizes and
 * sequences; the last one reads a temporary tree through the console. List positions start at 1.
 * The return value and Count agree until the list is full at 80, after which only the return value
 * grows. OrderEntries works on a list already filled, with the program's DriveCount set to the
 * number of drives listed.
 */
#include "files/entry_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "console/cp866.h"
#include "console/headless/headless_backend.h"
#include "files/temp_tree.h"
#include "program/program.h"

namespace tks {
namespace {

using testing::TempTree;

// A directory search that gives a fixed list of entries.
class ScriptedSearch : public EntrySearch {
 public:
  explicit ScriptedSearch(std::vector<SearchEntry> entries) : entries_(std::move(entries)) {}
  // Rewinds before giving the first entry, so one object can be searched again from the start.
  int First(SearchEntry& e) override {
    next_ = 0;
    return Next(e);
  }
  int Next(SearchEntry& e) override {
    // At the end the caller's entry is left untouched, and only the nonzero result tells that
    // nothing came.
    if (next_ >= entries_.size()) return 18;
    e = entries_[next_++];
    return 0;
  }
  // Uses up what it counts: with three entries and one handed out it gives 2, and the following
  // Next finds nothing.
  int CountRemaining() override {
    const int rest = static_cast<int>(entries_.size() - next_);
    next_ = entries_.size();
    return rest;
  }

 private:
  std::vector<SearchEntry> entries_;
  size_t next_ = 0;
};

// "F12": names with a number (built with snprintf, which GCC 12 does not warn about).
std::string Numbered(const char* prefix, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%d", prefix, n);
  return buffer;
}

SearchEntry Dir(std::string name) {
  return {std::move(name), 0x10, 0};
}
// The defaults make a plain file, with only the archive attribute set.
SearchEntry File(std::string name, uint32_t size = 10, uint8_t attr = 0x20) {
  return {std::move(name), attr, size};
}

std::vector<std::string> Names(const EntryList& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Count; ++i) out.push_back(list[i].Name);
  return out;
}

TEST(EntryListTest, ASubdirectoryWithTwoDrives) {
  ScriptedSearch search({Dir("."), Dir(".."), Dir("GAMES"), File("README.TXT", 1234)});
  EntryList list;
  // Two drives plus three of the four found entries, as "." is dropped. File names come out in
  // lower case, folder names as given.
  EXPECT_EQ(ListDirectory(2, search, list), 5);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C:\\", "D:\\", "..", "GAMES", "readme.txt"}));
  const std::string bar = "\xB3";
  const std::string rows[] = {
      bar + "C:\\         " + bar + "[ DRIVE ]" + bar,
      bar + "D:\\         " + bar + "[ DRIVE ]" + bar,
      bar + "..          " + bar + "\x10UP--DIR\x11" + bar,
      bar + "GAMES       " + bar + SubDirMarker + bar,
      bar + "readme   txt" + bar + "     1234" + bar,
  };
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(EntryRowText(list[i]), rows[i - 1]) << i;
    // Three bars, 12 characters of name and 9 of size or kind, at one byte each in CP866.
    EXPECT_EQ(EntryRowText(list[i]).size(), 24u);
  }
  EXPECT_EQ(EntryRowText(DirEntry{}), bar + std::string(12, ' ') + bar + std::string(9, ' ') + bar);
  // The 12 characters of a file name are 8 for the name, a space and 3 for the extension.
  EXPECT_EQ(EntryRowText(DirEntry{"a.c", "       10"}),
            bar + "a        c  " + bar + "       10" + bar);
  // Positions up to 17 are emptied even when the list is short.
  for (int i = 6; i <= 17; ++i) EXPECT_TRUE(list[i].Name.empty() && list[i].Info.empty()) << i;
}

TEST(EntryListTest, HiddenAndSystemKindsAreLeftOutOthersStay) {
  // The filter can't be a test of single bits: 0x02 is dropped, while 0x06 and 0x22, which contain
  // that bit, are kept.
  const uint8_t dropped[] = {0x02, 0x03, 0x04, 0x26, 0x27, 0x28};
  const uint8_t kept[] = {0x00, 0x01, 0x06, 0x07, 0x08, 0x12, 0x20, 0x21, 0x22, 0x24, 0x30};
  std::vector<SearchEntry> entries;
  for (uint8_t a : dropped) entries.push_back(File(Numbered("DROP", a), 5, a));
  for (uint8_t a : kept) entries.push_back(File(Numbered("KEEP", a), 5, a));
  entries.push_back(Dir("."));
  // Placed last on purpose: no later entry would overwrite whatever it left in the list.
  entries.push_back(File("LASTDROP", 5, 0x02));
  ScriptedSearch search(entries);
  EntryList list;
  EXPECT_EQ(ListDirectory(0, search, list), static_cast<int>(std::size(kept)));
  EXPECT_TRUE(list[list.Count + 1].Name.empty()) << "a dropped last entry leaves no ghost";
  for (int i = 1; i <= list.Count; ++i) {
    EXPECT_EQ(list[i].Name.substr(0, 4), "keep") << "lower case, as files are";
    // 0x12 and 0x30 contain the directory bit and are still listed as files.
    EXPECT_EQ(list[i].Info, "        5") << "not exactly 0x10: a file, size shown";
  }
}

TEST(EntryListTest, MoreThanEightyEntriesAreCountedButNotKept) {
  std::vector<SearchEntry> entries = {Dir("."), Dir("..")};
  for (int i = 0; i < 100000; ++i) entries.push_back(File(Numbered("F", i)));
  // Arrives when the list is already full, where entries are counted without being filtered, so it
  // is the last + 1 in the expected total.
  entries.push_back(File("HIDDEN", 1, 0x02));
  ScriptedSearch search(entries);
  EntryList list;
  // Two drives, ".." and the first 77 files are kept; "." was dropped before the list filled.
  EXPECT_EQ(ListDirectory(2, search, list), 2 + 1 + 100000 + 1);
  EXPECT_EQ(list.Count, 80);
  // 80 places less two drives and ".." leave 77 files, f0 to f76.
  EXPECT_EQ(list[80].Name, "f76");

  // Dropped entries do not use up places while the list is filling.
  std::vector<SearchEntry> mixed;
  // 79 files fill all but one place, SYS is dropped, LAST takes place 80 and OVER is only counted,
  // which makes 81.
  for (int i = 0; i < 79; ++i) mixed.push_back(File(Numbered("F", i)));
  mixed.push_back(File("SYS", 0, 0x04));
  mixed.push_back(File("LAST"));
  mixed.push_back(File("OVER"));
  ScriptedSearch search2(mixed);
  EXPECT_EQ(ListDirectory(0, search2, list), 81);
  EXPECT_EQ(list[80].Name, "last");
}

TEST(EntryListTest, TenDigitSizesKeepTheirFirstNineDigits) {
  ScriptedSearch search({File("HUGE.BIN", 4294967295u), File("EMPTY", 0)});
  EntryList list;
  ListDirectory(0, search, list);
  // 4294967295 has one digit more than the column of nine, and it is the last one that goes.
  EXPECT_EQ(list[1].Info, "429496729");
  EXPECT_EQ(list[2].Info, "        0");
}

TEST(EntryListTest, NoDrivesAndAnEmptyFolderGiveAnEmptyList) {
  ScriptedSearch search({});
  EntryList list;
  // A leftover count shows that the listing resets the list even when it finds nothing.
  list.Count = 5;
  EXPECT_EQ(ListDirectory(0, search, list), 0);
  EXPECT_EQ(list.Count, 0);
}

// The expected order puts "..", then folders, then files, but does not keep the found order within
// a kind: F1, D1, F2, D2 becomes D1, D2, f2, f1, and in the first case D1 ends up behind D3.
TEST(EntryListTest, OrderEntriesTwoPasses) {
  struct Case {
    std::vector<SearchEntry> found;
    std::vector<std::string> ordered;
  } cases[] = {
      {{Dir("D1"), Dir("D2"), File("F1"), Dir("D3")}, {"D2", "D3", "D1", "f1"}},
      {{File("F1"), Dir("D1"), File("F2"), Dir("D2")}, {"D1", "D2", "f2", "f1"}},
      {{File("F1"), File("F2"), Dir("D1")}, {"D1", "f2", "f1"}},
      {{Dir("."), Dir(".."), File("F1"), Dir("D1")}, {"..", "D1", "f1"}},
      // ".." given later is ordered like any folder
      {{File("F1"), Dir(".."), Dir("D1")}, {"..", "D1", "f1"}},
      {{Dir("D1"), Dir(".."), File("F1")}, {"..", "D1", "f1"}},
  };
  for (const auto& c : cases) {
    // Each case runs without and with drives, which must stay in front and leave the order of the
    // rest unchanged.
    for (int drives : {0, 2}) {
      ScriptedSearch search(c.found);
      EntryList list;
      ListDirectory(drives, search, list);
      std::vector<std::string> want;
      if (drives) want = {"C:\\", "D:\\"};
      want.insert(want.end(), c.ordered.begin(), c.ordered.end());
      HeadlessBackend backend;
      Console con(backend);
      Program p(con);
      // Set by hand because the listing above got its drive count as an argument, while
      // OrderEntries is given the program.
      p.state.DriveCount = static_cast<uint8_t>(drives);
      OrderEntries(p, list);
      EXPECT_EQ(Names(list), want) << c.ordered[0] << " drives " << drives;
    }
  }
}

TEST(EntryListTest, ListsTheCurrentFolderOfTheConsole) {
  TempTree t;
  t.dir("c/sub/GAMES").file("c/sub/README.TXT", std::string(1234, 'x'));
  t.file("c/sub/.hidden").fifo("c/sub/pipe").dir("d");
  HeadlessBackend backend;
  ConsoleOptions options;
  options.driveRoots = {t.path("c"), t.path("d")};
  options.startDirectory = t.path("c/sub");
  Console con(backend, options);
  Program p(con);
  p.state.DriveCount = 2;
  EntryList list;
  // Two drives, "..", GAMES and README.TXT; the dot file and the pipe are not listed.
  EXPECT_EQ(ListDirectory(p, list), 5);
  OrderEntries(p, list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C:\\", "D:\\", "..", "GAMES", "readme.txt"}));
  EXPECT_EQ(list[5].Info, "     1234");
  // In a drive root there is no "..": folders follow the drives directly.
  ASSERT_EQ(con.ChangeDirectory("C:\\"), 0);
  // The same list is filled again and must shrink from five entries to three, with nothing of the
  // subfolder left.
  ListDirectory(p, list);
  OrderEntries(p, list);
  // The folder is named sub on disk and is listed in upper case.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C:\\", "D:\\", "SUB"}));
}

}  // namespace
}  // namespace tks
