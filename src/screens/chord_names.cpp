#include "screens/chord_names.h"

#include <array>
#include <string>

#include "console/cp866.h"
#include "program/clock.h"
#include "program/program.h"
#include "saver/saver.h"
#include "screens/title_block.h"

namespace tks {

namespace {

struct KindLine {
  std::string_view symbol;  // column 1, rows 3 to 19
  std::string_view name;    // column 15, same row
};

// Row k + 2 explains chord kind k. The symbols are the suffixes between slashes, except that the
// major triad shows a blank and maj7 is spelt out.
constexpr std::array<KindLine, 17> kKindLines = {{
    {"/ /", "- Мажорное трезвучие"},
    {"/m/", "- Минорное трезвучие"},
    {"/7/", "- Доминант септаккорд"},
    {"/m+7/", "- Большой минорный септаккорд"},
    {"/m6/", "- Минорное трезвучие с секстой"},
    {"/6/", "- Мажорное трезвучие с секстой"},
    {"/+5/", "- Увеличенное трезвучие"},
    {"/m-5/", "- Уменьшенное трезвучие"},
    {"/maj7 или +7/", "- Большой мажорный септаккорд"},
    {"/7+5/", "- Доминант септаккорд с повышенной квинтой"},
    {"/7-5/", "- Доминант септаккорд с пониженной квинтой"},
    {"/m7/", "- Малый минорный септаккорд"},
    {"/+7+5/", "- Увеличенный септаккорд"},
    {"/m7-5/", "- Полууменьшенный септаккорд"},
    {"/7dim/", "- Уменьшенный септаккорд"},
    {"/9/", "- Большой нонаккорд"},
    {"/-9/", "- Малый нонаккорд"},
}};

// Column 55, rows 3 to 9.
constexpr std::array<std::string_view, 7> kNoteLines = {
    "C - до",
    "D - ре  (4   струна)",
    "E - ми  (1,6 струны)",
    "F - фа",
    "G - соль(3   струна)",
    "A - ля  (5   струна)",
    "H - си  (2   струна)",
};

constexpr std::string_view kPressAnyKey = "                Press any key to continue...";

struct Texts {
  std::array<std::string, 17> symbols, names;
  std::array<std::string, 7> notes;
  std::string pressAnyKey;
};

const Texts& ScreenTexts() {
  static const Texts kTexts = [] {
    Texts t;
    for (size_t i = 0; i < kKindLines.size(); ++i) {
      t.symbols[i] = Cp866(kKindLines[i].symbol);
      t.names[i] = Cp866(kKindLines[i].name);
    }
    for (size_t i = 0; i < kNoteLines.size(); ++i) t.notes[i] = Cp866(kNoteLines[i]);
    t.pressAnyKey = Cp866(kPressAnyKey);
    return t;
  }();
  return kTexts;
}

}  // namespace

void WriteListLine(Program& p, ListCursor& at, std::string_view text) {
  p.con.MoveCursor(at.column, at.row);
  p.con.WriteText(text);
  p.con.NewLine();
  ++at.row;
}

void ShowChordNames(Program& p) {
  const Texts& t = ScreenTexts();
  Console& c = p.con;
  c.TextAttribute(0x0D);
  c.SaveScreen(ScreenSlot::Two);
  c.ClearScreen();
  c.WriteText('\n');  // two line feeds: down to row 3, column unchanged
  c.WriteText('\n');
  for (const std::string& symbol : t.symbols) {
    c.WriteText(symbol);
    c.NewLine();
  }
  ListCursor at{15, 3};
  c.TextAttribute(0x03);
  for (const std::string& name : t.names) WriteListLine(p, at, name);
  at = ListCursor{55, 3};
  c.TextAttribute(0x0F);
  for (const std::string& note : t.notes) WriteListLine(p, at, note);
  c.MoveCursor(1, 25);
  c.TextAttribute(0x70);
  c.WriteText(t.pressAnyKey);
  c.ClearToLineEnd();  // in this attribute the whole row becomes a light grey bar
  DrawTitleAndCredit(p);
  // The opened screen is activity: the saver's idle time counts from here, not from the wait
  // of the screen below.
  MarkActivity(p);
  do {
    ShowClock(p);
    CheckIdle(p);
  } while (!c.KeyWaiting());
  while (c.KeyWaiting()) c.ReadKeyCode();
  c.RestoreScreen(ScreenSlot::Two);
  MarkActivity(p);
}

}  // namespace tks
