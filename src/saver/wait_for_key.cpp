/*
 * Blocks until a key waits, refreshing the clock first because the idle check reads it.
 */
#include "saver/wait_for_key.h"

#include "program/clock.h"
#include "program/program.h"
#include "saver/saver.h"

namespace tks {

void WaitForKey(Program& p) {
  for (;;) {
    ShowClock(p);
    CheckIdle(p);
    if (p.con.SleepUntilInput()) return;
  }
}

}  // namespace tks
