/*
 * Checks how lists of host file names are turned into unique DOS 8.3 names in CP866. The whole
 * list goes in at once, because a name's result depends on the others, and results come back in
 * the same order as the input. Expected names with Cyrillic letters are written in UTF-8, so
 * results are converted before comparing.
 */
#include "console/dos_names.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "console/cp866.h"

namespace tks {
namespace {

// Splits at the first dot, so a second dot lands in the extension and is refused there. Without a
// dot the whole name is the base.
bool IsLegalShortName(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos)
    return false;
  for (char c : base + ext) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and fail the range
    // checks below.
    const auto ch = static_cast<uint8_t>(c);
    // In CP866 the capitals А to Я fill 0x80 to 0x9F, while Ё, Є, Ї and Ў sit on even bytes from
    // 0xF0 with their small letters on the odd ones. Small letters of either alphabet are
    // therefore refused.
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                    std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos ||
                    (ch >= 0x80 && ch <= 0x9F) || ch == 0xF0 || ch == 0xF2 || ch == 0xF4 ||
                    ch == 0xF6;
    if (!ok) return false;
  }
  return true;
}

TEST(DosNamesTest, EachNameAloneGetsItsShortName) {
  struct Case {
    std::string host;
    std::string shortName;  // UTF-8
  } cases[] = {
      {"readme.txt", "README.TXT"},
      {"GAMES", "GAMES"},
      {"~~", "~~"},
      {"a.c", "A.C"},
      {"Long File Name.text", "LONGFI~1.TEX"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"two words", "TWOWOR~1"},
      {"a b", "AB~1"},
      {".bashrc", "BASHRC~1"},
      {"name.", "NAME~1"},
      {"...", "_~1"},
      {"песня.txt", "ПЕСНЯ.TXT"},
      {"Ёлка", "ЁЛКА"},
      {"Très.txt", "TR_S~1.TXT"},     // a letter CP866 lacks
      {"caf\xE9.txt", "CAF_~1.TXT"},  // not UTF-8
      {"\x1B[31mred", "__31MR~1"},    // an escape sequence
      {"tab\there\x07", "TAB_HE~1"},  // control bytes
      {"a+b=c;d,e[f]", "A_B_C_~1"},
      {"12345678.123", "12345678.123"},
      {"123456789.txt", "123456~1.TXT"},
  };
  for (const auto& c : cases) {
    // With one name in the list there is nothing to clash with, so a tail here means the name
    // itself lost or changed something beyond case: "a b" drops its space and becomes AB~1.
    const auto names = AssignShortNames({c.host});
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(Utf8FromCp866(names[0]), c.shortName) << c.host;
    EXPECT_TRUE(IsLegalShortName(names[0])) << c.host;
  }
}

TEST(DosNamesTest, ClashesGetTheNextFreeTailAndNamesThatFitKeepTheirForm) {
  // The exact form is kept by the name that has it, wherever it is listed; the others get tails
  // in listing order.
  const std::vector<std::string> host = {"longfilename.txt", "readme.txt",        "README.TXT",
                                         "LONGFI~1.TXT",     "longfileother.txt", "ReadMe.Txt"};
  // LONGFI~1.TXT is taken by the fourth name, so the first gets ~2 and the fifth ~3. Since
  // readme.txt needs only upper-casing and is listed first, it gets README.TXT ahead of the name
  // already in capitals.
  const std::vector<std::string> want = {"LONGFI~2.TXT", "README.TXT",   "README~1.TXT",
                                         "LONGFI~1.TXT", "LONGFI~3.TXT", "README~2.TXT"};
  EXPECT_EQ(AssignShortNames(host), want);
}

TEST(DosNamesTest, TailsGrowIntoTheNameWhenTheNumbersDo) {
  std::vector<std::string> host;
  for (int i = 0; i < 12; ++i) host.push_back("chapter-" + std::to_string(i) + "-notes.txt");
  const auto names = AssignShortNames(host);
  EXPECT_EQ(names[0], "CHAPTE~1.TXT");
  EXPECT_EQ(names[8], "CHAPTE~9.TXT");
  // The tenth name needs a three-character tail, so the base gives up a letter to stay within
  // eight: CHAPTE~9, then CHAPT~10.
  EXPECT_EQ(names[9], "CHAPT~10.TXT");
  EXPECT_EQ(names[11], "CHAPT~12.TXT");
}

TEST(DosNamesTest, AHundredThousandSimilarNamesStayDistinctAndLegal) {
  std::vector<std::string> host;
  for (int i = 0; i < 100000; ++i) host.push_back("recording " + std::to_string(i) + ".wav");
  for (int i = 0; i < 1000; ++i) host.push_back("REC" + std::to_string(i));  // fits as it is
  const auto names = AssignShortNames(host);
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(IsLegalShortName(names[i])) << names[i];
    ASSERT_TRUE(seen.insert(names[i]).second) << "duplicate " << names[i];
  }
  // The REC names are listed after all the long ones, from index 100000, and still keep their
  // plain form.
  EXPECT_EQ(names[100000 + 7], "REC7");
}

TEST(DosNamesTest, UpperCaseCoversLatinAndCyrillicOnly) {
  // The pair "пр" straddles a gap in CP866: п is 0xAF and р is 0xE0, so the two lie at different
  // distances from their capitals.
  EXPECT_EQ(Utf8FromCp866(DosUpper(Cp866("abz АБВ абв пр яёєїў 1_~"))), "ABZ АБВ АБВ ПР ЯЁЄЇЎ 1_~");
}

}  // namespace
}  // namespace tks
