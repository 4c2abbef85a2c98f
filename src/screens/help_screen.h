#pragma once
// The help screen: the keys and notes on the board. It waits for any key without the clock or
// the idle check, drops every waiting key, and leaves the screen cleared with the title block.

namespace tks {

struct Program;

void ShowHelpScreen(Program& p);

}  // namespace tks
