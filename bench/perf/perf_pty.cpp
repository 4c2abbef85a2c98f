// Whole-program measurements in a pseudo-terminal. The program under test (ours or a peer such
// as less or top) runs in an 80x25 pty with a terminal emulator on the other side; this driver
// presses keys the way a terminal sends them and times what comes back.
//
//   perf_pty startup [--runs N] [--until TEXT] [--save FILE] -- CMD... [--peer PEER...]
//                                                           start-up to the first full frame;
//                                                           --save keeps the first run's bytes
//                                                           up to that frame (for floor_frame);
//                                                           with --peer (and --peer-until TEXT)
//                                                           the peer starts in turn with CMD
//   perf_pty latency [--keys N] [--keyset main|less] [--prep K,K] [--peer-prep K,K]
//                    -- CMD... [--peer PEER...]             key to frame, median and p99; with
//                                                           --peer the two take keys in turn
//   perf_pty keys [--prep K,K] --keys LABEL:K,LABEL:K,... [--expect TEXT] [--dump]
//                 [--tier true|256|16] -- CMD...            per key: bytes written, cells
//                                                           changed, the floor under the bytes
//                                                           (floor.h), time to the last frame
//   perf_pty idle [--seconds S] [--warmup S] [--prep K,K] -- CMD...
//                                                           CPU used while the program waits
//   perf_pty rss [--prep K,K] [--expect TEXT] -- CMD...     peak resident set after the keys
//   perf_pty commands [--runs N] -- CMD... --peer PEER...  two whole commands, no terminal:
//                                                           each run's time from its start
//                                                           to its exit, the two in turn
//
// Every command prints "name value" lines for bench/run.sh to read. Extra environment entries
// are given as --env NAME=value, the working directory as --cwd DIR.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "floor.h"
#include "pty_session.h"

namespace {

using perf::Clock;
using perf::Frame;
using perf::PtySession;

struct Args {
  std::string command;
  perf::SpawnOptions spawn;
  int runs = 20;
  int keys = 1000;
  double seconds = 60;
  double warmup = 1;
  std::string until;
  std::string peerUntil;    // startup: what the peer's first frame shows
  perf::SpawnOptions peer;  // startup, latency, commands: the command timed in turn with ours
  std::string save;
  std::string expect;     // shown after the --prep keys
  std::string expectEnd;  // keys: shown after the last key
  std::string keyset = "main";
  std::vector<std::string> prep;
  std::vector<std::string> peerPrep;  // latency: the --prep of a peer that is a build of ours
  std::string measured;               // LABEL:K,LABEL:K,...
  bool dump = false;                  // keys: show each key's output, escaped, on standard error
  perf::FloorTier tier = perf::FloorTier::TrueColour;  // keys: the colours the floor may use
};

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, by))
    if (!item.empty()) out.push_back(item);
  return out;
}

[[noreturn]] void Usage() {
  std::fputs(
      "usage: perf_pty startup|latency|keys|idle|rss [options] -- CMD [ARGS...]\n"
      "  see the head of bench/perf/perf_pty.cpp for the options\n",
      stderr);
  std::exit(2);
}

perf::FloorTier TierNamed(const std::string& name) {
  if (name == "16") return perf::FloorTier::Ansi16;
  if (name == "256") return perf::FloorTier::Indexed256;
  return perf::FloorTier::TrueColour;
}

