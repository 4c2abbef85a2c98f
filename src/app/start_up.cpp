#include "app/start_up.h"

#include "app/clock.h"
#include "app/program.h"

namespace tks {

// A plain screen that Escape leaves, until the main screen lands.
void RunTablaturoskope(Console& console) {
  Program p(console);
  RecordStartTime(p);
  for (;;) {
    ShowClock(p);
    if (console.KeyWaiting() && console.ReadKeyCode() == 27) console.EndProgram(0);
  }
}

}  // namespace tks
