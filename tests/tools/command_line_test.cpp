// The launcher's command line, run as a real process: --help and --version answer without a
// terminal, anything else is refused with one line and exit code 2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
  for (const char* asked : {"--help", "-h"}) {
    const Outcome help = RunProgram({asked});
    EXPECT_EQ(help.exitCode, 0) << asked;
    EXPECT_EQ(help.out.rfind("Usage: tablaturoskope [-h | --help | --version]\n", 0), 0u)
        << asked << ": " << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << asked;
    EXPECT_EQ(help.err, "") << asked;
  }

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
      {{"-H"}, "'-H'"},
      {{"--Help"}, "'--Help'"},
      {{"-h", "extra"}, "'extra'"},
      {{"song.txt"}, "'song.txt'"},
      {{""}, "''"},
      {{"--help", "extra"}, "'extra'"},
      {{"--version", "--help"}, "'--help'"},
      {{"--verbose", "--help"}, "'--verbose'"},
      {{"--lang"}, "--lang needs"},
      {{"--lang", "de"}, "'de'"},
      {{"--lang=fr"}, "'fr'"},
      {{"--lang", "en", "--left"}, "'--left'"},
      {{"--left-handed", "--help"}, "'--help'"},
      // Control characters are quoted as '?': an argument cannot steer the terminal.
      {{"\x1b[2J"}, "'?[2J'"},
      {{"--lang", "\x1b]0;t\x07"}, "'?]0;t?'"},
      {{"--window", "song.txt"}, "'song.txt'"},
      {{"--window", "--scale", "9"}, "--scale needs"},
      {{"--window", "--scale"}, "--scale needs"},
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
  // The same session without arguments, and with the player's options, which are taken: the
  // program then needs the terminal it cannot have here.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"--lang", "en", "--left-handed"}, {"--lang=ru"}}) {
    const Outcome o = RunProgram(args);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("tablaturoskope: ", 0), 0u) << o.err;
    EXPECT_EQ(o.err.find("argument"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("language"), std::string::npos) << o.err;
  }
}

std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t nl; (nl = s.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(s.substr(from, nl - from));
  return lines;
}

TEST(ChordCommandLine, DiagramsInTheBoardsLookWithoutColourInAPipe) {
  const Outcome o = RunProgram({"--chord", "Am", "D/F#"});
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
  const auto lines = SplitLines(o.out);
  // Each chord: its name, the base frets, six strings, a blank line.
  ASSERT_EQ(lines.size(), 18u) << o.out;
  // x02210: string 1 open at the top, string 6 not played at the bottom.
  const std::string am[] = {"Am",
                            "  1",
                            "1o┌──┬──┬──┬──┬",
                            "2 ├()┼──┼──┼──┼",
                            "3 ├──┼()┼──┼──┼",
                            "4 ├──┼()┼──┼──┼",
                            "5o├──┼──┼──┼──┼",
                            "6x└──┴──┴──┴──┴",
                            ""};
  for (size_t i = 0; i < std::size(am); ++i)
    EXPECT_EQ(lines[i].substr(0, am[i].size()), am[i]) << "line " << i << "\n" << o.out;
  // Five diagrams side by side.
  size_t edges = 0;
  for (size_t at = 0; (at = lines[2].find("┌", at)) != std::string::npos; ++at) ++edges;
  EXPECT_EQ(edges, 5u) << lines[2];
  EXPECT_EQ(lines[9], "D/F#");
  // 200232, the first of D/F#: F# on the low E, under the open A and D.
  EXPECT_EQ(lines[16].substr(0, std::string("6 └──┴()┴──┴──┴").size()), "6 └──┴()┴──┴──┴");
  EXPECT_EQ(lines[15].substr(0, 2), "5o");
}

TEST(ChordCommandLine, LeftHandedDiagramsAreMirroredWithTheNutOnTheRight) {
  // x02210 again, seen in the mirror: the open and unplayed marks right of the nut edge, the
  // fret number still over the diagram's left end.
  const std::string am[] = {"Am",
                            " 1",
                            "1┬──┬──┬──┬──┐o",
                            "2┼──┼──┼──┼()┤ ",
                            "3┼──┼──┼()┼──┤ ",
                            "4┼──┼──┼()┼──┤ ",
                            "5┼──┼──┼──┼──┤o",
                            "6┴──┴──┴──┴──┘x"};
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--chord", "Am", "--left-handed"}, {"--left-handed", "--chord", "Am"}}) {
    const Outcome o = RunProgram(args);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    const auto lines = SplitLines(o.out);
    ASSERT_EQ(lines.size(), 9u) << o.out;
    for (size_t i = 0; i < std::size(am); ++i)
      EXPECT_EQ(lines[i].substr(0, am[i].size()), am[i]) << "line " << i << "\n" << o.out;
  }
}

