#pragma once
// The main screen's command loop: the status line, the key wait, and the dispatch of every key
// through the two key tables.

#include <cstdint>
#include <span>

namespace tks {

struct Program;

[[noreturn]] void RunCommandLoop(Program& p);
// One pass of the loop: shows the status, waits for one key and handles it.
void RunCommandPass(Program& p);

void ShowStatusLine(Program& p);
void WrongKey(Program& p);
void Beep(Program& p);
// Keeps TopKind on the board: at a bound its mark shows, else the board is drawn again, whole or,
// when `boardStands`, its rows only (RedrawBoardRows).
void ClampTopKind(Program& p, bool boardStands = false);

// How a pass ends after a key's action: Tail runs ClampTopKind; Rows the same after a key that
// left the main screen standing and changed only the kinds on the board or their look; Next goes
// straight on; Own is for screens that put the board back themselves.
enum class PassEnd { Tail, Rows, Next, Own };

struct ExtendedKeyAction {
  uint8_t scan;
  void (*action)(Program& p);
  PassEnd end;
};
// The table of extended keys; a scan code it does not hold does nothing and ends with Tail.
std::span<const ExtendedKeyAction> ExtendedKeyTable();

}  // namespace tks
