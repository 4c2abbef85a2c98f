#include "console/short_name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <set>

#include "console/short_name_reference.h"

namespace tks {
namespace {

using testing::Listed;

// Folders whose names clash in every way the short names know: long names under one stem past
// a thousand (tails of four digits), stems of every length that meet one width up, letter case,
// dots, hidden names, names that fit 8.3 and hold the very tails the others would get, CP866
// letters and bytes that are not UTF-8, and stems that meet one width up from several groups. Each
// in a shuffled folder order.
std::vector<std::vector<std::string>> Folders() {
  std::vector<std::vector<std::string>> folders;
  std::mt19937 random(15);
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  auto add = [&](std::set<std::string> names) {
    std::vector<std::string> folder(names.begin(), names.end());
    std::shuffle(folder.begin(), folder.end(), random);
    folders.push_back(std::move(folder));
  };

  std::set<std::string> chapters;  // one stem, 1,200 names: widths 1 to 4
  for (int i = 0; i < 1200; ++i) chapters.insert("Chapter " + std::to_string(i * 7919 % 10007));
  add(chapters);

  const std::vector<std::string> stems = {
      "a",         "ab",          "abc", "abcd",  "abcde", "abcdef",   "abcdefg", "abcdefgh",
      "AbCdEfGhI", "ABCDEFGHIJK", "x y", "Песня", ".abc",  "..abcdef", "abc\xE9"};
  const std::vector<std::string> middles = {"", "1", "22", "~1", "~12", " long", "-q", ".", "Q"};
  const std::vector<std::string> exts = {"",        ".txt", ".TXT", ".t",  ".text",
                                         ".tar.gz", ".",    ".Txt", ".ТХТ"};
  for (int size : {150, 2500}) {
    std::set<std::string> names;
    while (static_cast<int>(names.size()) < size) {
      std::string name = pick(stems) + pick(middles);
      if (random() % 3 == 0) name += std::to_string(random() % 1000);
      names.insert(name + pick(exts));
    }
    // Names that fit as they are, some of them the tails the others would get.
    for (const char* fits : {"ABCDEF~1.TXT", "ABCDE~10.TXT", "abcdef~2.txt", "AB~1", "ab~3",
                             "ABC~1.T", "ABCD~100.TXT", "A~1", "README.TXT", "readme.txt",
                             "ReadMe.Txt", "abcdefgh", "ABCDEFGH.TXT", "~1.TXT", "X~1"})
      names.insert(fits);
    add(names);
  }

  // Width-1 groups that meet at width 2 and again at width 3, their names in mixed case, so
  // that what they pass up interleaves by host name.
  std::set<std::string> meeting;
  while (meeting.size() < 700) {
    std::string name = "abcd" + pick({"1", "2"}) + pick({"x", "y", "z"}) + " " +
                       std::to_string(random() % 100) + pick({"", ".txt"});
    for (char& c : name)
      if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    meeting.insert(name);
  }
  add(meeting);

  std::set<std::string> fitting;  // names that all fit: one source each in the merge
  for (int i = 0; i < 400; ++i) fitting.insert("f" + std::to_string(i * 37 % 1000) + ".dat");
  for (int i = 0; i < 20; ++i) fitting.insert("F" + std::to_string(i) + ".DAT");  // case clashes
  add(fitting);
  return folders;
}

ShortNameOrder Order(const std::vector<std::string>& folder) {
  std::vector<char> names;
  std::vector<uint32_t> ends;
  for (const std::string& name : folder) {
    names.insert(names.end(), name.begin(), name.end());
    ends.push_back(static_cast<uint32_t>(names.size()));
  }
  return ShortNameOrder(std::move(names), std::move(ends));
}

TEST(ShortNameOrderTest, GivesTheOrderAndNamesOfTheWholeComputation) {
  for (const auto& folder : Folders()) {
    const std::vector<Listed> want = testing::ReferenceOrder(folder);
    SCOPED_TRACE(folder.size());

    // Only the first 80 asked for, as a selector does.
    ShortNameOrder first = Order(folder);
    ASSERT_EQ(first.size(), want.size());
    for (size_t i = 0; i < 80 && i < want.size(); ++i) {
      const auto& item = first[i];
      ASSERT_EQ((Listed{item.shortName, std::string(first.HostName(item.host))}), want[i]) << i;
    }

    // Every entry, and every one looked up by its short name and its host name from a fresh
    // order, where nothing has been worked out before.
    ShortNameOrder all = Order(folder);
    for (size_t i = 0; i < want.size(); ++i) {
      const auto& item = all[i];
      ASSERT_EQ((Listed{item.shortName, std::string(all.HostName(item.host))}), want[i]) << i;
    }
    for (size_t i = 0; i < want.size(); i += want.size() / 40 + 1) {
      ShortNameOrder byShort = Order(folder);
      const uint32_t host = byShort.HostOfShortName(want[i].shortName);
      ASSERT_NE(host, ShortNameOrder::kNone) << want[i].shortName;
      EXPECT_EQ(byShort.HostName(host), want[i].hostName);
      ShortNameOrder byHost = Order(folder);
      EXPECT_EQ(byHost.ShortNameOf(want[i].hostName), want[i].shortName);
      EXPECT_TRUE(byHost.HasHostName(want[i].hostName));
    }
    // Every entry looked up both ways in one order, as a list of 80 has left it.
    for (const Listed& listed : want) {
      const uint32_t host = first.HostOfShortName(listed.shortName);
      ASSERT_NE(host, ShortNameOrder::kNone) << listed.shortName;
      EXPECT_EQ(first.HostName(host), listed.hostName);
      EXPECT_EQ(first.ShortNameOf(listed.hostName), listed.shortName);
    }
    ShortNameOrder none = Order(folder);
    using std::literals::operator""sv;
    for (std::string_view name : {"NOSUCH~9.ZZZ"sv, ""sv, "A~0"sv, "A~1X"sv, "CHAPTE~0"sv,
                                  "CHAPT~999"sv, "CHAPTE~1."sv, "CHAPTE~01"sv, "F0.DAT\0"sv})
      EXPECT_EQ(none.HostOfShortName(name), ShortNameOrder::kNone) << name;
    EXPECT_EQ(none.ShortNameOf("no such name"), "");
    EXPECT_FALSE(none.HasHostName("no such name"));
  }
}

TEST(ShortNameOrderTest, AnEmptyFolderHasNoEntries) {
  ShortNameOrder order = Order({});
  EXPECT_EQ(order.size(), 0u);
  EXPECT_EQ(order.HostOfShortName("A"), ShortNameOrder::kNone);
}

}  // namespace
}  // namespace tks
