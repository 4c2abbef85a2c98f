#pragma once
// The help screen: the keys and notes on the board. It waits for any key without the clock or
// the idle check, drops every waiting key, and leaves the screen cleared with the title block.

#include <vector>

#include "program/player_options.h"

namespace tks {

struct Program;

void ShowHelpScreen(Program& p);
// The texts of the help screen in every language.
std::vector<Phrase> HelpScreenPhrases();

}  // namespace tks
