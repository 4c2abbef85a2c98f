#pragma once
// The sound of a strummed chord: one plucked string per sounded string (Karplus-Strong: a burst
// of noise circulating in a delay line as long as one period, smoothed a little on every pass),
// the strings started one after another from the lowest, each ringing out over about 1.5 s.
// Pure: it only fills buffers, so it can be tested and measured without a sound card.

#include <cstdint>
#include <span>
#include <vector>

namespace tks {

class PluckedString {
 public:
  // Starts the string at `hz` from a noise burst; `seed` picks the burst.
  void Pluck(double hz, int sampleRate, double ringSeconds, uint32_t seed);
  float Next();
  bool Ringing() const { return left_ > 0; }

 private:
  std::vector<float> line_;
  size_t at_ = 0;
  float previous_ = 0, allpassIn_ = 0, allpassOut_ = 0;
  float allpass_ = 0;  // tunes the period to a fraction of a sample
  float loss_ = 1;     // per pass of the loop, so the string dies away in its ringing time
  long left_ = 0;      // samples until the string is stopped
};

class StrumSynth {
 public:
  static constexpr double kGapMs = 25.0;       // from one string to the next
  static constexpr double kRingSeconds = 1.5;  // to 60 dB below the pluck
  static constexpr float kStringGain = 0.12f;  // six strings together stay below full scale
  static constexpr int kMaxStrings = 6;

  explicit StrumSynth(int sampleRate = 48000);

  // Strums the frequencies in the order given (the lowest string first); replaces any chord
  // that still rings.
  void Strum(std::span<const double> hz);
  // Fades out in a few milliseconds.
  void Stop();
  // Adds `frames` samples of the chord to `out`.
  void Add(float* out, int frames);
  bool Silent() const;
  int SampleRate() const { return rate_; }

 private:
  int rate_;
  PluckedString strings_[kMaxStrings];
  long startsIn_[kMaxStrings] = {};  // samples until each string is plucked, -1 once plucked
  double hz_[kMaxStrings] = {};
  int count_ = 0;
  uint32_t seed_ = 1;
  float gain_ = 1, fade_ = 0;  // fade_ > 0 while stopping
};

}  // namespace tks
