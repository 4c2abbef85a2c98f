/*
 * Draws the fixed texts around the board and lends the same texts to other screens. DrawTitleBlock
 * goes from the note header down to the key legend on the bottom row, with DrawTitleAndCredit as
 * its middle step, and each piece sets its own position and colour.
 */
#include "screens/title_block.h"

#include "chords/note_header.h"
#include "console/cp866.h"
#include "program/program.h"
#include "screens/credit_text.h"

namespace tks {

std::string_view ProductName() {
  return "Ladogrif-Tablaturoskope V3.6";
}

const std::string& ProductTitle() {
  // Converted on the first call and then kept, so the returned reference stays valid.
  static const std::string kTitle = Cp866(std::string(ProductName()) + " 07.01.97");
  return kTitle;
}

namespace {

constexpr Phrase kDescription = {"Определитель аппликатуры аккордов для шестиструнной гитары.",
                                 "Chord fingering finder for the six-string guitar."};
constexpr Phrase kPhrases[] = {kDescription};

}  // namespace

std::span<const Phrase> TitleBlockPhrases() {
  return kPhrases;
}

std::string DescriptionLine(Language language) {
  return InLanguage(kDescription, language);
}

void DrawTitleAndCredit(Program& p) {
  Console& c = p.con;
  c.TextAttribute(0x03);
  c.MoveCursor(44, 24);
  WriteCreditText(p, 1, 37);
  c.MoveCursor(44, 23);
  c.WriteText(ProductTitle());
}

void DrawTitleBlock(Program& p) {
  // The clock takes columns 72 to 79 of the legend's row; F3 and F4 are left out of the legend.
  static const std::string kKeyLegend =
      Cp866("PgUp PgDown Home End  F1 F2 F5 F6 F7 F8 F9 F10  1 2 3 4 5 6 7 8 9 0 - =");
  Console& c = p.con;
  DrawNoteHeader(p);
  c.MoveCursor(9, 22);
  c.TextAttribute(0x0D);
  c.WriteText(DescriptionLine(p.options.language));
  c.NewLine();
  DrawTitleAndCredit(p);
  c.MoveCursor(1, 25);
  // Set again here because DrawTitleAndCredit leaves 0x03 behind.
  c.TextAttribute(0x70);
  // 71 characters from column 1, so the legend stops just short of the clock.
  c.WriteText(kKeyLegend);
  c.TextAttribute(0x07);
}

}  // namespace tks
