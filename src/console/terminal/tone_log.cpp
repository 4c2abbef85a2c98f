/*
 * Gathers lines in memory and appends them to the file when a tone stops or a chord comes; a
 * tone's line is made by the Set that follows it.
 */
#include "console/terminal/tone_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tks {

std::string ToneLogLine(int hz, uint64_t durationUs) {
  char line[64];
  std::snprintf(line, sizeof line, "%d %llu.%03llu\n", hz,
                static_cast<unsigned long long>(durationUs / 1000),
                static_cast<unsigned long long>(durationUs % 1000));
  return line;
}

void ToneLog::Set(int hz, uint64_t nowUs) {
  hz = hz > 0 ? hz : 0;
  // A time earlier than the start counts as zero, since the unsigned difference would wrap.
  if (hz_ > 0) pending_ += ToneLogLine(hz_, nowUs >= startUs_ ? nowUs - startUs_ : 0);
  hz_ = hz;
  startUs_ = nowUs;
  if (hz == 0) Flush();
}

// A tone still sounding keeps its start time, so its own line follows the chord's.
void ToneLog::Strum(std::span<const double> hz) {
  pending_ += "strum";
  for (double f : hz) {
    char number[32];
    std::snprintf(number, sizeof number, " %.3f", f);
    pending_ += number;
  }
  pending_ += '\n';
  Flush();
}

void ToneLog::Flush() {
  if (pending_.empty() || path_.empty()) return;
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;  // a sink that cannot be written records nothing; the program goes on
  size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = write(fd, pending_.data() + done, pending_.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  pending_.clear();
}

}  // namespace tks
