#include "screens/help_screen.h"

#include <array>
#include <string>

#include "console/cp866.h"
#include "program/clock.h"
#include "program/program.h"
#include "screens/title_block.h"

namespace tks {

namespace {

// Rows 5 to 16 from column 1; the colons of the key lines stand in column 24. F3 is not named.
constexpr std::array<std::string_view, 12> kKeyLines = {
    "Функциональные  Клавиши:",
    "1,2,3,4,5,6,7,8,9,0,-,=: основной тон аккорда ;",
    "   PgUp,PgDown,Home,End: выбор  вида  аккорда ;",
    "                     F1: этот  экран  справки ;",
    "                     F2: звук  вкл.  /  выкл. ;",
    "                     F4: screen saver  on/off ;",
    "                  F5,F6: цвет     аппликатуры ;",
    "                     F7: вид \"xx\"             ;",
    "                     F8: названия    аккордов ;",
    "                     F9: расположение на грифе;",
    "                    F10: встроенный   viewer  ;",
    "                    Esc: выход  из  программы.",
};

// Each note is led by the check mark. The third fills row 20 exactly, so its continuation
// starts at column 1 of row 21 without a new line.
constexpr std::string_view kNote1 = "√ Красные цифры - лады от которых строятся аккорды.";
constexpr std::string_view kNote2 =
    "√ Каждый аккорд может быть построен лыбым из пяти указанных приемов.";
constexpr std::string_view kNote3 =
    "√ Приемы, которые строятся на 12 ладу, можно построить у верхнего порожка гитары";
constexpr std::string_view kNote3Continued = "  (12 лад = 0 ладу).";
constexpr std::string_view kNote4 = "√ Аккорд \"B\" однозначен аккорду \"Hb\".";

struct HelpTexts {
  std::array<std::string, 12> keyLines;
  std::string note1, note2, note3, note3Continued, note4, pressAnyKey;
};

const HelpTexts& Texts() {
  static const HelpTexts kTexts = [] {
    HelpTexts t;
    for (size_t i = 0; i < kKeyLines.size(); ++i) t.keyLines[i] = Cp866(kKeyLines[i]);
    t.note1 = Cp866(kNote1);
    t.note2 = Cp866(kNote2);
    t.note3 = Cp866(kNote3);
    t.note3Continued = Cp866(kNote3Continued);
    t.note4 = Cp866(kNote4);
    t.pressAnyKey = Cp866("Press any key to continue...");
    return t;
  }();
  return kTexts;
}

}  // namespace

void ShowHelpScreen(Program& p) {
  const HelpTexts& t = Texts();
  Console& c = p.con;
  c.TextAttribute(0x07);
  c.ClearScreen();
  c.MoveCursor(10, 3);
  c.SetForeground(13);
  c.WriteText(DescriptionLine());
  c.NewLine();
  c.MoveCursor(1, 5);
  c.SetForeground(9);
  for (const std::string& line : t.keyLines) {
    c.WriteText(line);
    c.NewLine();
  }
  c.NewLine();
  c.WriteText(t.note1);
  c.NewLine();
  c.WriteText(t.note2);
  c.NewLine();
  c.WriteText(t.note3);
  c.WriteText(t.note3Continued);
  c.NewLine();
  c.WriteText(t.note4);
  c.NewLine();
  DrawTitleAndCredit(p);
  c.TextAttribute(0x70);
  c.MoveCursor(1, 24);
  c.WriteText(t.pressAnyKey);
  c.TextAttribute(0x07);
  // No clock and no idle check here: the saver never starts from the help screen.
  while (!c.KeyWaiting()) {
  }
  while (c.KeyWaiting()) c.ReadKeyCode();
  c.ClearScreen();
  MarkActivity(p);
  DrawTitleBlock(p);
}

}  // namespace tks
