#include "screens/help_screen.h"

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "program/clock.h"
#include "program/program.h"
#include "screens/title_block.h"

namespace tks {

namespace {

// Rows 5 to 16 from column 1; the colons of the key lines stand in column 24. F3 is not named.
constexpr Phrase kKeyLines[] = {
    {"Функциональные  Клавиши:", "Function keys:"},
    {"1,2,3,4,5,6,7,8,9,0,-,=: основной тон аккорда ;",
     "1,2,3,4,5,6,7,8,9,0,-,=: root of the chord    ;"},
    {"   PgUp,PgDown,Home,End: выбор  вида  аккорда ;",
     "   PgUp,PgDown,Home,End: kind of the chord    ;"},
    {"                     F1: этот  экран  справки ;",
     "                     F1: this help screen     ;"},
    {"                     F2: звук  вкл.  /  выкл. ;",
     "                     F2: key sound on/off     ;"},
    {"                     F4: screen saver  on/off ;",
     "                     F4: screen saver  on/off ;"},
    {"                  F5,F6: цвет     аппликатуры ;",
     "                  F5,F6: colour of fingers    ;"},
    {"                     F7: вид \"xx\"             ;",
     "                     F7: look of \"xx\"         ;"},
    {"                     F8: названия    аккордов ;",
     "                     F8: chord names          ;"},
    {"                     F9: расположение на грифе;",
     "                     F9: shape on the neck    ;"},
    {"                    F10: встроенный   viewer  ;",
     "                    F10: built-in viewer      ;"},
    {"                    Esc: выход  из  программы.",
     "                    Esc: leave the program."},
};

// Each note is led by the check mark. The third fills row 20 exactly, so its continuation
// starts at column 1 of row 21 without a new line.
constexpr Phrase kNote1 = {"√ Красные цифры - лады от которых строятся аккорды.",
                           "√ Red numbers are the frets the shapes start from."};
constexpr Phrase kNote2 = {"√ Каждый аккорд может быть построен лыбым из пяти указанных приемов.",
                           "√ Every chord can be played in any of the five shapes shown."};
constexpr Phrase kNote3 = {
    "√ Приемы, которые строятся на 12 ладу, можно построить у верхнего порожка гитары",
    "√ Shapes that are built on fret 12 can also be played at the nut of the guitar"};
constexpr Phrase kNote3Continued = {"  (12 лад = 0 ладу).", "  (fret 12 = nut)."};
constexpr Phrase kNote4 = {"√ Аккорд \"B\" однозначен аккорду \"Hb\".",
                           "√ Chord \"B\" is the same as \"Hb\"."};

// The program's own screen is the Russian one; in any other language the free right half of the
// key lines says what each suffix is written as today (the names stay in the program's notation
// everywhere else).
constexpr Phrase kSuffixTitle = {"Суффиксы по-современному:", "Suffixes in today's names"};
struct TodaysName {
  std::string_view suffix, today;
};
constexpr TodaysName kTodaysNames[] = {
    {"_", "major"}, {"m", "m"},    {"7", "7"},         {"m+7", "m(maj7)"},  {"m6", "m6"},
    {"6", "6"},     {"+5", "aug"}, {"m-5", "dim"},     {"maj7/+7", "maj7"}, {"7+5", "7#5"},
    {"7-5", "7b5"}, {"m7", "m7"},  {"+7+5", "maj7#5"}, {"m7-5", "m7b5"},    {"7dim", "dim7"},
    {"9", "9"},     {"-9", "7b9"},
};
// The roots as the note header names them.
constexpr std::string_view kRootNames = "H = B, Hb = Bb";
constexpr int kLegendColumn = 49, kLegendRow = 5, kLegendRows = 9, kLegendColumnStep = 16;

constexpr std::string_view kPressAnyKey = "Press any key to continue...";

const std::array<Phrase, 6> kOtherPhrases = {kNote1,          kNote2, kNote3,
                                             kNote3Continued, kNote4, kSuffixTitle};

void DrawSuffixLegend(Program& p) {
  Console& c = p.con;
  const Language language = p.options.language;
  c.MoveCursor(kLegendColumn, kLegendRow);
  c.WriteText(InLanguage(kSuffixTitle, language));
  int i = 0;
  for (const TodaysName& name : kTodaysNames) {
    std::string entry(name.suffix);
    entry.resize(8, ' ');
    entry += name.today;
    c.MoveCursor(kLegendColumn + kLegendColumnStep * (i / kLegendRows),
                 kLegendRow + 1 + i % kLegendRows);
    c.WriteText(entry);
    ++i;
  }
  c.MoveCursor(kLegendColumn + kLegendColumnStep, kLegendRow + kLegendRows);
  c.WriteText(kRootNames);
}

}  // namespace

std::vector<Phrase> HelpScreenPhrases() {
  std::vector<Phrase> all(std::begin(kKeyLines), std::end(kKeyLines));
  all.insert(all.end(), kOtherPhrases.begin(), kOtherPhrases.end());
  return all;
}

void ShowHelpScreen(Program& p) {
  const Language language = p.options.language;
  Console& c = p.con;
  c.TextAttribute(0x07);
  c.ClearScreen();
  c.MoveCursor(10, 3);
  c.SetForeground(13);
  c.WriteText(DescriptionLine(language));
  c.NewLine();
  c.MoveCursor(1, 5);
  c.SetForeground(9);
  for (const Phrase& line : kKeyLines) {
    c.WriteText(InLanguage(line, language));
    c.NewLine();
  }
  c.NewLine();
  c.WriteText(InLanguage(kNote1, language));
  c.NewLine();
  c.WriteText(InLanguage(kNote2, language));
  c.NewLine();
  c.WriteText(InLanguage(kNote3, language));
  c.WriteText(InLanguage(kNote3Continued, language));
  c.NewLine();
  c.WriteText(InLanguage(kNote4, language));
  c.NewLine();
  if (language != Language::Russian) DrawSuffixLegend(p);
  DrawTitleAndCredit(p);
  c.TextAttribute(0x70);
  c.MoveCursor(1, 24);
  c.WriteText(kPressAnyKey);
  c.TextAttribute(0x07);
  // No clock and no idle check here: the saver never starts from the help screen.
  c.AwaitKey();
  c.DropWaitingKeys();
  c.ClearScreen();
  MarkActivity(p);
  DrawTitleBlock(p);
}

}  // namespace tks
