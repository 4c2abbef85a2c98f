#include "screens/chord_names.h"

#include <array>
#include <string>
#include <vector>

#include "program/clock.h"
#include "program/program.h"
#include "saver/wait_for_key.h"
#include "screens/title_block.h"

namespace tks {

namespace {

struct KindLine {
  Phrase symbol;  // column 1, rows 3 to 19
  Phrase name;    // column 15, same row
};

// Row k + 2 explains chord kind k. The symbols are the suffixes between slashes, except that the
// major triad shows a blank and maj7 is spelt out.
constexpr std::array<KindLine, 17> kKindLines = {{
    {{"/ /", "/ /"}, {"- Мажорное трезвучие", "- Major triad"}},
    {{"/m/", "/m/"}, {"- Минорное трезвучие", "- Minor triad"}},
    {{"/7/", "/7/"}, {"- Доминант септаккорд", "- Dominant seventh"}},
    {{"/m+7/", "/m+7/"}, {"- Большой минорный септаккорд", "- Minor major seventh"}},
    {{"/m6/", "/m6/"}, {"- Минорное трезвучие с секстой", "- Minor triad with sixth"}},
    {{"/6/", "/6/"}, {"- Мажорное трезвучие с секстой", "- Major triad with sixth"}},
    {{"/+5/", "/+5/"}, {"- Увеличенное трезвучие", "- Augmented triad"}},
    {{"/m-5/", "/m-5/"}, {"- Уменьшенное трезвучие", "- Diminished triad"}},
    {{"/maj7 или +7/", "/maj7 or +7/"}, {"- Большой мажорный септаккорд", "- Major seventh"}},
    {{"/7+5/", "/7+5/"},
     {"- Доминант септаккорд с повышенной квинтой", "- Dominant seventh with raised fifth"}},
    {{"/7-5/", "/7-5/"},
     {"- Доминант септаккорд с пониженной квинтой", "- Dominant seventh with lowered fifth"}},
    {{"/m7/", "/m7/"}, {"- Малый минорный септаккорд", "- Minor seventh"}},
    {{"/+7+5/", "/+7+5/"}, {"- Увеличенный септаккорд", "- Augmented major 7th"}},
    {{"/m7-5/", "/m7-5/"}, {"- Полууменьшенный септаккорд", "- Half-diminished seventh"}},
    {{"/7dim/", "/7dim/"}, {"- Уменьшенный септаккорд", "- Diminished seventh"}},
    {{"/9/", "/9/"}, {"- Большой нонаккорд", "- Dominant ninth"}},
    {{"/-9/", "/-9/"}, {"- Малый нонаккорд", "- Seventh, flat 9"}},
}};

// Column 55, rows 3 to 9.
constexpr std::array<Phrase, 7> kNoteLines = {{
    {"C - до", "C - do"},
    {"D - ре  (4   струна)", "D - re (string 4)"},
    {"E - ми  (1,6 струны)", "E - mi (strings 1,6)"},
    {"F - фа", "F - fa"},
    {"G - соль(3   струна)", "G - sol (string 3)"},
    {"A - ля  (5   струна)", "A - la (string 5)"},
    {"H - си  (2   струна)", "H - si (B, string 2)"},
}};

constexpr std::string_view kPressAnyKey = "                Press any key to continue...";

}  // namespace

std::vector<Phrase> ChordNamesPhrases() {
  std::vector<Phrase> all;
  for (const KindLine& line : kKindLines) {
    all.push_back(line.symbol);
    all.push_back(line.name);
  }
  all.insert(all.end(), kNoteLines.begin(), kNoteLines.end());
  return all;
}

void WriteListLine(Program& p, ListCursor& at, std::string_view text) {
  p.con.MoveCursor(at.column, at.row);
  p.con.WriteText(text);
  p.con.NewLine();
  ++at.row;
}

void ShowChordNames(Program& p) {
  const Language language = p.options.language;
  Console& c = p.con;
  c.TextAttribute(0x0D);
  c.SaveScreen(ScreenSlot::Two);
  c.ClearScreen();
  c.WriteText('\n');  // two line feeds: down to row 3, column unchanged
  c.WriteText('\n');
  for (const KindLine& line : kKindLines) {
    c.WriteText(InLanguage(line.symbol, language));
    c.NewLine();
  }
  ListCursor at{15, 3};
  c.TextAttribute(0x03);
  for (const KindLine& line : kKindLines) WriteListLine(p, at, InLanguage(line.name, language));
  at = ListCursor{55, 3};
  c.TextAttribute(0x0F);
  for (const Phrase& note : kNoteLines) WriteListLine(p, at, InLanguage(note, language));
  c.MoveCursor(1, 25);
  c.TextAttribute(0x70);
  c.WriteText(kPressAnyKey);
  c.ClearToLineEnd();  // in this attribute the whole row becomes a light grey bar
  DrawTitleAndCredit(p);
  // The opened screen is activity: the saver's idle time counts from here, not from the wait
  // of the screen below.
  MarkActivity(p);
  WaitForKey(p);
  c.DropWaitingKeys();
  c.RestoreScreen(ScreenSlot::Two);
  MarkActivity(p);
}

}  // namespace tks
