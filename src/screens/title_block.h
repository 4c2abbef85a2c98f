#pragma once
// The fixed texts around the main board: note header, description, product title, credit line
// and the function-key legend.

#include <span>
#include <string>
#include <string_view>

#include "program/player_options.h"

namespace tks {

struct Program;

void DrawTitleBlock(Program& p);

// Shared with the other information screens (CP866).
std::string_view ProductName();                  // the name and version, ASCII
const std::string& ProductTitle();               // the name, version and date: 37 characters
std::string DescriptionLine(Language language);  // 59 characters
// The texts of the title block in every language.
std::span<const Phrase> TitleBlockPhrases();

// The product title at column 44 of row 23 and credit characters 1 to 37 under it, in 0x03, as
// every information screen shows them; the attribute stays 0x03.
void DrawTitleAndCredit(Program& p);

}  // namespace tks
