/*
 * Feeds the tone log frequencies with explicit microsecond times and compares the resulting file,
 * line by line, with the tones expected. A nonzero request starts a tone that the next request
 * ends; zero ends one without starting another. The last test goes through the tone output
 * instead, which takes no times, so there only the order of frequencies and a broad range of
 * durations are checked.
 */
#include "console/terminal/tone_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/terminal/tone_output.h"

namespace tks {
namespace {

// A file that does not exist reads as an empty string, the same as an empty one, so a log that has
// written nothing passes either way.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TempFile {
  std::string path;
  TempFile() {
    char name[] = "/tmp/tks_tone_log_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    unlink(name);  // the log creates it
    path = name;
  }
  ~TempFile() { unlink(path.c_str()); }
};

struct Request {
  int hz;
  uint64_t atUs;
};

struct LogCase {
  const char* name;
  std::vector<Request> requests;
  std::string expected;  // the file after the last request
};

// Found by argument-dependent lookup, so it must stay in LogCase's namespace; without it a failing
// case would be printed as raw bytes.
void PrintTo(const LogCase& c, std::ostream* os) {
  *os << c.name;
}

class ToneLogRecords : public ::testing::TestWithParam<LogCase> {};

TEST_P(ToneLogRecords, LinesOfFrequencyAndDuration) {
  TempFile file;
  {
    // The inner scope destroys the log before the file is read.
    ToneLog log(file.path);
    for (const Request& r : GetParam().requests) log.Set(r.hz, r.atUs);
  }
  EXPECT_EQ(ReadAll(file.path), GetParam().expected);
}

// In SweepSteps 175 starts at 1000 and 176 at 2062, so 175 lasted 1062 microseconds, written as
// 1.062 milliseconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToneLogRecords,
    ::testing::Values(LogCase{"SweepSteps",
                              {{175, 1000}, {176, 2062}, {177, 3000}, {0, 4500}},
                              "175 1.062\n176 0.938\n177 1.500\n"},
                      LogCase{"SameFrequencyAgainIsANewTone",
                              {{315, 0}, {315, 1000}, {0, 2000}},
                              "315 1.000\n315 1.000\n"},
                      LogCase{"Blip", {{300, 5000}, {0, 55250}}, "300 50.250\n"},
                      LogCase{"StopsWithoutATone", {{0, 10}, {0, 20}}, ""},
                      LogCase{"TwoBeeps",
                              {{300, 0}, {0, 50000}, {0, 60000}, {175, 70000}, {0, 71000}},
                              "300 50.000\n175 1.000\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneLog, WritesWhenTheSoundStopsNotOnEveryStep) {
  TempFile file;
  ToneLog log(file.path);
  log.Set(175, 0);
  log.Set(176, 1000);
  EXPECT_EQ(ReadAll(file.path), "") << "nothing written while the sweep runs";
  log.Set(0, 2000);
  EXPECT_EQ(ReadAll(file.path), "175 1.000\n176 1.000\n");
  log.Set(300, 3000);
  log.Set(0, 4000);
  EXPECT_EQ(ReadAll(file.path), "175 1.000\n176 1.000\n300 1.000\n") << "appended";
}

TEST(ToneOutput, TheLogWayRecordsWhatTheProgramAsked) {
  TempFile file;
  ToneOutput out;
  ToneSetup setup;
  setup.logPath = file.path;
  setup.speaker = setup.alsa = true;  // the log wins over every way that sounds
  out.Open(-1, setup);
  ASSERT_EQ(out.Way(), ToneWay::Log);
  out.Set(300);
  out.Set(0);
  out.Set(175);
  out.Close();  // a tone still sounding at the end is recorded up to then
  std::string bytes;
  out.AppendTerminalBytes(bytes);
  EXPECT_EQ(bytes, "") << "the log never rings the bell";
  std::istringstream lines(ReadAll(file.path));
  std::vector<int> hz;
  int f;
  double ms;
  // Extraction fails at the end of the text or at a malformed line, which would leave the list
  // short.
  while (lines >> f >> ms) {
    hz.push_back(f);
    EXPECT_GE(ms, 0.0);
    EXPECT_LT(ms, 10000.0);
  }
  EXPECT_EQ(hz, (std::vector<int>{300, 175}));
}

}  // namespace
}  // namespace tks