Args Parse(int argc, char** argv) {
  if (argc < 2) Usage();
  Args a;
  a.command = argv[1];
  // The terminal a user of today most likely has: xterm's keys, 24-bit colour, UTF-8.
  a.spawn.env = {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  int i = 2;
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) Usage();
    return argv[++i];
  };
  for (; i < argc; ++i) {
    std::string opt = argv[i];
    if (opt == "--") {
      ++i;
      break;
    }
    // clang-format off
    if (opt == "--runs") a.runs = std::atoi(value(i).c_str());
    else if (opt == "--keys" && a.command == "keys") a.measured = value(i);
    else if (opt == "--keys") a.keys = std::atoi(value(i).c_str());
    else if (opt == "--keyset") a.keyset = value(i);
    else if (opt == "--seconds") a.seconds = std::atof(value(i).c_str());
    else if (opt == "--warmup") a.warmup = std::atof(value(i).c_str());
    else if (opt == "--until") a.until = value(i);
    else if (opt == "--peer-until") a.peerUntil = value(i);
    else if (opt == "--save") a.save = value(i);
    else if (opt == "--expect") a.expect = value(i);
    else if (opt == "--expect-end") a.expectEnd = value(i);
    else if (opt == "--prep") a.prep = Split(value(i), ',');
    else if (opt == "--peer-prep") a.peerPrep = Split(value(i), ',');
    else if (opt == "--dump") a.dump = true;
    else if (opt == "--tier") a.tier = TierNamed(value(i));
    else if (opt == "--env") a.spawn.env.push_back(value(i));
    else if (opt == "--cwd") a.spawn.cwd = value(i);
    else Usage();
    // clang-format on
  }
  for (; i < argc && std::string_view(argv[i]) != "--peer"; ++i) a.spawn.argv.push_back(argv[i]);
  if (i < argc) {
    a.peer = a.spawn;
    a.peer.argv.assign(argv + i + 1, argv + argc);
    if (a.peer.argv.empty()) Usage();
  }
  if (a.spawn.argv.empty()) Usage();
  return a;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  double rank = p / 100.0 * static_cast<double>(v.size() - 1);
  size_t lo = static_cast<size_t>(std::floor(rank));
  size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

bool Blank(const perf::ShownScreen& s) {
  for (const auto& c : s)
    if (c.ch != ' ' || c.bg != s[0].bg) return false;
  return true;
}

// Waits for the first frame that shows something (and `until`, when given). Gives the time
// from the start of the process, or a negative number when none came within `timeoutMs`.
double WaitFirstFrame(PtySession& s, const std::string& until, int timeoutMs = 5000) {
  const auto deadline = s.Started() + std::chrono::milliseconds(timeoutMs);
  Frame f;
  while (s.NextFrame(deadline, f)) {
    if (Blank(s.Screen())) continue;
    if (!until.empty() && !s.ScreenContains(until)) continue;
    return Ms(f.end - s.Started());
  }
  return -1;
}

// Presses each key and lets the program finish drawing before the next one.
void Press(PtySession& s, const std::vector<std::string>& keys, int quietMs = 150) {
  for (const auto& k : keys) {
    s.Send(perf::KeyBytes(k));
    s.Settle(quietMs, Clock::now() + std::chrono::seconds(5));
  }
}

// Checks that the keys have led where they should; if not, shows where they led instead.
bool ShowsExpected(const PtySession& s, const std::string& expect) {
  if (expect.empty() || s.ScreenContains(expect)) return true;
  std::fprintf(stderr, "perf_pty: the screen does not show \"%s\" after the keys:\n",
               expect.c_str());
  for (int r = 0; r < 25; ++r) std::fprintf(stderr, "  |%s|\n", s.RowText(r).c_str());
  return false;
}

// The starts of one command: their times to the first frame, and the runs that failed or
// showed a partial frame first.
struct Starts {
  std::vector<double> times;
  int failed = 0, partial = 0;
};

