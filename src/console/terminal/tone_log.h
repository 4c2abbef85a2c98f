#pragma once
// A test sink for tones: instead of sounding, every tone the program asks for becomes a line
// "<hz> <duration_ms>" in a file, the duration measured on the monotonic clock from the tone's
// start to the next change or stop. A tone restarted at the same frequency is a new line: the
// file shows each request the program made. Lines are kept in memory and appended to the file
// when the sound stops and when the log closes, so the program's thread writes once per beep.
// A strummed chord is one line of its own, "strum <hz> <hz> ...\n", the strings' frequencies in
// the order they are struck (an empty list: the chord stopped).

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace tks {

// One record line, duration in milliseconds with microsecond precision: "175 1.062\n".
std::string ToneLogLine(int hz, uint64_t durationUs);

class ToneLog {
 public:
  explicit ToneLog(std::string path) : path_(std::move(path)) {}
  ~ToneLog() { Flush(); }
  ToneLog(const ToneLog&) = delete;
  ToneLog& operator=(const ToneLog&) = delete;

  // `hz` 0 stops. `nowUs` is a monotonic time in microseconds.
  void Set(int hz, uint64_t nowUs);
  void Strum(std::span<const double> hz);
  // Appends the finished lines to the file.
  void Flush();

 private:
  std::string path_;
  std::string pending_;
  int hz_ = 0;
  uint64_t startUs_ = 0;
};

}  // namespace tks