TEST(ChordCommandLine, PlayStrumsTheFirstFingeringFromTheLowString) {
  const std::string log = ::testing::TempDir() + "tks_play_" + std::to_string(getpid()) + ".log";
  std::remove(log.c_str());
  setenv("TKS_TONE_LOG", log.c_str(), 1);
  const Outcome o = RunProgram({"--chord", "Am", "C", "--play", "--tab"});
  unsetenv("TKS_TONE_LOG");
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(SplitLines(o.out).size(), 10u) << o.out;
  std::ifstream in(log);
  std::string word;
  ASSERT_TRUE(in >> word);
  EXPECT_EQ(word, "strum");
  // x02210, low string first: A2, E3, A3, C4, E4 in semitones from A4 = 440 Hz.
  for (int semitones : {-24, -17, -12, -9, -5}) {
    double hz = 0;
    ASSERT_TRUE(in >> hz);
    EXPECT_NEAR(hz / (440.0 * std::pow(2.0, semitones / 12.0)), 1.0, 0.005) << hz;
  }
  EXPECT_FALSE(in >> word) << "one chord only";
  std::remove(log.c_str());
}

TEST(ChordCommandLine, TabLinesAndEveryFingering) {
  const Outcome five = RunProgram({"--chord", "Am7", "--tab"});
  EXPECT_EQ(five.exitCode, 0);
  const auto lines = SplitLines(five.out);
  ASSERT_EQ(lines.size(), 5u) << five.out;
  EXPECT_EQ(lines[0], "x-0-2-0-1-0  Am7");
  for (const auto& l : lines) EXPECT_EQ(l.substr(l.size() - 5), "  Am7") << l;

  const Outcome all = RunProgram({"--tab", "--chord", "Am7", "--all"});
  EXPECT_EQ(all.exitCode, 2) << "--chord comes first";
  const Outcome every = RunProgram({"--chord", "Am7", "--all", "--tab"});
  auto everyLines = SplitLines(every.out);
  EXPECT_GT(everyLines.size(), 20u);
  EXPECT_TRUE(std::equal(lines.begin(), lines.end(), everyLines.begin()));
  std::sort(everyLines.begin(), everyLines.end());
  auto copy = everyLines;
  EXPECT_EQ(std::unique(copy.begin(), copy.end()), copy.end()) << "a fingering came twice";
}

TEST(ChordCommandLine, FingeringsAreNamed) {
  const Outcome o = RunProgram({"--name", "x02210", "320003", "x00232", "x-3-2-2-1-0", "x21202"});
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "x-0-2-2-1-0  Am\n"
            "3-2-0-0-0-3  G\n"
            "x-0-0-2-3-2  D/A\n"
            "x-3-2-2-1-0  C6 or Am/C\n"
            "x-2-1-2-0-2  H7\n");
}

TEST(ChordCommandLine, WhatCannotBeAnsweredIsReportedAndTheRestAnswered) {
  const Outcome chords = RunProgram({"--chord", "C", "Cxyz", "Am", "--tab"});
  EXPECT_EQ(chords.exitCode, 1);
  EXPECT_EQ(SplitLines(chords.out).size(), 10u) << chords.out;
  EXPECT_EQ(Lines(chords.err), 1) << chords.err;
  EXPECT_NE(chords.err.find("Cxyz"), std::string::npos) << chords.err;
  EXPECT_NE(chords.err.find("'xyz'"), std::string::npos) << chords.err;

  const Outcome names = RunProgram({"--name", "x0221", "x02210", "x-0-2-2-1-16", "xxxxxx"});
  EXPECT_EQ(names.exitCode, 1);
  EXPECT_EQ(names.out, "x-0-2-2-1-0  Am\n");
  EXPECT_EQ(Lines(names.err), 3) << names.err;

  // What is quoted back shows no control character: an escape sequence in an argument cannot
  // steer the terminal.
  const Outcome hostile =
      RunProgram({"--chord", "C\x1b[31mX", "\x1b]0;title\x07", "Am\xc2\x9b", "C\xff"});
  EXPECT_EQ(hostile.exitCode, 1);
  EXPECT_EQ(Lines(hostile.err), 4) << hostile.err;
  for (const char* control : {"\x1b", "\x07", "\xc2\x9b", "\xff"})
    EXPECT_EQ(hostile.err.find(control), std::string::npos) << hostile.err;
  const Outcome hostileName = RunProgram({"--name",
                                          "x0\x1b"
                                          "221"});
  EXPECT_EQ(hostileName.err.find('\x1b'), std::string::npos) << hostileName.err;

  // A command line of the wrong form is refused whole.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--chord"},
                                               {"--name"},
                                               {"--chord", "Am", "--bogus"},
                                               {"--name", "x02210", "--tab"}}) {
    const Outcome o = RunProgram(args);
    EXPECT_EQ(o.exitCode, 2) << args.back();
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Lines(o.err), 1) << o.err;
  }
}

}  // namespace