// Starts the command once and times it to its first frame (showing `until`, when given).
void StartOnce(const perf::SpawnOptions& spawn, const std::string& until, const std::string& save,
               Starts& starts) {
  PtySession s(spawn);
  double t = WaitFirstFrame(s, until);
  const auto first = s.Screen();
  if (!save.empty()) {
    if (FILE* f = std::fopen(save.c_str(), "wb")) {
      const std::string bytes = s.OutputSince(0);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  // A program that only printed a complaint and left has shown no frame; one whose screen
  // goes on changing after the first frame (beyond its clock) showed a partial frame first.
  s.Settle(150, Clock::now() + std::chrono::milliseconds(500));
  const auto settled = s.Screen();
  if (t < 0 || s.Exited()) {
    ++starts.failed;
    return;
  }
  if (!perf::OnlyClockChanged(first, settled)) ++starts.partial;
  starts.times.push_back(t);
}

void PrintStarts(const char* prefix, const Starts& s) {
  std::printf("%sruns %zu\n%sfailed %d\n%spartial_first_frames %d\n", prefix, s.times.size(),
              prefix, s.failed, prefix, s.partial);
  std::printf("%smedian_ms %.3f\n%smin_ms %.3f\n%sp90_ms %.3f\n", prefix, Percentile(s.times, 50),
              prefix, Percentile(s.times, 0), prefix, Percentile(s.times, 90));
}

// With a peer, the two start in turn, each first in every other pair: blocks of one command's
// runs after the other's would put them seconds apart on a machine whose speed drifts, and the
// second of two starts in a row is often the slower.
int Startup(const Args& a) {
  Starts ours, peer;
  const bool paired = !a.peer.argv.empty();
  for (int r = 0; r < a.runs; ++r) {
    const bool peerFirst = paired && r % 2 == 1;
    if (peerFirst) StartOnce(a.peer, a.peerUntil, "", peer);
    StartOnce(a.spawn, a.until, r == 0 ? a.save : "", ours);
    if (paired && !peerFirst) StartOnce(a.peer, a.peerUntil, "", peer);
  }
  PrintStarts("", ours);
  if (paired) PrintStarts("peer_", peer);
  return ours.times.empty() || (paired && peer.times.empty()) ? 1 : 0;
}

// Runs the command once with its input and output on /dev/null, as a user runs it from a shell
// with its output sent away, and gives the time from its start to its exit; -1 when it failed.
double RunOnce(const perf::SpawnOptions& spawn) {
  std::vector<char*> argv;
  for (const auto& arg : spawn.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const double ms = Ms(Clock::now() - start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// Ours and the peer in turn, each first in every other pair, for the same reason as the
// start-ups: the machine's speed drifts over seconds, and hyperfine-like blocks of one command's
// runs put the two in different weather. The first three pairs only warm the caches.
int Commands(const Args& a) {
  if (a.peer.argv.empty()) Usage();
  Starts ours, peer;
  const auto run = [](const perf::SpawnOptions& spawn, Starts* into) {
    const double ms = RunOnce(spawn);
    if (!into) return;
    if (ms < 0)
      ++into->failed;
    else
      into->times.push_back(ms);
  };
  for (int r = -3; r < a.runs; ++r) {
    const bool peerFirst = r % 2 != 0;
    if (peerFirst) run(a.peer, r < 0 ? nullptr : &peer);
    run(a.spawn, r < 0 ? nullptr : &ours);
    if (!peerFirst) run(a.peer, r < 0 ? nullptr : &peer);
  }
  PrintStarts("", ours);
  PrintStarts("peer_", peer);
  return ours.failed || peer.failed ? 1 : 0;
}

// Keys that each change the screen: root changes and scrolls on our main screen (every root
// differs from the one before, and the chord kinds stay between 1 and 13), line scrolls in less.
std::vector<std::string> KeySet(const std::string& name) {
  std::vector<std::string> keys;
  // Starts at "2": the program starts on root A, key "1".
  const std::string roots = "234567890-=1";
  if (name == "main") {
    for (const char* scroll : {"Down", "Up"})
      for (char r : roots) {
        keys.push_back(std::string(1, r));
        keys.push_back(scroll);
      }
  } else if (name == "less") {
    for (int i = 0; i < 20; ++i) keys.push_back("j");
    for (int i = 0; i < 20; ++i) keys.push_back("k");
  } else {
    Usage();
  }
  return keys;
}

// Waits for the program's first frame and for it to go quiet after it; false (with a message)
// when no frame came.
bool StartSettled(PtySession& s, const Args& a) {
  if (WaitFirstFrame(s, a.until) < 0) {
    std::fputs("perf_pty: no first frame\n", stderr);
    return false;
  }
  s.Settle(200, Clock::now() + std::chrono::seconds(5));
  return true;
}

// Sends one key once the last frame is in and gives the time to the read that completes the
// first frame that changes a cell outside the clock's corner; -1 when none came.
double KeyToFrame(PtySession& s, const std::string& key) {
  s.Drain();
  const auto before = s.Screen();
  const std::string bytes = perf::KeyBytes(key);
  const auto sent = Clock::now();
  s.Send(bytes);
  const auto deadline = sent + std::chrono::seconds(2);
  double ms = -1;
  Frame f;
  while (s.NextFrame(deadline, f)) {
    const auto now = s.Screen();
    if (perf::ChangedCells(before, now) == 0 || perf::OnlyClockChanged(before, now)) continue;
    ms = Ms(f.end - sent);
    break;
  }
  // The next key comes once this one's drawing has fully arrived, as from a quick typist.
  s.Settle(2, deadline);
  return ms;
}

void PrintLatency(const char* prefix, const std::vector<double>& times, int missed) {
  double sum = 0;
  for (double t : times) sum += t;
  const double mean = times.empty() ? NAN : sum / static_cast<double>(times.size());
  std::printf("%skeys %zu\n%smissed %d\n", prefix, times.size(), prefix, missed);
  std::printf("%smedian_ms %.4f\n%sp99_ms %.4f\n%smean_ms %.4f\n%smax_ms %.4f\n", prefix,
              Percentile(times, 50), prefix, Percentile(times, 99), prefix, mean, prefix,
              Percentile(times, 100));
}

// With a peer, both programs run at once and take the keys in turn, each first in every other
// pair, so that their keys share the same moments of a machine whose speed drifts.
int Latency(const Args& a) {
  PtySession ours(a.spawn);
  if (!StartSettled(ours, a)) return 1;
  Press(ours, a.prep);
  const bool paired = !a.peer.argv.empty();
  std::optional<PtySession> peer;
  if (paired) {
    peer.emplace(a.peer);
    if (!StartSettled(*peer, a)) return 1;
    Press(*peer, a.peerPrep);
  }
  const auto keys = KeySet(a.keyset);
  std::vector<double> times, peerTimes;
  int missed = 0, peerMissed = 0;
  const auto press = [](PtySession& s, const std::string& key, std::vector<double>& into,
                        int& misses) {
    const double ms = KeyToFrame(s, key);
    if (ms < 0)
      ++misses;
    else
      into.push_back(ms);
  };
  for (int i = 0; i < a.keys; ++i) {
    const std::string& key = keys[i % keys.size()];
    const bool peerFirst = paired && i % 2 == 1;
    if (peerFirst) press(*peer, key, peerTimes, peerMissed);
    press(ours, key, times, missed);
    if (paired && !peerFirst) press(*peer, key, peerTimes, peerMissed);
  }
  PrintLatency("", times, missed);
  if (paired) PrintLatency("peer_", peerTimes, peerMissed);
  return times.empty() || (paired && peerTimes.empty()) ? 1 : 0;
}

// Sends a key and reads until the program has been quiet for `quietMs` after its first output
// (which may take long: a big listing comes all at once). Gives the time from the key to the
// end of the last frame that changed the screen outside the clock's corner; NaN if none did.
double PressAndTime(PtySession& s, const std::string& key, int quietMs) {
  auto shown = s.Screen();
  const auto sent = Clock::now();
  s.Send(perf::KeyBytes(key));
  auto deadline = sent + std::chrono::seconds(10);
  double last = NAN;
  Frame f;
  while (s.NextFrame(deadline, f)) {
    auto now = s.Screen();
    if (perf::ChangedCells(shown, now) > 0 && !perf::OnlyClockChanged(shown, now))
      last = Ms(f.end - sent);
    shown = std::move(now);
    deadline = Clock::now() + std::chrono::milliseconds(quietMs);
  }
  return last;
}

std::string Escaped(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      shown += "\\e";
    } else if (c < 0x20) {
      shown += '^';
      shown += static_cast<char>(c + 64);
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

// Presses the keys of the script one by one and takes, for each, the bytes the program wrote
// until it went quiet, the cells the emulator shows differently afterwards, and the time to
// its last frame. Items are LABEL:KEY; samples of one label are summed up together; the label
// "-" presses unmeasured.
int Keys(const Args& a) {
  PtySession s(a.spawn);
  if (!StartSettled(s, a)) return 1;
  Press(s, a.prep, 300);
  if (!ShowsExpected(s, a.expect)) return 1;
  struct Samples {
    std::string label;
    std::vector<double> bytes, cells, glyphBytes, floor, ms;
  };
  const perf::ColourNames names = perf::ColourNamesOf(s.Emulator());
  int unproven = 0;
  std::vector<Samples> all;
  for (const auto& item : Split(a.measured, ',')) {
    auto colon = item.find(':');
    if (colon == std::string::npos) Usage();
    const std::string label = item.substr(0, colon), key = item.substr(colon + 1);
    s.Drain();
    const auto before = s.Screen();
    const perf::FloorStart start = perf::StartOf(s.Emulator());
    const uint64_t read0 = s.BytesRead();
    // Quiet for 120 ms: longer than the lone-Escape delay, far shorter than the clock's second.
    const double ms = PressAndTime(s, key, 120);
    if (a.dump)
      std::fprintf(stderr, "%s %s: %s\n", label.c_str(), key.c_str(),
                   Escaped(s.OutputSince(read0)).c_str());
    if (label == "-") continue;
    auto it = std::find_if(all.begin(), all.end(), [&](auto& x) { return x.label == label; });
    if (it == all.end()) it = all.insert(all.end(), Samples{label, {}, {}, {}, {}, {}});
    const auto after = s.Screen();
    // The floor proves itself: replayed over the screen before, it must give the screen after.
    const auto floor = perf::CheapestUpdate(before, after, start, a.tier, names);
    if (!perf::ReplayShows(before, start, floor.bytes, after)) {
      ++unproven;
      std::fprintf(stderr, "perf_pty: the floor of %s does not reproduce the screen\n",
                   label.c_str());
    }
    it->floor.push_back(static_cast<double>(floor.bytes.size()));
    it->bytes.push_back(static_cast<double>(s.BytesRead() - read0));
    it->cells.push_back(perf::ChangedCells(before, after));
    it->glyphBytes.push_back(perf::ChangedGlyphBytes(before, after));
    if (!std::isnan(ms)) it->ms.push_back(ms);
  }
  for (const auto& x : all) {
    const char* l = x.label.c_str();
    std::printf("%s_keys %zu\n%s_bytes %.0f\n%s_cells %.0f\n%s_glyph_bytes %.0f\n", l,
                x.bytes.size(), l, Percentile(x.bytes, 50), l, Percentile(x.cells, 50), l,
                Percentile(x.glyphBytes, 50));
    std::printf("%s_floor_bytes %.0f\n", l, Percentile(x.floor, 50));
    std::printf("%s_ms %.3f\n%s_min_ms %.3f\n", l, Percentile(x.ms, 50), l, Percentile(x.ms, 0));
  }
  if (unproven > 0) return 1;
  if (!ShowsExpected(s, a.expectEnd)) return 1;
  return 0;
}

int Idle(const Args& a) {
  PtySession s(a.spawn);
  if (!StartSettled(s, a)) return 1;
  Press(s, a.prep);
  // Keep reading all the while, as a terminal does, so the program never blocks on its output.
  s.Settle(1000000, Clock::now() + std::chrono::milliseconds(static_cast<int>(a.warmup * 1000)));
  const int64_t cpu0 = s.CpuNs();
  const uint64_t bytes0 = s.BytesRead();
  const int titles0 = s.TitleChanges();
  const auto t0 = Clock::now();
  s.Settle(1000000, t0 + std::chrono::milliseconds(static_cast<int>(a.seconds * 1000)));
  const int64_t cpu1 = s.CpuNs();
  const double wall = Ms(Clock::now() - t0);
  if (cpu0 < 0 || cpu1 < 0) {
    std::fputs("perf_pty: the program ended while it was measured\n", stderr);
    return 1;
  }
  const double cpuMs = static_cast<double>(cpu1 - cpu0) / 1e6;
  std::printf("seconds %.1f\ncpu_ms %.2f\ncore_percent %.4f\n", wall / 1000, cpuMs,
              100.0 * cpuMs / wall);
  std::printf("bytes_written %llu\ntitle_changes %d\n",
              static_cast<unsigned long long>(s.BytesRead() - bytes0), s.TitleChanges() - titles0);
  return 0;
}

int Rss(const Args& a) {
  PtySession s(a.spawn);
  if (!StartSettled(s, a)) return 1;
  Press(s, a.prep, 300);
  if (!ShowsExpected(s, a.expect)) return 1;
  std::printf("peak_rss_kib %ld\n", s.PeakRssKiB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Args a = Parse(argc, argv);
  try {
    if (a.command == "startup") return Startup(a);
    if (a.command == "latency") return Latency(a);
    if (a.command == "keys") return Keys(a);
    if (a.command == "idle") return Idle(a);
    if (a.command == "rss") return Rss(a);
    if (a.command == "commands") return Commands(a);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "perf_pty: %s\n", e.what());
    return 1;
  }
  Usage();
}
