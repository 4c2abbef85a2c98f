#pragma once
// The chord-names screen (F8): the seventeen chord symbols spelt out in words and the seven
// natural notes with the open strings that sound them. It keeps the calling screen in slot 2,
// waits for any key with the clock and the idle check running, and puts that screen back.

#include <string_view>
#include <vector>

#include "program/player_options.h"

namespace tks {

struct Program;

// Where the next line of a list goes; each line moves it one row down.
struct ListCursor {
  int column = 1;
  int row = 1;
};

// Writes `text` (CP866) at the list cursor in the current attribute, ends the line and moves the
// cursor one row down.
void WriteListLine(Program& p, ListCursor& at, std::string_view text);

void ShowChordNames(Program& p);
// The texts of the screen in every language.
std::vector<Phrase> ChordNamesPhrases();

}  // namespace tks
