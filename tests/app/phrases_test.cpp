// Every text of every screen has its English counterpart, and each fits the cells of the
// Russian text it stands for, so the screens keep their layout in either language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.h"
#include "files/file_selector.h"
#include "neck/neck_view.h"
#include "program/player_options.h"
#include "saver/saver_messages.h"
#include "screens/chord_names.h"
#include "screens/help_screen.h"
#include "screens/title_block.h"

namespace tks {
namespace {

struct Table {
  const char* screen;
  std::vector<Phrase> phrases;
};

std::vector<Table> AllTables() {
  auto list = [](auto span) { return std::vector<Phrase>(span.begin(), span.end()); };
  return {
      {"title block", list(TitleBlockPhrases())},
      {"help", HelpScreenPhrases()},
      {"chord names", ChordNamesPhrases()},
      {"neck view", list(NeckViewPhrases())},
      {"file selector", list(FileSelectorPhrases())},
      {"status messages", list(SaverMessagePhrases())},
  };
}

TEST(Phrases, EveryEnglishTextFitsItsRussianPlace) {
  for (const Table& table : AllTables()) {
    ASSERT_FALSE(table.phrases.empty()) << table.screen;
    for (const Phrase& phrase : table.phrases) {
      const std::string ru(phrase[0]), en(phrase[1]);
      SCOPED_TRACE(std::string(table.screen) + ": " + ru);
      EXPECT_FALSE(en.empty());
      EXPECT_LE(ScreenWidth(en), ScreenWidth(ru)) << en;
      // Every character has its glyph: nothing turns into the "?" of an unmappable one.
      EXPECT_EQ(Cp866(en, '\x01').find('\x01'), std::string::npos) << en;
      // As written, it takes exactly the Russian text's cells.
      EXPECT_EQ(InLanguage(phrase, Language::English).size(), Cp866(ru).size()) << en;
      EXPECT_EQ(InLanguage(phrase, Language::Russian), Cp866(ru));
    }
  }
}

TEST(Phrases, LanguageNames) {
  Language l = Language::English;
  EXPECT_TRUE(ParseLanguage("ru", l));
  EXPECT_EQ(l, Language::Russian);
  EXPECT_TRUE(ParseLanguage("en", l));
  EXPECT_EQ(l, Language::English);
  for (const char* other : {"", "EN", "english", "de", "en "}) {
    EXPECT_FALSE(ParseLanguage(other, l)) << other;
    EXPECT_EQ(l, Language::English) << other;
  }
}

}  // namespace
}  // namespace tks
