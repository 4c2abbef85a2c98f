#pragma once
// The waveform behind a sounded tone: a sine whose phase carries on across every change of
// frequency, so a sweep of 1 ms steps is one smooth glide with no clicks between the steps.
// Starts and stops fade over a couple of milliseconds for the same reason. Pure: it only fills
// buffers, so it can be tested without a sound card.

#include <cstdint>

namespace tks {

class ToneGenerator {
 public:
  static constexpr double kAmplitude = 0.25;  // of full scale: a beep, not an alarm
  static constexpr double kFadeMs = 2.0;

  explicit ToneGenerator(int sampleRate = 48000);

  // Fills `frames` mono samples at `hz` (0: silence, reached by fading out at the last
  // frequency).
  void Fill(int hz, int16_t* out, int frames);
  // True once a fade-out has ended: nothing more is heard until a tone starts again.
  bool Silent() const { return gain_ == 0.0 && hz_ == 0; }
  int SampleRate() const { return rate_; }
  // The phase in turns, 0 to 1: kept across frequency changes, and across silences.
  double Phase() const { return phase_; }

 private:
  int rate_;
  double phase_ = 0.0;
  double gain_ = 0.0;
  double gainStep_;
  int hz_ = 0;          // the frequency asked for
  int soundingHz_ = 0;  // what is heard: the last frequency while fading out
};

}  // namespace tks
