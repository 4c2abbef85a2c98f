#pragma once
// The two ends of a run: StartUp prepares the console and hands over to the command loop;
// ExitReport says when the program started and ended, and ends it.

#include <string_view>

#include "program/player_options.h"

namespace tks {

class Console;
struct Program;

// Runs the whole program on a console; returns only by ProgramEnd (or ScriptEnded in tests).
void RunTablaturoskope(Console& console);
// The same with the player's choices of language and hand.
void RunForPlayer(Console& console, PlayerOptions options);

// Exit code when the two screen snapshots cannot be reserved at start (the heap overflow
// code of the runtime the program was first built with).
inline constexpr int kOutOfMemoryExitCode = 203;

void StartUp(Program& p);
[[noreturn]] void ExitReport(Program& p);
int CountDrives(Program& p);
bool DriveExists(Program& p, char letter);
void TypeOut(Program& p, std::string_view text);

}  // namespace tks
