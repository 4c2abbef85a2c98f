#pragma once
// How a screen waits for a key: the corner clock and the idle check run before every sleep, and
// the console sleeps until input, the clock's next second or its next timed event, so a waiting
// screen costs no CPU and its clock still ticks on the second.

namespace tks {

struct Program;

// Shows the clock and runs the idle check (which may run the saver), then sleeps, over and over
// until a key is waiting. The key is left waiting.
void WaitForKey(Program& p);

}  // namespace tks
