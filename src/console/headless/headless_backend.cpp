/*
 * Simulates a host under a virtual clock: `now_` moves only in AwaitInput, Sleep and WaitFrame,
 * and script steps come due as it reaches them. The program's thread and its driver take turns
 * through `turn_`: HandOver gives the turn away, Resume gives it back. The script, clock and
 * records are used without the mutex, which relies on the other side being blocked.
 */
#include "console/headless/headless_backend.h"

#include <algorithm>

namespace tks {

namespace {
constexpr uint64_t kDayMs = 24ULL * 3600 * 1000;
}

HeadlessBackend::HeadlessBackend(uint64_t startOfDayMs) : startOfDay_(startOfDayMs % kDayMs) {}

ClockReading HeadlessBackend::TimeOfDay() {
  // Wraps at midnight: a start of 86399990 with `now_` at 20 gives 10, read as 0:00:00.01.
  uint64_t t = (startOfDay_ + (timeOfDayStopped_ ? 0 : now_)) % kDayMs;
  ClockReading r;
  r.hour = static_cast<int>(t / 3600000);
  r.minute = static_cast<int>(t / 60000 % 60);
  r.second = static_cast<int>(t / 1000 % 60);
  r.hundredths = static_cast<int>(t / 10 % 100);
  return r;
}

uint64_t HeadlessBackend::MonotonicMs() {
  return now_;
}

void HeadlessBackend::DeliverDue(std::vector<Keystroke>& keys) {
  // Steps stand in time order, so the first one still ahead ends the loop.
  while (!script_.empty() && script_.front().at <= now_) {
    if (script_.front().isKey) keys.push_back(script_.front().key);
    script_.pop_front();
  }
}

void HeadlessBackend::PollKeys(std::vector<Keystroke>& keys, bool again) {
  const size_t before = keys.size();
  DeliverDue(keys);
  // While steps remain, a vain poll returns without moving the clock; the program must sleep or
  // wait for time to pass.
  if (keys.size() > before || !again || !script_.empty()) return;
  HandOver();
  DeliverDue(keys);
}

void HeadlessBackend::AwaitInput(std::vector<Keystroke>& keys) {
  const size_t before = keys.size();
  DeliverDue(keys);
  if (keys.size() > before) return;
  // What is due has been removed, so a remaining front step lies ahead of `now_` and the
  // subtraction below cannot wrap.
  if (script_.empty()) {
    HandOver();
  } else {
    // The virtual clock moves one tick, or to the next step of the script if that comes sooner.
    now_ += std::min(kTickMs, script_.front().at - now_);
  }
  DeliverDue(keys);
}

bool HeadlessBackend::BreakRequested() {
  return break_;
}

void HeadlessBackend::Present(const Display& display) {
  ++presents_;
  if (videoModes_.empty() || videoModes_.back() != display.view.videoMode)
    videoModes_.push_back(display.view.videoMode);
}

void HeadlessBackend::Sleep(int ms) {
  now_ += static_cast<uint64_t>(std::max(ms, 0));
}
void HeadlessBackend::WaitFrame() {
  now_ += kFrameMs;
}
void HeadlessBackend::Strum(std::span<const double> hz) {
  strums_.push_back({now_, std::vector<double>(hz.begin(), hz.end())});
}

void HeadlessBackend::Tone(int hz) {
  // Repeated silence is dropped, a repeated tone is not: 440, 440, 0, 0 leaves three events.
  if (tones_.empty() || tones_.back().hz != hz || hz != 0) tones_.push_back({now_, hz});
}
void HeadlessBackend::ShowLights(const LockStates& locks) {
  lights_.push_back({now_, locks});
}
void HeadlessBackend::Bell() {
  ++bells_;
}

void HeadlessBackend::ScriptKey(Keystroke key, uint64_t afterMs) {
  // Counts from now if the script lies in the past: last step 500, now 800, `afterMs` 100 gives
  // 900.
  scriptTime_ = std::max(scriptTime_, now_) + afterMs;
  script_.push_back({true, key, scriptTime_});
}

void HeadlessBackend::ScriptIdle(uint64_t ms) {
  scriptTime_ = std::max(scriptTime_, now_) + ms;
  script_.push_back({false, {}, scriptTime_});
}

void HeadlessBackend::RequestBreak() {
  break_ = true;
}

void HeadlessBackend::HandOver() {
  std::unique_lock lock(mutex_);
  // Without a driver there is nobody to add keys: the script has simply run out.
  if (!driven_) throw ScriptEnded{};
  turn_ = Turn::Driver;
  changed_.notify_all();
  changed_.wait(lock, [&] { return turn_ == Turn::Program; });
  if (closing_) throw ScriptEnded{};
}

void HeadlessBackend::Resume() {
  std::unique_lock lock(mutex_);
  // A finished program never gives the turn back, so waiting for it would block forever.
  if (turn_ == Turn::Finished) return;
  turn_ = Turn::Program;
  changed_.notify_all();
  changed_.wait(lock, [&] { return turn_ != Turn::Program; });
}

void HeadlessBackend::Close() {
  {
    // Released before Resume, which locks the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  Resume();
}

void HeadlessBackend::AwaitFirstTurn() {
  std::unique_lock lock(mutex_);
  driven_ = true;
  changed_.wait(lock, [&] { return turn_ == Turn::Program; });
  if (closing_) throw ScriptEnded{};
}

void HeadlessBackend::MarkFinished() {
  std::lock_guard lock(mutex_);
  turn_ = Turn::Finished;
  changed_.notify_all();
}

}  // namespace tks
