/*
 * Runs the path and text helpers over tables of literal inputs and compares the exact strings they
 * return. The calls share no state, so the tests can run in any order. A table row's path is
 * streamed into its checks, which names the failing row in the output.
 */
#include "files/path_routines.h"

#include <gtest/gtest.h>

#include "console/cp866.h"

namespace tks {
namespace {

TEST(PathRoutinesTest, SplitPathExamples) {
  struct Case {
    std::string path, dir, name, ext;
  } cases[] = {
      {"READ.ME", "", "READ", ".ME"},
      {"A.B.C", "", "A", ".B.C"},
      {"..", "", "", ".."},
      {"C:\\", "C:\\", "", ""},
      {"C:\\GAMES\\DOOM.EXE", "C:\\GAMES\\", "DOOM", ".EXE"},
      {"D:FILE.TXT", "D:", "FILE", ".TXT"},
      {"LONGERNAME.TEXT", "", "LONGERNA", ".TEX"},  // each part cut to its limit
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
  }
  // The directory part has a limit too: 70 letters and the backslash make 71 characters, of which
  // 67 are kept.
  EXPECT_EQ(SplitPath(std::string(70, 'x') + "\\A.B").dir.size(), 67u);
}

TEST(PathRoutinesTest, NameAndExtensionFields) {
  struct Case {
    std::string path, name, ext;
  } cases[] = {
      {"readme.txt", "readme", "txt"},
      {"a.c", "a", "c  "},
      {"games", "games", "   "},
      {"..", "..", "    "},
      {"C:\\", "C:\\", "    "},
      {"D:\\SONGS", "D:\\SONGS", "   "},  // a drive path shows itself, cut to 8
      {"", "        ", "    "},
      {".profile", ".pro", "    "},  // the extension part holds 4 characters
      {"x.html", "x", "htm"},
  };
  // Blanks count in these comparisons: the name "a" comes back unpadded while its extension "c" is
  // filled to three places, and an empty path gives eight blanks and four.
  for (const auto& c : cases) {
    EXPECT_EQ(NameField(c.path), c.name) << c.path;
    EXPECT_EQ(ExtField(c.path), c.ext) << c.path;
  }
}

TEST(PathRoutinesTest, SmallTextRoutines) {
  // Only the Latin letters change; the Cyrillic capitals come out as they went in.
  EXPECT_EQ(LowerStr(Cp866("README.TXT ПЕСНЯ")), Cp866("readme.txt ПЕСНЯ"));
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" x "));
  EXPECT_FALSE(IsBlank("\t"));
  EXPECT_EQ(CharStr('=', 3), "===");
  EXPECT_EQ(CharStr('=', 0), "");
  EXPECT_EQ(CharStr('=', 300).size(), 255u);
  EXPECT_EQ(RightStr("abcdef", 2), "ef");
  EXPECT_EQ(RightStr("abc", 10), "abc");
  EXPECT_EQ(RightStr("abc", 0), "");
  EXPECT_EQ(RightStr("abc", -1), "");
  EXPECT_EQ(RightStr("", 3), "");
  EXPECT_EQ(PadRight("ab", 4, '.'), "ab..");
  EXPECT_EQ(PadRight("abcdef", 4, '.'), "abcd");
  EXPECT_EQ(PadRight("ab", 0, '.'), "");
}

}  // namespace
}  // namespace tks
