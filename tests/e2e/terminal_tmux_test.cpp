// The built program under tmux, started from a shell the way a user starts it: whatever way it
// ends (or pauses), `stty -g` of the terminal is the same after as before.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/shell.h"

namespace tks::test {
namespace {

namespace fs = std::filesystem;

// A tmux server of our own with one window running an interactive bash.
class Tmux {
 public:
  // The process id and a running counter together make the socket and folder names unique, so test
  // processes running side by side and fixtures built one after another don't meet: process 4242
  // gets tks-e2e-4242-0, then tks-e2e-4242-1. The folder must exist before the session starts,
  // because it is the shell's HOME.
  Tmux() {
    socket_ = "tks-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter_++);
    dir_ = fs::temp_directory_path() / socket_;
    fs::create_directories(dir_);
    // /dev/null as configuration keeps the user's tmux settings out, and env -i with --norc and
    // --noprofile does the same for the shell.
    Tm("-f /dev/null new-session -d -x 80 -y 25 -s t 'env -i PATH=/usr/bin:/bin HOME=" +
       dir_.string() + " TERM=tmux-256color LANG=C.UTF-8 bash --norc --noprofile -i'");
    Tm("set -s escape-time 0");
  }
  // The server goes first, so the shell in it has lost its terminal before its HOME is removed.
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~Tmux() {
    Tm("kill-server");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Tm(const std::string& args) const {
    return RunCommand("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  void Keys(const std::string& keys) const { Tm("send-keys -t t " + keys); }
  void Line(const std::string& text) const {
    // With -l the text is typed as it stands, never read as a key name. Enter has to be a key, so
    // it goes in a second send-keys, split off by a semicolon that the backslash carries past the
    // shell to tmux.
    Tm("send-keys -t t -l " + ShellQuote(text) + "\\; send-keys -t t Enter");
  }
  std::string Pane() const { return Tm("capture-pane -p -t t"); }
  bool Alternate() const { return Tm("display -p -t t '#{alternate_on}'").rfind("1", 0) == 0; }
  int ShellPid() const { return std::atoi(Tm("display -p -t t '#{pane_pid}'").c_str()); }
  const fs::path& Dir() const { return dir_; }

  // Polls every 20 ms. The condition is tried once more after the deadline, so one that came true
  // during the last sleep still counts.
  static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Starts the program from the shell, recording stty -g before and after and its exit code.
  bool StartProgram() const {
    const char* binary = std::getenv("TKS_BINARY");
    if (!binary) return false;
    // The order inside the job matters: echo $? must directly follow the program, since stty would
    // replace the status, and rc gets its final name last, so once it exists both it and the after
    // file are complete.
    const std::string d = dir_.string();
    // One job, so Ctrl-Z stops the program and the lines after it wait for fg.
    Line("bash -c " +
         ShellQuote("stty -g > " + d + "/before; " + binary + "; echo $? > " + d +
                    "/rc.tmp; stty -g > " + d + "/after; mv " + d + "/rc.tmp " + d + "/rc"));
    return WaitFor([&] { return Alternate(); });
  }
  // Two levels down from the pane's shell; 0 when there is no job.
  int ProgramPid() const {
    // The shell's child is the job's bash; its child is the program.
    const int job = FirstChild(ShellPid());
    return job > 0 ? FirstChild(job) : 0;
  }
  bool WaitEnd() const {
    return WaitFor([&] { return fs::exists(dir_ / "rc"); });
  }
  int ExitCode() const { return std::atoi(ReadWholeFile(dir_ / "rc").c_str()); }
  std::string Before() const { return ReadWholeFile(dir_ / "before"); }
  std::string After() const { return ReadWholeFile(dir_ / "after"); }

 private:
  static inline int counter_ = 0;
  std::string socket_;
  fs::path dir_;
};

bool TmuxAvailable() {
  return RunCommand("command -v tmux").find("tmux") != std::string::npos;
}

// Escape until the program leaves (the screens in front of the main one take a key each).
bool LeaveWithEscape(const Tmux& t) {
  // At most six keys, 1.5 s each. Waiting for rc between them keeps a further Escape from being
  // sent once the program has ended.
  for (int attempt = 0; attempt < 6; ++attempt) {
    t.Keys("Escape");
    if (Tmux::WaitFor([&] { return std::filesystem::exists(t.Dir() / "rc"); }, 1500)) return true;
  }
  return false;
}

// GoogleTest builds a new fixture object for each test, so each has its own tmux server, shell and
// result files.
class TerminalUnderTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(t_.StartProgram());
    // The alternate screen is switched on before anything need be drawn on it. Waiting for a
    // visible character keeps tests that save the pane as their reference from saving a blank one.
    ASSERT_TRUE(
        Tmux::WaitFor([&] { return t_.Pane().find_first_not_of(" \n") != std::string::npos; }));
  }
  // Waits for rc before reading the other files. Before must not be empty, or two failed stty
  // calls would compare as equal.
  void ExpectGivenBack(int exitCode) {
    ASSERT_TRUE(t_.WaitEnd());
    EXPECT_EQ(t_.ExitCode(), exitCode);
    EXPECT_FALSE(t_.Before().empty());
    EXPECT_EQ(t_.After(), t_.Before());
    EXPECT_FALSE(t_.Alternate());
  }
  Tmux t_;
};

TEST_F(TerminalUnderTmux, Escape) {
  ASSERT_TRUE(LeaveWithEscape(t_));
  ExpectGivenBack(0);
}

TEST_F(TerminalUnderTmux, CtrlC) {
  t_.Keys("C-c");
  // The program's own exit code: a process killed by SIGINT would show as 128 + 2 = 130 in the
  // shell.
  ExpectGivenBack(255);
  EXPECT_NE(t_.Pane().find("^C"), std::string::npos);
}

TEST_F(TerminalUnderTmux, Sigterm) {
  // A pid of 0 must not reach kill, which would then signal the test's own process group.
  ASSERT_GT(t_.ProgramPid(), 0);
  kill(t_.ProgramPid(), SIGTERM);
  // 128 + 15, the way a shell reports an end by SIGTERM; SIGHUP below gives 128 + 1 = 129.
  ExpectGivenBack(143);
}

TEST_F(TerminalUnderTmux, Sighup) {
  ASSERT_GT(t_.ProgramPid(), 0);
  kill(t_.ProgramPid(), SIGHUP);
  ExpectGivenBack(129);
}

TEST_F(TerminalUnderTmux, Crash) {
  ASSERT_GT(t_.ProgramPid(), 0);
  kill(t_.ProgramPid(), SIGSEGV);
  ExpectGivenBack(128 + SIGSEGV);
}

TEST_F(TerminalUnderTmux, CtrlZThenFg) {
  const std::string running = t_.Pane();
  t_.Keys("C-z");
  // "Stopped" is bash's own job report, so by then the shell has the terminal back.
  ASSERT_TRUE(Tmux::WaitFor([&] { return t_.Pane().find("Stopped") != std::string::npos; }));
  EXPECT_FALSE(t_.Alternate());
  // Written aside and renamed, so the file never shows up empty.
  const std::string suspended = t_.Dir().string() + "/suspended";
  t_.Line("stty -g > " + suspended + ".tmp && mv " + suspended + ".tmp " + suspended);
  ASSERT_TRUE(Tmux::WaitFor([&] { return fs::exists(t_.Dir() / "suspended"); }));
  EXPECT_EQ(ReadWholeFile(t_.Dir() / "suspended"), t_.Before())
      << "suspended, the shell has its mode";
  t_.Line("fg");
  ASSERT_TRUE(Tmux::WaitFor([&] { return t_.Alternate(); }));
  // Everything is drawn again (the clock may have moved on).
  ASSERT_TRUE(Tmux::WaitFor([&] {
    // Only the first half of the text is compared, counted in bytes, which leaves changes in the
    // lower part out.
    const std::string now = t_.Pane();
    return now.substr(0, now.size() / 2) == running.substr(0, running.size() / 2);
  }));
  ASSERT_TRUE(LeaveWithEscape(t_));
  ExpectGivenBack(0);
}

TEST_F(TerminalUnderTmux, ResizeSmallerAndBack) {
  const std::string running = t_.Pane();
  t_.Tm("resize-window -t t -x 70 -y 20");
  ASSERT_TRUE(Tmux::WaitFor([&] { return t_.Pane().find("needs 80x25") != std::string::npos; }));
  EXPECT_NE(t_.Pane().find("70x20"), std::string::npos);
  t_.Tm("resize-window -t t -x 80 -y 25");
  // The notice must be gone and the upper part of the earlier screen back, so a merely cleared
  // window doesn't pass.
  ASSERT_TRUE(Tmux::WaitFor([&] {
    const std::string now = t_.Pane();
    return now.find("needs 80x25") == std::string::npos &&
           now.substr(0, now.size() / 2) == running.substr(0, running.size() / 2);
  }));
  ASSERT_TRUE(LeaveWithEscape(t_));
  ExpectGivenBack(0);
}

TEST_F(TerminalUnderTmux, At80x24TheBoardStaysWithoutRow25) {
  t_.Keys("Enter");  // past the help screen
  ASSERT_TRUE(Tmux::WaitFor([&] { return t_.Pane().find("┌xx") != std::string::npos; }));
  t_.Tm("resize-window -t t -x 80 -y 24");
  // Row n of a fresh capture, counted from 1.
  auto line = [&](int n) {
    std::istringstream pane(t_.Pane());
    std::string l;
    for (int i = 0; i < n && std::getline(pane, l);) ++i;
    return l;
  };
  ASSERT_TRUE(Tmux::WaitFor([&] { return line(24).rfind("1     2 3     4", 0) == 0; }))
      << t_.Pane();
  EXPECT_NE(line(23).find("Ab/G#"), std::string::npos);
  EXPECT_EQ(t_.Pane().find("needs 80x25"), std::string::npos);
  ASSERT_TRUE(LeaveWithEscape(t_));
  ExpectGivenBack(0);
}

TEST_F(TerminalUnderTmux, GraphicsStageDrawnAndLeft) {
  auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    // Steps on by the length of the match in bytes, which for "▀" in UTF-8 is 3.
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
    return n;
  };
  t_.Keys("Enter");  // past the help screen
  ASSERT_TRUE(Tmux::WaitFor([&] { return t_.Pane().find("┌xx") != std::string::npos; }));
  t_.Keys("F3");
  // 80 * 25 = 2000 half blocks: every cell of the pane is graphics, with no text left over.
  ASSERT_TRUE(Tmux::WaitFor([&] { return count(t_.Pane(), "▀") == 80 * 25; }));
  t_.Keys("Space");
  ASSERT_TRUE(Tmux::WaitFor([&] {
    const std::string pane = t_.Pane();
    return count(pane, "▀") == 0 && pane.find("┌xx") != std::string::npos;
  }));
  ASSERT_TRUE(LeaveWithEscape(t_));
  ExpectGivenBack(0);
}

}  // namespace
}  // namespace tks::test
