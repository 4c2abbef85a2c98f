#include "saver/wait_for_key.h"

#include "program/clock.h"
#include "program/program.h"
#include "saver/saver.h"

namespace tks {

void WaitForKey(Program& p) {
  for (;;) {
    ShowClock(p);
    CheckIdle(p);
    // A key that ends the sleep is taken at once, before the clock is drawn again.
    if (p.con.KeyWaiting() || p.con.SleepUntilInput()) return;
  }
}

}  // namespace tks
