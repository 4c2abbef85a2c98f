// The launcher's command line, run as a real process: --help and --version answer without a
// terminal, anything else is refused with one line and exit code 2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Runs the program in a session of its own, so that it has no controlling terminal and could
// not open /dev/tty even if it tried; stdin is /dev/null.
Outcome RunProgram(const std::vector<std::string>& args) {
  const char* binary = std::getenv("TKS_BINARY");
  EXPECT_NE(binary, nullptr) << "TKS_BINARY is set by CTest";
  Outcome o;
  if (!binary) return o;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return o;
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    std::vector<char*> argv = {const_cast<char*>(binary)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&o.out, &o.err};
  int openPipes = 2;
  while (openPipes > 0) {
    // A program that waited for a terminal would hang here; ten seconds is plenty for an answer.
    if (poll(fds, 2, 10000) <= 0) {
      kill(pid, SIGKILL);
      ADD_FAILURE() << "no answer within 10 s";
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, n);
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutATerminal) {
  const Outcome help = RunProgram({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(
      help.out.rfind(
          "Usage: tablaturoskope [--help | --version | --window [--aspect] [--scale N]]\n", 0),
      0u)
      << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome version = RunProgram({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "tablaturoskope " TKS_EXPECTED_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST(CommandLine, OtherArgumentsAreRefusedInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // the argument the message names
  };
  const Case cases[] = {
      {{"-h"}, "'-h'"},
      {{"--Help"}, "'--Help'"},
      {{"song.txt"}, "'song.txt'"},
      {{""}, "''"},
      {{"--help", "extra"}, "'extra'"},
      {{"--version", "--help"}, "'--help'"},
      {{"--verbose", "--help"}, "'--verbose'"},
      {{"--window", "song.txt"}, "'song.txt'"},
      {{"--window", "--scale", "9"}, "'--scale'"},
      {{"--window", "--scale"}, "'--scale'"},
      {{"--aspect"}, "need --window"},
      {{"--scale", "2"}, "need --window"},
  };
  for (const Case& c : cases) {
    const Outcome o = RunProgram(c.args);
    EXPECT_EQ(o.exitCode, 2) << c.named;
    EXPECT_EQ(o.out, "") << c.named;
    EXPECT_EQ(Lines(o.err), 1) << o.err;
    EXPECT_EQ(o.err.rfind("tablaturoskope: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
  }
}

TEST(CommandLine, WithoutATerminalTheProgramSaysSoAndEnds) {
  // The same session without arguments: the program needs the terminal it cannot have here.
  const Outcome o = RunProgram({});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.rfind("tablaturoskope: ", 0), 0u) << o.err;
}

}  // namespace
