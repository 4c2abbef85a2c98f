#pragma once
// Signals while the terminal is ours. Handlers do only what is safe inside a handler: the
// life-cycle signals (SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT) and every other signal
// whose default action ends the process (SIGUSR1, SIGPIPE, SIGALRM, SIGXCPU, the real-time ones
// and the rest) write their number to a self-pipe that the input wait watches, in the order they
// came; the crash signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, and SIGQUIT, SIGTRAP, SIGSYS which also dump core) write the prepared restore
// bytes, put the terminal mode back and re-raise.

#include <termios.h>

#include <string_view>
#include <vector>

namespace tks {

// Installs the handlers; gives the read end of the self-pipe, or -1. With `later`, the signals no
// one sends a starting program (SIGUSR1, SIGALRM, the real-time ones, ...) are blocked instead,
// until InstallLaterSignalHandlers gives them their handlers.
int InstallSignalHandlers(bool later = false);
void InstallLaterSignalHandlers();
void UninstallSignalHandlers();
// From here on a mode change or a read of the terminal from the background fails with EINTR (and
// SIGTTOU or SIGTTIN comes through the pipe) instead of stopping the process. Installed once the
// terminal is ours: a program started in the background still waits to be brought to the front.
void CatchTerminalStops();
// Appends the signals that arrived since the last call, in the order they came.
void TakeSignals(std::vector<int>& signals);

// What the crash path writes back, and the mode it restores; updated whenever the terminal's
// modes change. `leaveBytes` longer than the fixed buffer are cut.
void SetEmergencyRestore(int fd, const termios& saved, std::string_view leaveBytes);
void ClearEmergencyRestore();

// True when our parent belongs to our process group and is stopped, or about to stop: the job is
// still stopped, whoever continued us alone (a `bash -c` wrapper is such a parent).
bool JobMateStopped();

// How many SIGCONTs have come so far.
int ContinueCount();
// Stops the process (and its job) as SIGTSTP would, returning once it is continued, unless a
// SIGCONT came after `continuesSeen` were counted: that continue undoes the stop before it
// happens (false). The caller gives the terminal back before and takes it again after.
bool SuspendSelf(int continuesSeen);

}  // namespace tks
