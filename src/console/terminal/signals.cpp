#include "console/terminal/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include "console/terminal/lights_output.h"
#include "console/terminal/tone_speaker.h"

namespace tks {

namespace {

// The life-cycle signals and SIGPIPE, then (kLater, and the real-time ones added at run time)
// every other signal whose default action would end the process: the program ends through its
// own exit path, which gives the terminal back.
constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT, SIGPIPE};
// The signals no one sends a program that is just starting: with the real-time ones they may
// have their handlers later (InstallLaterSignalHandlers), which saves the start some forty
// system calls. Until then they are held blocked: one that comes meanwhile waits, and is handled
// as any other once its handler is there.
constexpr int kLater[] = {SIGUSR1,   SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ,
                          SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};

int pipeRead = -1;
int pipeWrite = -1;

// The later signals we blocked (not those that were blocked when we came), while their
// handlers wait.
sigset_t heldBack;
bool laterHeld = false;

// Read by the crash handler; written only from the main thread while no crash is in progress.
struct EmergencyState {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  termios saved{};
  char bytes[1024];
  size_t length = 0;
};
EmergencyState emergency;

// SIGCONTs handled so far; the handler runs with every signal blocked, so the increment is whole.
volatile sig_atomic_t continues = 0;

void ForwardSignal(int sig) {
  const int saved = errno;
  if (sig == SIGCONT) continues = continues + 1;
  const unsigned char b = static_cast<unsigned char>(sig);
  if (pipeWrite >= 0) {
    ssize_t ignored = write(pipeWrite, &b, 1);
    (void)ignored;
  }
  errno = saved;
}

void CrashSignal(int sig) {
  // The console speaker would go on sounding after the process is gone.
  SilenceToneNow();
  if (emergency.armed) {
    emergency.armed = 0;
    size_t done = 0;
    while (done < emergency.length) {
      ssize_t n = write(emergency.fd, emergency.bytes + done, emergency.length - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    tcsetattr(emergency.fd, TCSANOW, &emergency.saved);
    RestoreLightsNow();
    SilenceToneNow();
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// A forwarding handler blocks every other signal while it runs: one that came later cannot
// interrupt it and write its number first, so the pipe keeps the order of arrival.
void Forward(int sig, int flags) {
  struct sigaction sa {};
  sigfillset(&sa.sa_mask);
  sa.sa_handler = ForwardSignal;
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void ForwardLater() {
  for (int sig : kLater) Forward(sig, SA_RESTART);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Forward(sig, SA_RESTART);
}

void ReleaseHeldBack() {
  if (!laterHeld) return;
  laterHeld = false;
  sigprocmask(SIG_UNBLOCK, &heldBack, nullptr);
}

}  // namespace

int InstallSignalHandlers(bool later) {
  if (pipeRead < 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    pipeRead = fds[0];
    pipeWrite = fds[1];
  }
  if (!later) {
    ForwardLater();
    ReleaseHeldBack();
  } else if (!laterHeld) {
    sigset_t set, before;
    sigemptyset(&set);
    for (int sig : kLater) sigaddset(&set, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &before);
    sigemptyset(&heldBack);
    for (int sig = 1; sig <= SIGRTMAX; ++sig)
      if (sigismember(&set, sig) == 1 && sigismember(&before, sig) == 0) sigaddset(&heldBack, sig);
    laterHeld = true;
  }
  for (int sig : kForwarded) Forward(sig, SA_RESTART);
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = CrashSignal;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kCrashes) sigaction(sig, &sa, nullptr);
  return pipeRead;
}

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] void InstallLaterSignalHandlers() {
  if (!laterHeld) return;
  ForwardLater();
  ReleaseHeldBack();  // one that came meanwhile is handled now
}

void CatchTerminalStops() {
  // No restart: the call fails with EINTR.
  Forward(SIGTTOU, 0);
  Forward(SIGTTIN, 0);
}

void UninstallSignalHandlers() {
  signal(SIGTTOU, SIG_DFL);
  signal(SIGTTIN, SIG_DFL);
  for (int sig : kForwarded) signal(sig, SIG_DFL);
  for (int sig : kLater) signal(sig, SIG_DFL);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signal(sig, SIG_DFL);
  for (int sig : kCrashes) signal(sig, SIG_DFL);
  ReleaseHeldBack();
  if (pipeRead >= 0) {
    close(pipeRead);
    close(pipeWrite);
  }
  pipeRead = pipeWrite = -1;
}

void TakeSignals(std::vector<int>& signals) {
  if (pipeRead < 0) return;
  unsigned char buffer[64];
  for (;;) {
    ssize_t n = read(pipeRead, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) signals.push_back(buffer[i]);
  }
}

void SetEmergencyRestore(int fd, const termios& saved, std::string_view leaveBytes) {
  emergency.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency.fd = fd;
  emergency.saved = saved;
  emergency.length =
      leaveBytes.size() < sizeof emergency.bytes ? leaveBytes.size() : sizeof emergency.bytes;
  memcpy(emergency.bytes, leaveBytes.data(), emergency.length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency.armed = 1;
}

void ClearEmergencyRestore() {
  emergency.armed = 0;
}

bool JobMateStopped() {
  const pid_t parent = getppid();
  if (parent <= 1 || getpgid(parent) != getpgrp()) return false;
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(parent));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char status[4096];
  const ssize_t n = read(fd, status, sizeof status - 1);
  close(fd);
  if (n <= 0) return false;
  status[n] = '\0';
  const char* state = strstr(status, "\nState:\t");
  if (state && (state[8] == 'T' || state[8] == 't')) return true;
  // Stopping: the stop our own SIGTSTP sent it is still pending, not yet carried out.
  constexpr unsigned long long kStops = (1ull << (SIGSTOP - 1)) | (1ull << (SIGTSTP - 1)) |
                                        (1ull << (SIGTTIN - 1)) | (1ull << (SIGTTOU - 1));
  for (const char* field : {"\nSigPnd:\t", "\nShdPnd:\t"}) {
    const char* at = strstr(status, field);
    if (at && (strtoull(at + strlen(field), nullptr, 16) & kStops) != 0) return true;
  }
  return false;
}

int ContinueCount() {
  return continues;
}

bool SuspendSelf(int continuesSeen) {
  signal(SIGTSTP, SIG_DFL);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &old);
  // The last look, as close to the stop as can be: a SIGCONT that comes between it and the stop
  // is discarded by the kernel when the stop is sent.
  const bool stop = continues == continuesSeen;
  if (stop) kill(0, SIGTSTP);  // the whole job stops, as Ctrl-Z would stop it
  sigprocmask(SIG_SETMASK, &old, nullptr);
  Forward(SIGTSTP, SA_RESTART);
  return stop;
}

}  // namespace tks
