/*
 * Computes a sine sample by sample from a phase and a gain that outlast each call, so one buffer
 * joins the next without a step.
 */
#include "console/terminal/tone_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tks {

// At 48000 Hz the 2 ms fade spans 96 samples, so each one moves the gain by 1/96.
ToneGenerator::ToneGenerator(int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : 48000), gainStep_(1000.0 / (kFadeMs * rate_)) {}

void ToneGenerator::Fill(int hz, int16_t* out, int frames) {
  hz_ = hz > 0 ? hz : 0;
  if (hz_ > 0) soundingHz_ = hz_;
  const double target = hz_ > 0 ? 1.0 : 0.0;
  const double advance = static_cast<double>(soundingHz_) / rate_;
  for (int i = 0; i < frames; ++i) {
    if (gain_ < target) {
      gain_ = std::min(target, gain_ + gainStep_);
    } else if (gain_ > target) {
      gain_ = std::max(target, gain_ - gainStep_);
    }
    const double s = std::sin(2.0 * std::numbers::pi * phase_) * gain_ * kAmplitude;
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0));
    if (gain_ > 0.0) {
      phase_ += advance;
      // Dropping whole turns keeps the sine's argument small however long the tone lasts.
      phase_ -= std::floor(phase_);
    }
  }
  if (gain_ == 0.0) soundingHz_ = hz_;
}

}  // namespace tks
