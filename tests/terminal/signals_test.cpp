#include "console/terminal/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

namespace tks {
namespace {

bool Blocked(int sig) {
  sigset_t now;
  sigprocmask(SIG_SETMASK, nullptr, &now);
  return sigismember(&now, sig) == 1;
}

// A signal whose handler comes after the first frame waits until it is there, and is then
// taken as any other; one its parent had blocked stays blocked.
TEST(Signals, ALaterSignalWaitsForItsHandlerAndIsThenTaken) {
  sigset_t parents;
  sigemptyset(&parents);
  sigaddset(&parents, SIGUSR2);
  sigprocmask(SIG_BLOCK, &parents, nullptr);

  ASSERT_GE(InstallSignalHandlers(true), 0);
  raise(SIGUSR1);  // no handler yet: it waits, and does not end the process
  std::vector<int> taken;
  TakeSignals(taken);
  EXPECT_TRUE(taken.empty());

  InstallLaterSignalHandlers();
  TakeSignals(taken);
  EXPECT_EQ(taken, std::vector<int>{SIGUSR1});
  raise(SIGRTMIN);
  TakeSignals(taken);
  EXPECT_EQ(taken, (std::vector<int>{SIGUSR1, SIGRTMIN}));
  EXPECT_FALSE(Blocked(SIGUSR1));
  EXPECT_TRUE(Blocked(SIGUSR2));

  UninstallSignalHandlers();
  EXPECT_TRUE(Blocked(SIGUSR2));
  sigprocmask(SIG_UNBLOCK, &parents, nullptr);
}

}  // namespace
}  // namespace tks
