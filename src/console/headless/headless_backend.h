#pragma once
// A backend with nothing real but the disk: a virtual clock, keys from a script, and records of
// what the program made the speaker, the lights and the display do. When the script has nothing
// more for a program that is waiting for a key (it sleeps until input, or polls in vain again),
// the backend hands control to its driver (the test) and blocks until the driver adds to the
// script or closes the session.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "console/backend.h"

namespace tks {

// Thrown inside the program when its session is closed while the program waits for a key.
struct ScriptEnded {};

struct ToneEvent {
  uint64_t atMs;
  int hz;  // 0: silence
};
struct StrumEvent {
  uint64_t atMs;
  std::vector<double> hz;  // empty: stopped
};
struct LightEvent {
  uint64_t atMs;
  LockStates locks;
};

class HeadlessBackend : public Backend {
 public:
  // `startOfDayMs`: the time of day at virtual time 0, in milliseconds after midnight.
  explicit HeadlessBackend(uint64_t startOfDayMs = 10 * 3600 * 1000);

  // Backend
  ClockReading TimeOfDay() override;
  uint64_t MonotonicMs() override;
  void PollKeys(std::vector<Keystroke>& keys, bool again) override;
  void AwaitInput(std::vector<Keystroke>& keys) override;
  bool BreakRequested() override;
  void Present(const Display& display) override;
  void Sleep(int ms) override;
  void WaitFrame() override;
  void Tone(int hz) override;
  void Strum(std::span<const double> hz) override;
  void ShowLights(const LockStates& locks) override;
  void Bell() override;

  // ---- the driver's side; call only while the program is handed over (or not started) ----
  // A key that arrives `afterMs` after the last scripted moment.
  void ScriptKey(Keystroke key, uint64_t afterMs = 0);
  // Lets `ms` pass without a key after the last scripted moment.
  void ScriptIdle(uint64_t ms);
  void RequestBreak();
  // Hands control to the program and blocks until it waits with an empty script, or ends.
  void Resume();
  // Makes the program's next wait end the program with ScriptEnded.
  void Close();
  // Called by the program's thread before it starts: blocks until the first Resume.
  void AwaitFirstTurn();
  // Called by the program's thread when it has ended, so the driver stops waiting.
  void MarkFinished();

  // The time of day stands still at the start of the day's clock, as under a frozen host clock;
  // the program's own time (Pause, frames) still passes.
  void StopTimeOfDay() { timeOfDayStopped_ = true; }

  uint64_t NowMs() const { return now_; }
  const std::vector<ToneEvent>& Tones() const { return tones_; }
  const std::vector<LightEvent>& Lights() const { return lights_; }
  const std::vector<StrumEvent>& Strums() const { return strums_; }
  const std::vector<int>& VideoModes() const { return videoModes_; }  // as presented, in order
  int Bells() const { return bells_; }
  uint64_t Presents() const { return presents_; }
  // Milliseconds of virtual time one AwaitInput lets pass at the most.
  static constexpr uint64_t kTickMs = 10;
  // Milliseconds between two frames of the graphics mode (a 70 Hz display).
  static constexpr uint64_t kFrameMs = 14;

 private:
  struct Step {
    bool isKey;
    Keystroke key;
    uint64_t at;
  };
  void DeliverDue(std::vector<Keystroke>& keys);
  void HandOver();  // program side: block until resumed; throws ScriptEnded when closed

  uint64_t startOfDay_;
  bool timeOfDayStopped_ = false;
  uint64_t now_ = 0;
  uint64_t scriptTime_ = 0;
  std::deque<Step> script_;
  bool break_ = false;
  std::vector<ToneEvent> tones_;
  std::vector<StrumEvent> strums_;
  std::vector<LightEvent> lights_;
  std::vector<int> videoModes_;
  int bells_ = 0;
  uint64_t presents_ = 0;

  enum class Turn { Driver, Program, Finished };
  std::mutex mutex_;
  std::condition_variable changed_;
  Turn turn_ = Turn::Driver;
  bool closing_ = false;
  bool driven_ = false;  // a Session drives this backend from another thread
};

}  // namespace tks
