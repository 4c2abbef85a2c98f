#pragma once
// The waveform behind a sounded tone, in one of two shapes: a sine (the terminal's sound card
// stands in for the speaker) or the speaker's own square wave (the window). Its phase carries on
// across every change of frequency, so a sweep of 1 ms steps is one smooth glide with no clicks
// and no cut-short half waves between the steps. Starts and stops fade over a couple of
// milliseconds for the same reason. Pure: it only fills buffers, so it can be tested without a
// sound card.

#include <cstdint>

namespace tks {

enum class Waveform { Sine, Square };

class ToneGenerator {
 public:
  static constexpr double kAmplitude = 0.25;  // of full scale: a beep, not an alarm
  static constexpr double kFadeMs = 2.0;
  // The square's edges take this many samples, so that no sample jumps by more than one step
  // of an edge (see EdgeStep): a hard edge from peak to peak is a click of its own on every
  // half wave, and at 48 kHz four samples are still a sharp edge to the ear.
  static constexpr int kEdgeSamples = 4;

  explicit ToneGenerator(int sampleRate = 48000, Waveform waveform = Waveform::Sine);

  // Fills `frames` mono samples at `hz` (0: silence, reached by fading out at the last
  // frequency).
  void Fill(int hz, int16_t* out, int frames);
  // True once a fade-out has ended: nothing more is heard until a tone starts again.
  bool Silent() const { return gain_ == 0.0 && hz_ == 0; }
  int SampleRate() const { return rate_; }
  // The phase in turns, 0 to 1: kept across frequency changes, and across silences.
  double Phase() const { return phase_; }
  // The largest change between two samples of the square wave: its peak-to-peak height
  // spread over the samples of an edge.
  static double EdgeStep() { return 2.0 * kAmplitude * 32767.0 / kEdgeSamples; }

 private:
  int rate_;
  Waveform waveform_;
  double phase_ = 0.0;
  double gain_ = 0.0;
  double gainStep_;
  double level_ = 0.0;  // the square's last sample, which moves toward its target by edges
  int hz_ = 0;          // the frequency asked for
  int soundingHz_ = 0;  // what is heard: the last frequency while fading out
};

}  // namespace tks
