/*
 * Returns a console program that loops without end; the setup is copied into it, but the log is
 * held by reference and must outlive the run.
 */
#include "waiting_screen.h"

#include "program/clock.h"
#include "saver/wait_for_key.h"

namespace tks::testing {

std::function<void(Console&)> WaitingScreen(WaitingScreenLog& log, WaitingScreenSetup setup) {
  return [&log, setup](Console& con) {
    Program p(con);
    p.state.SaverEnabled = setup.saverEnabled ? 1 : 0;
    con.LockKeyStates() = setup.locks;
    con.Cells() = PatternScreen();
    for (;;) {
      MarkActivity(p);
      WaitForKey(p);
      // The log is still empty only for the first key, so the snapshot is taken once.
      if (log.keys.empty()) {
        log.screenAtFirstKey = con.Cells();
        log.locksAtFirstKey = con.LockKeyStates();
      }
      log.keys.push_back(con.ReadKeyCode());
    }
  };
}

}  // namespace tks::testing
