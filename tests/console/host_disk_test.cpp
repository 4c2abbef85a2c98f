#include "console/host_disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>

#include "console/cp866.h"
#include "console/host_text.h"
#include "console/short_name_reference.h"
#include "files/temp_tree.h"
#include "support/encoded_text.h"

namespace tks {
namespace {

using testing::AsUnprivilegedUser;
using testing::TempTree;

// Everything one search of "*.*" gives, by name.
std::map<std::string, SearchEntry> Search(HostDisk& disk, uint8_t attributes = 0x3F) {
  std::map<std::string, SearchEntry> out;
  SearchEntry e;
  for (int rc = disk.FindFirstEntry("*.*", attributes, e); rc == 0; rc = disk.FindNextEntry(e))
    out[Utf8FromCp866(e.name)] = e;
  return out;
}

std::string ReadAll(HostDisk& disk) {
  std::string out;
  while (!disk.TextFileEnded()) out.push_back(static_cast<char>(disk.ReadTextChar()));
  return out;
}

TEST(HostDiskTest, StartsOnTheDriveWhoseRootHoldsTheStartFolder) {
  TempTree t;
  t.dir("c/x").dir("d/songs/old");
  struct Case {
    std::string start;
    int drive;
    std::string host;
  } cases[] = {
      {t.path("d/songs/old"), 4, t.path("d/songs/old")},
      {t.path("c/x"), 3, t.path("c/x")},
      {t.path("d"), 4, t.path("d")},
      {t.path(), 3, t.path("c")},  // outside every drive: the root of C:
  };
  for (const auto& c : cases) {
    HostDisk disk({t.path("c"), t.path("d")}, c.start);
    EXPECT_EQ(disk.CurrentDrive(), c.drive) << c.start;
    EXPECT_EQ(disk.CurrentHostDirectory(), c.host) << c.start;
  }
  HostDisk disk({t.path("c"), t.path("d")}, t.path("c"));
  EXPECT_GT(disk.DriveSize(3), 0);
  EXPECT_GT(disk.DriveSize(4), 0);
  EXPECT_EQ(disk.DriveSize(5), -1);
  EXPECT_EQ(disk.DriveSize(1), -1);
}

TEST(HostDiskTest, EveryKindOfEntryGetsItsAttributeByte) {
  TempTree t;
  t.dir("d/sub").dir("d/.hidden-dir").file("d/song.txt", "abc").file("d/.profile", "x");
  t.file("d/empty").sparse("d/huge.bin", 5LL << 30).fifo("d/pipe").socket("d/sock");
  t.device("d/null").link("missing-target", "d/dangling").link("song.txt", "d/alias.txt");
  t.link("sub", "d/subdir-link");
  HostDisk disk({t.path("c"), t.path("d")}, t.path("d"));
  auto found = Search(disk);
  struct Case {
    std::string name;
    uint8_t attr;
    uint32_t size;
  } cases[] = {
      {"SUB", 0x10, 0},      {"HIDDEN~1", 0x10, 0},  {"SONG.TXT", 0x20, 3},
      {"PROFIL~1", 0x02, 1}, {"EMPTY", 0x20, 0},     {"HUGE.BIN", 0x20, 4294967295u},
      {"PIPE", 0x04, 0},     {"SOCK", 0x04, 0},      {"NULL", 0x04, 0},
      {"DANGLING", 0x04, 0}, {"ALIAS.TXT", 0x20, 3}, {"SUBDIR~1", 0x10, 0},
  };
  EXPECT_EQ(found.size(), std::size(cases)) << "a drive root lists no . and ..";
  for (const auto& c : cases) {
    ASSERT_TRUE(found.count(c.name)) << c.name;
    EXPECT_EQ(found[c.name].attr, c.attr) << c.name;
    EXPECT_EQ(found[c.name].size, c.size) << c.name;
  }
  // Without the hidden, system and directory bits in the set, only ordinary files come.
  auto plain = Search(disk, 0x00);
  EXPECT_EQ(plain.size(), 4u);
  EXPECT_TRUE(plain.count("SONG.TXT") && plain.count("EMPTY") && plain.count("HUGE.BIN") &&
              plain.count("ALIAS.TXT"));
}

TEST(HostDiskTest, FilesTheUserCannotWriteAreReadOnly) {
  TempTree t;
  t.dir("c").file("c/locked.txt", "a", 0444).file("c/open.txt", "a", 0666);
  t.file("c/.locked", "a", 0444);
  const std::string root = t.path("c");
  // Whoever owns them, nobody may write the first and everybody the second.
  EXPECT_TRUE(AsUnprivilegedUser([&] {
    HostDisk disk({root}, root);
    auto found = Search(disk);
    return found["LOCKED.TXT"].attr == 0x21 && found["OPEN.TXT"].attr == 0x20 &&
           found["LOCKED~1"].attr == 0x03;
  }));
  if (geteuid() == 0) {  // root may write anything
    HostDisk disk({root}, root);
    EXPECT_EQ(Search(disk)["LOCKED.TXT"].attr, 0x20);
  }
}

TEST(HostDiskTest, BelowARootTheSearchStartsWithDotAndDotDot) {
  TempTree t;
  t.dir("c/games").file("c/games/a.txt");
  HostDisk disk({t.path("c")}, t.path("c/games"));
  SearchEntry e;
  ASSERT_EQ(disk.FindFirstEntry("*.*", 0x3F, e), 0);
  EXPECT_EQ(e.name, ".");
  EXPECT_EQ(e.attr, 0x10);
  ASSERT_EQ(disk.FindNextEntry(e), 0);
  EXPECT_EQ(e.name, "..");
  ASSERT_EQ(disk.FindNextEntry(e), 0);
  EXPECT_EQ(e.name, "A.TXT");
  EXPECT_NE(disk.FindNextEntry(e), 0);
  EXPECT_NE(disk.FindNextEntry(e), 0);  // and stays ended
}

TEST(HostDiskTest, AFolderIsSearchedInNameOrderWithTailsGivenInNameOrder) {
  TempTree t;
  t.dir("c/d");
  // Made in an order that is neither the names' order nor its reverse.
  for (const char* name : {"GAMMA", "Long Name Two.txt", "zeta.txt", "Alpha.txt", "Песня.txt",
                           "Long Name One.txt", "beta", "readme.txt", "README.TXT"})
    t.file(std::string("c/d/") + name);
  t.dir("c/d/delta dir").dir("c/d/Chords");
  HostDisk disk({t.path("c")}, t.path("c/d"));
  std::vector<std::string> names;
  SearchEntry e;
  for (int rc = disk.FindFirstEntry("*.*", 0x3F, e); rc == 0; rc = disk.FindNextEntry(e))
    names.push_back(Utf8FromCp866(e.name));
  const std::vector<std::string> want = {
      ".",        "..",           "ALPHA.TXT",    "BETA",       "CHORDS",       "DELTAD~1",
      "GAMMA",    "LONGNA~1.TXT", "LONGNA~2.TXT", "README.TXT", "README~1.TXT", "ZETA.TXT",
      "ПЕСНЯ.TXT"};
  EXPECT_EQ(names, want);
  // The first of two names by host name keeps the plain form or the lower tail.
  for (const auto& [shortName, content] :
       {std::pair{"longna~1.txt", "Long Name One.txt"}, {"readme.txt", "README.TXT"}}) {
    t.file(std::string("c/d/") + content, content);
    ASSERT_EQ(disk.OpenTextFile(shortName), 0) << shortName;
    EXPECT_EQ(ReadAll(disk), content) << shortName;
  }
}

TEST(HostDiskTest, CountingTheRestGivesWhatTheSearchWouldHaveGiven) {
  TempTree t;
  t.dir("c/d");
  for (int i = 0; i < 50; ++i) t.file("c/d/file" + std::to_string(i) + ".txt");
  t.file("c/d/.hidden").fifo("c/d/fifo");
  for (uint8_t attributes : {0x3F, 0x00}) {
    HostDisk disk({t.path("c")}, t.path("c/d"));
    SearchEntry e;
    int seen = 0;
    for (int rc = disk.FindFirstEntry("*.*", attributes, e); rc == 0; rc = disk.FindNextEntry(e))
      if (++seen == 10) break;
    const int rest = disk.CountRemainingEntries();
    EXPECT_EQ(seen + rest, attributes == 0x3F ? 54 : 50) << int(attributes);
    EXPECT_NE(disk.FindNextEntry(e), 0);
  }
}

// A folder of more entries than a list keeps, whose names clash: the search gives every entry
// in the order and under the name of the whole computation, folders as folders; a search that
// stops early counts the rest; and the names of entries it never reached still lead to them.
TEST(HostDiskTest, AFolderOfManyClashingNamesIsSearchedAsTheWholeComputationOrdersIt) {
  TempTree t;
  t.dir("c/d");
  std::vector<std::string> names;
  std::map<std::string, std::string> content;  // of each file, told apart from the others
  auto add = [&](const std::string& name, bool folder) {
    names.push_back(name);
    if (folder) {
      t.dir("c/d/" + name);
    } else {
      content[name] = "file " + std::to_string(names.size());
      t.file("c/d/" + name, content[name]);
    }
  };
  for (int i = 0; i < 130; ++i) add("Track " + std::to_string(i * 37 % 211) + " take.wav", false);
  for (int i = 0; i < 25; ++i) add("session " + std::to_string(i) + " drums", true);
  for (int i = 0; i < 15; ++i) add("zz take " + std::to_string(i), true);
  for (int i = 0; i < 20; ++i) add("T" + std::to_string(i) + ".WAV", false);
  for (const char* name : {"TRACK1~1.WAV", "tracks~2.wav", "Readme.txt", "README.TXT", ".hidden",
                           ".cache", "a.b.c", "SESSIO~1", "Песня.txt"})
    add(name, std::string_view(name) == "SESSIO~1" || std::string_view(name) == ".cache");
  const std::vector<testing::Listed> want = testing::ReferenceOrder(names);
  ASSERT_GT(want.size(), 180u);

  HostDisk disk({t.path("c")}, t.path("c/d"));
  std::vector<std::string> got;
  SearchEntry e;
  for (int rc = disk.FindFirstEntry("*.*", 0x3F, e); rc == 0; rc = disk.FindNextEntry(e)) {
    got.push_back(e.name);
    if (got.size() <= 2) continue;  // "." and ".."
    const auto& listed = want[got.size() - 3];
    const bool folder = !content.count(listed.hostName);
    EXPECT_EQ(e.attr == 0x10, folder) << e.name;
    if (!folder) {
      EXPECT_EQ(e.size, content[listed.hostName].size()) << e.name;
    }
  }
  std::vector<std::string> wantNames = {".", ".."};
  for (const auto& listed : want) wantNames.push_back(listed.shortName);
  EXPECT_EQ(got, wantNames);

  HostDisk fresh({t.path("c")}, t.path("c/d"));
  int seen = 0;
  for (int rc = fresh.FindFirstEntry("*.*", 0x3F, e); rc == 0; rc = fresh.FindNextEntry(e))
    if (++seen == 82) break;
  EXPECT_EQ(e.name, want[79].shortName);
  EXPECT_EQ(seen + fresh.CountRemainingEntries(), static_cast<int>(want.size()) + 2);
  // Names past the 82 the search reached, one of a file and one of a folder.
  for (const auto& listed : want)
    if (&listed >= &want[82] && content.count(listed.hostName)) {
      ASSERT_EQ(fresh.OpenTextFile(listed.shortName), 0) << listed.shortName;
      EXPECT_EQ(ReadAll(fresh), content[listed.hostName]);
    }
  const auto folder = std::find_if(want.begin() + 82, want.end(), [&](const auto& listed) {
    return !content.count(listed.hostName);
  });
  ASSERT_NE(folder, want.end());
  EXPECT_EQ(fresh.ChangeDirectory(folder->shortName), 0);
  EXPECT_EQ(fresh.CurrentHostDirectory(), t.path("c/d/" + folder->hostName));
}

TEST(HostDiskTest, ChangeDirectoryFollowsShortNamesRootsAndParents) {
  TempTree t;
  t.dir("c/Program Files/My Tools").dir("c/games").dir("d/Музыка");
  t.file("c/games/not-a-dir.txt");
  char cwdBefore[4096];
  ASSERT_TRUE(getcwd(cwdBefore, sizeof cwdBefore));
  HostDisk disk({t.path("c"), t.path("d")}, t.path("c"));
  struct Step {
    std::string path;  // UTF-8
    int rc;
    int drive;
    std::string host;
  } steps[] = {
      {"PROGRA~1", 0, 3, "c/Program Files"},
      {"mytool~1", 0, 3, "c/Program Files/My Tools"},
      {"..", 0, 3, "c/Program Files"},
      {"..", 0, 3, "c"},
      {"..", 3, 3, "c"},  // a drive root has no parent
      {"games\\..\\games", 0, 3, "c/games"},
      {"not-a-dir.txt", 3, 3, "c/games"},
      {"NOT-A-~1.TXT", 3, 3, "c/games"},
      {"nowhere", 3, 3, "c/games"},
      {"D:\\", 0, 4, "d"},
      {"МУЗЫКА", 0, 4, "d/Музыка"},
      {"C:\\", 0, 3, "c"},
      {"\\PROGRA~1\\MYTOOL~1", 0, 3, "c/Program Files/My Tools"},
      {"d:\\музыка", 0, 4, "d/Музыка"},
      {"E:\\", 15, 4, "d/Музыка"},
      {"A:\\", 15, 4, "d/Музыка"},
      {"C:", 0, 3, "c/Program Files/My Tools"},  // each drive keeps its own folder
  };
  for (const auto& s : steps) {
    EXPECT_EQ(disk.ChangeDirectory(Cp866(s.path)), s.rc) << s.path;
    EXPECT_EQ(disk.CurrentDrive(), s.drive) << s.path;
    EXPECT_EQ(disk.CurrentHostDirectory(), t.path(s.host)) << s.path;
  }
  char cwdAfter[4096];
  ASSERT_TRUE(getcwd(cwdAfter, sizeof cwdAfter));
  EXPECT_STREQ(cwdBefore, cwdAfter) << "the process never changes its own directory";
}

TEST(HostDiskTest, AFolderTheUserMayNotEnterIsRefused) {
  TempTree t;
  t.dir("c/closed").file("c/closed/x.txt", "x").dir("c/closed", 0000);
  const std::string root = t.path("c");
  EXPECT_TRUE(AsUnprivilegedUser([&] {
    HostDisk disk({root}, root);
    return disk.ChangeDirectory("CLOSED") == HostDisk::kAccessDenied &&
           disk.CurrentHostDirectory() == root && disk.OpenTextFile("closed\\x.txt") != 0;
  }));
}

TEST(HostDiskTest, ShortNamesStayWhatTheLastSearchGaveEvenWhenTheFolderChanges) {
  TempTree t;
  t.dir("c").file("c/Long Name One.txt", "one\r\n").file("c/Long Name Two.txt", "two\r\n");
  HostDisk disk({t.path("c")}, t.path("c"));
  auto first = Search(disk);
  ASSERT_TRUE(first.count("LONGNA~1.TXT") && first.count("LONGNA~2.TXT"));
  ASSERT_EQ(disk.OpenTextFile("longna~1.txt"), 0);
  const std::string one = ReadAll(disk);
  // A new file that fits 8.3 exactly would take LONGNA~1.TXT in a new listing...
  t.file("c/longna~1.txt", "new\r\n");
  ASSERT_EQ(disk.OpenTextFile("longna~1.txt"), 0);
  EXPECT_EQ(ReadAll(disk), one) << "...but the names already shown keep their meaning";
  Search(disk);
  ASSERT_EQ(disk.OpenTextFile("longna~1.txt"), 0);
  EXPECT_EQ(ReadAll(disk), "new\r\n");
}

TEST(HostDiskTest, TextReadsAsDosText) {
  TempTree t;
  t.dir("c");
  struct Case {
    const char* what;
    std::string content;
    std::string read;
  } cases[] = {
      {"Unix line ends", "Am\nC\n", "Am\r\nC\r\n"},
      {"DOS line ends", "Am\r\nC\r\n", "Am\r\nC\r\n"},
      {"UTF-8 Russian", "Ля минор\n", Cp866("Ля минор") + "\r\n"},
      {"CP866 bytes", "\x8B\xEF\r\n", "\x8B\xEF\r\n"},
      {"stops before 0x1A",
       "ab\x1A"
       "cd",
       "ab"},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string name = std::to_string(i++) + ".txt";
    t.file("c/" + name, c.content);
    HostDisk disk({t.path("c")}, t.path("c"));
    ASSERT_EQ(disk.OpenTextFile(name), 0) << c.what;
    EXPECT_EQ(ReadAll(disk), c.read) << c.what;
    disk.CloseTextFile();
    EXPECT_TRUE(disk.TextFileEnded());
  }
}

TEST(HostDiskTest, ReadTextLineKeepsTheStartOfALineAndSkipsTheRest) {
  TempTree t;
  t.dir("c").file("c/lines.txt", std::string(300, 'x') + "\nshort\r\n\r\nlast");
  HostDisk disk({t.path("c")}, t.path("c"));
  ASSERT_EQ(disk.OpenTextFile("LINES.TXT"), 0);
  EXPECT_EQ(disk.ReadTextLine(255), std::string(255, 'x'));
  EXPECT_EQ(disk.ReadTextLine(255), "short");
  EXPECT_EQ(disk.ReadTextLine(255), "");
  EXPECT_FALSE(disk.TextFileEnded());
  EXPECT_EQ(disk.ReadTextLine(2), "la");
  EXPECT_TRUE(disk.TextFileEnded());
  EXPECT_EQ(disk.ReadTextChar(), 0x1A);
}

// A file is read a piece at a time; whatever stands where one piece ends and the next begins (a
// CR and its LF, the bytes of one UTF-8 character, a tab and the column it counts from, the
// 0x1A that ends the file) reads as it does in the whole text.
TEST(HostDiskTest, WhatStandsAcrossTwoPiecesReadsAsInTheWholeText) {
  constexpr size_t kPiece = HostDisk::kTextPiece;
  struct Kind {
    const char* what;
    const char* charset;  // nullptr: the bytes as they stand
    std::string across;   // what is put across the end of the first piece
  } kinds[] = {
      {"DOS line ends, tabs kept", nullptr, "ab\r\n\tc\r\n\r\nd\r\n"},
      {"Unix line ends, tabs expanded", nullptr, "ab\n\tc\n\nd\t|\n"},
      {"UTF-8", "UTF-8", "Ля\nё\tЯ\r\n\n"},
      {"Windows-1251", "CP1251", "Ля\nё\tЯ\r\n\n"},
      {"a lone CR", nullptr, "ab\rc\r\n"},
      {"0x1A ends the file", nullptr, "ab\r\n\x1A\r\nnot read\r\n"},
  };
  TempTree t;
  t.dir("c");
  for (const Kind& k : kinds) {
    // A song ahead of it, in the same encoding, so that the encoding can be told.
    const std::string song = k.charset ? testing::Encoded(testing::kFolkSong, k.charset)
                                       : std::string("Am  Dm\r\nla la\r\n");
    const std::string across = k.charset ? testing::Encoded(k.across, k.charset) : k.across;
    for (size_t shift = 0; shift < across.size(); ++shift) {
      // The first piece ends `shift` bytes into `across`.
      std::string raw;
      while (raw.size() < kPiece) raw += song;
      raw.resize(raw.rfind('\n', kPiece - shift - 2) + 1);
      raw.append(kPiece - shift - raw.size(), 'x');
      raw += across;
      raw += "tail\r\n";
      const std::string name = "s" + std::to_string(shift) + ".txt";
      t.file("c/" + name, raw);
      const std::string whole = DecodeHostText(raw);
      const std::string expected = whole.substr(0, whole.find('\x1A'));
      HostDisk disk({t.path("c")}, t.path("c"));
      ASSERT_EQ(disk.OpenTextFile(name), 0) << k.what;
      EXPECT_EQ(ReadAll(disk), expected) << k.what << ", shift " << shift;
      // Line by line: every line as it stands between its line ends.
      ASSERT_EQ(disk.OpenTextFile(name), 0) << k.what;
      std::string lines;
      while (!disk.TextFileEnded()) lines += disk.ReadTextLine(kPiece) + "\r\n";
      std::string joined;
      for (char c : expected) {
        if (c == '\r' || c == '\n') {
          if (c == '\r' || joined.empty() || joined.back() != '\n') joined += "\r\n";
          continue;
        }
        joined += c;
      }
      EXPECT_EQ(lines, joined) << k.what << ", shift " << shift;
    }
  }
}

// A line is told whether it held a watched byte wherever the byte stands in it: at either end,
// past the part kept, in the part the next piece holds; a byte that stands only far ahead is
// told for its own line alone, and a text read as it stands tells as a decoded one does. A
// skimmed line gives the length a read one keeps, and its text where it held one.
TEST(HostDiskTest, ALineIsToldWhetherItHeldAWatchedByte) {
  constexpr size_t kPiece = HostDisk::kTextPiece;
  TempTree t;
  t.dir("c");
  for (const std::string end : {"\r\n", "\n"}) {  // read as it stands, and decoded
    for (size_t shift = 0; shift < 5; ++shift) {
      std::string raw;
      const auto line = [&](const std::string& text) { raw += text + end; };
      line("[Am] at the start");
      line("plain words");
      line("at the end {");
      line(std::string(300, 'x') + "[ past the part kept");
      while (raw.size() < kPiece - 40) line("la la la la");
      // The first piece ends `shift` bytes ahead of the bracket.
      raw.append(kPiece + shift - raw.size(), 'y');
      line("[G] across two pieces");
      line("next");
      for (int i = 0; i < 50; ++i) line("filler");
      line("  {title: far ahead}");
      line("last");
      const std::string name = "w" + std::to_string(shift) + std::to_string(end.size()) + ".txt";
      t.file("c/" + name, raw);
      std::vector<bool> expected;
      const std::string text = DecodeHostText(raw);
      for (size_t from = 0; from < text.size();) {
        const size_t cr = std::min(text.find('\r', from), text.size());
        const std::string_view l = std::string_view(text).substr(from, cr - from);
        expected.push_back(l.find_first_of("[{") != std::string_view::npos);
        from = cr + 2;
      }
      HostDisk disk({t.path("c")}, t.path("c"));
      ASSERT_EQ(disk.OpenTextFile(name), 0);
      disk.WatchTextBytes("[{");
      std::vector<bool> told;
      std::string l;
      while (!disk.TextFileEnded()) {
        disk.ReadTextLine(255, l);
        told.push_back(disk.LineHeldWatchedByte());
      }
      EXPECT_EQ(told, expected) << "line end " << end.size() << ", shift " << shift;
      EXPECT_EQ(std::count(told.begin(), told.end(), true), 5);
      std::vector<std::string> read, skimmed;
      std::vector<size_t> lengths;
      ASSERT_EQ(disk.OpenTextFile(name), 0);
      while (!disk.TextFileEnded()) read.push_back(disk.ReadTextLine(255));
      ASSERT_EQ(disk.OpenTextFile(name), 0);
      disk.WatchTextBytes("[{");
      while (!disk.TextFileEnded()) {
        lengths.push_back(disk.SkimTextLine(255, l));
        skimmed.push_back(l);
      }
      ASSERT_EQ(skimmed.size(), read.size());
      for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(lengths[i], read[i].size()) << "line " << i << ", shift " << shift;
        EXPECT_EQ(skimmed[i], expected[i] ? read[i] : "") << "line " << i << ", shift " << shift;
      }
    }
  }
}

// Skimming many lines at a time gives what skimming them one by one gives: the same lengths,
// the same watched lines' text, and the text ends at the same line. Random texts of a few
// pieces, with CR LF or LF line ends (read as they stand, or decoded), long lines, watched
// bytes, lone CRs, a 0x1A, and letters that make the rest of the text decoded.
TEST(HostDiskTest, SkimmingManyLinesAtATimeReadsAsSkimmingOneByOne) {
  TempTree t;
  t.dir("c");
  std::mt19937 random(20261224);
  for (int round = 0; round < 60; ++round) {
    const std::string end = round % 2 ? "\r\n" : "\n";
    std::string raw;
    if (round % 4 == 1) {
      // The first piece ends between a CR and its LF.
      while (raw.size() < HostDisk::kTextPiece - 100) raw += "la la la" + end;
      raw += std::string(HostDisk::kTextPiece - 1 - raw.size(), 'x') + end;
    }
    while (raw.size() < 3 * HostDisk::kTextPiece + random() % 5000) {
      const int kind = static_cast<int>(random() % 100);
      std::string line;
      const size_t length = kind < 5 ? 200 + random() % 400 : random() % 120;
      for (size_t i = 0; i < length; ++i) line += static_cast<char>('a' + random() % 26);
      if (kind >= 5 && kind < 12 && !line.empty()) line[random() % line.size()] = "[{"[kind % 2];
      if (kind == 12 && !line.empty()) line[random() % line.size()] = '\r';
      if (kind == 13 && round % 3 == 0) line += "Я";
      raw += line + end;
    }
    if (round % 5 == 0) raw.insert(raw.size() - random() % 3000, "\x1A");
    const std::string name = "s" + std::to_string(round) + ".txt";
    t.file("c/" + name, raw);

    HostDisk one({t.path("c")}, t.path("c")), many({t.path("c")}, t.path("c"));
    ASSERT_EQ(one.OpenTextFile(name), 0);
    ASSERT_EQ(many.OpenTextFile(name), 0);
    one.WatchTextBytes("[{");
    many.WatchTextBytes("[{");
    std::vector<size_t> expected, got;
    std::vector<std::string> expectedText, gotText;
    std::string l;
    while (!one.TextFileEnded()) {
      expected.push_back(one.SkimTextLine(255, l));
      if (one.LineHeldWatchedByte()) expectedText.push_back(l);
    }
    size_t lengths[300];
    size_t batches = 0;
    while (!many.TextFileEnded()) {
      const size_t n = many.SkimWholeLines(255, 1 + random() % 300, lengths);
      batches += n > 0;
      got.insert(got.end(), lengths, lengths + n);
      if (n > 0) continue;
      got.push_back(many.SkimTextLine(255, l));
      if (many.LineHeldWatchedByte()) gotText.push_back(l);
    }
    EXPECT_EQ(got, expected) << "round " << round;
    EXPECT_EQ(gotText, expectedText) << "round " << round;
    EXPECT_GT(batches, 10u) << "round " << round;
  }
}

// A file longer than the read limit ends at the limit, and a UTF-8 character the limit cuts in
// two is left out rather than read as a broken one.
TEST(HostDiskTest, AFileEndsAtTheReadLimitWithoutAHalfCharacter) {
  constexpr size_t kLimit = HostDisk::kTextReadLimit;
  TempTree t;
  t.dir("c");
  for (size_t before : {1, 2, 3}) {
    std::string raw(kLimit - before, 'a');
    for (size_t i = 60; i < raw.size(); i += 62) raw[i - 1] = '\r', raw[i] = '\n';
    raw += "ЯЯ\r\n";  // the limit falls in the first Я, after it, or in the second
    t.file("c/big.txt", raw);
    HostDisk disk({t.path("c")}, t.path("c"));
    ASSERT_EQ(disk.OpenTextFile("big.txt"), 0);
    const std::string read = ReadAll(disk);
    const std::string kept = raw.substr(0, before == 2 ? kLimit : kLimit - 1);
    EXPECT_EQ(read, DecodeHostText(kept)) << before;
    EXPECT_EQ(read.back(), before == 1 ? 'a' : Cp866("Я")[0]) << before;
  }
}

TEST(HostDiskTest, OnlyRegularFilesOpenAndNothingBlocks) {
  TempTree t;
  t.dir("c/sub").file("c/ok.txt", "ok\r\n").fifo("c/pipe").socket("c/sock").device("c/null");
  t.link("nowhere", "c/dangling").file("c/gone.txt", "x");
  HostDisk disk({t.path("c")}, t.path("c"));
  Search(disk);
  t.remove("c/gone.txt");  // vanishes between the listing and the open
  // A FIFO without a writer would block a plain open for reading; this returns at once.
  for (const char* name :
       {"pipe", "sock", "null", "dangling", "sub", "gone.txt", "nofile.txt", ".", ".."}) {
    EXPECT_NE(disk.OpenTextFile(name), 0) << name;
    EXPECT_TRUE(disk.TextFileEnded()) << name;
  }
  EXPECT_EQ(disk.OpenTextFile("ok.txt"), 0);
}

TEST(HostDiskTest, AHostNameIsTheLastResortOfALookUp) {
  TempTree t;
  t.dir("c/Long Folder").file("c/Long Folder/long name.txt", "a\r\n");
  t.file("c/README.TXT", "upper\r\n").file("c/readme.txt", "lower\r\n");
  HostDisk disk({t.path("c")}, t.path("c"));
  EXPECT_EQ(disk.ChangeDirectory("Long Folder"), 0);
  EXPECT_EQ(disk.OpenTextFile("long name.txt"), 0);
  EXPECT_EQ(ReadAll(disk), "a\r\n");
  EXPECT_NE(disk.OpenTextFile("LONG NAME.TXT"), 0) << "host names are matched exactly";
  // Two host names with one 8.3 form: one keeps it, the other gets a tail, and the short
  // names reach both even though one of them is also the other's host name.
  EXPECT_EQ(disk.ChangeDirectory(".."), 0);
  Search(disk);
  ASSERT_EQ(disk.OpenTextFile("readme.txt"), 0);
  const std::string first = ReadAll(disk);
  ASSERT_EQ(disk.OpenTextFile("readme~1.txt"), 0);
  const std::string second = ReadAll(disk);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first == "upper\r\n" || first == "lower\r\n");
  EXPECT_TRUE(second == "upper\r\n" || second == "lower\r\n");
}

TEST(HostDiskTest, AFileTheUserMayNotReadDoesNotOpen) {
  TempTree t;
  t.dir("c").file("c/secret.txt", "s\r\n", 0000);
  const std::string root = t.path("c");
  EXPECT_TRUE(AsUnprivilegedUser([&] {
    HostDisk disk({root}, root);
    return disk.OpenTextFile("secret.txt") == HostDisk::kAccessDenied && disk.TextFileEnded();
  }));
}

}  // namespace
}  // namespace tks
