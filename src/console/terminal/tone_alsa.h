#pragma once
// Tones through ALSA: a generated sine (ToneGenerator) played on a thread of its own, so the
// program's thread never waits for the sound card. The program's thread only stores the
// frequency in an atomic and wakes the thread; the thread opens the device at the first tone,
// reads the frequency once per 1 ms chunk and keeps the phase running across changes.
// Built only where the ALSA library was found (TKS_HAVE_ALSA); elsewhere it never opens.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

namespace tks {

class AlsaTone {
 public:
  AlsaTone() = default;
  ~AlsaTone();  // silences at once and ends the thread
  AlsaTone(const AlsaTone&) = delete;
  AlsaTone& operator=(const AlsaTone&) = delete;

  // Whether this build has ALSA at all.
  static bool Available();

  // Never blocks: 0 fades the tone out.
  void Set(int hz);
  // Never waits for the sound card: the chord is handed to the thread, which strums it over
  // the tone (StrumSynth); an empty chord stops the one ringing.
  void Strum(std::span<const double> hz);
  // True once the device could not be opened (no sound card, no server): the caller falls
  // back to another way. Stays true.
  bool Failed() const { return failed_.load(std::memory_order_acquire); }

 private:
  void Run();

  std::atomic<int> hz_{0};
  std::atomic<bool> quit_{false};
  std::atomic<bool> failed_{false};
  std::atomic<uint32_t> wake_{0};  // bumped on every change; the thread waits on it
  // The chord handed over: the thread takes it when `strumAsked_` moves past what it has seen.
  std::mutex strumMutex_;
  std::array<double, 6> strumHz_{};
  size_t strumCount_ = 0;
  std::atomic<uint32_t> strumAsked_{0};
  std::thread thread_;
};

}  // namespace tks
