// The CPU a ringing chord costs: the sound thread's work for one second of a six-string strum,
// in the 1 ms chunks it writes (the tone generator's chunk, the strings added to it, the samples
// converted). core_percent is that second's compute as a share of one core; the writes to the
// sound card, which only hand the buffer over, are not in it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/terminal/strum_synth.h"
#include "console/tone_generator.h"

namespace {

constexpr int kRate = 48000, kChunk = kRate / 1000;

void BM_RingingChordOneSecond(benchmark::State& state) {
  // A major, the barre at fret 5, strings 6 to 1.
  const std::vector<double> chord = {110.0, 164.81, 220.0, 277.18, 329.63, 440.0};
  tks::ToneGenerator generator(kRate);
  tks::StrumSynth strum(kRate);
  std::vector<int16_t> chunk(kChunk);
  std::vector<float> mix(kChunk);
  for (auto _ : state) {
    strum.Strum(chord);
    for (int c = 0; c < 1000; ++c) {
      generator.Fill(0, chunk.data(), kChunk);
      for (int i = 0; i < kChunk; ++i) mix[i] = chunk[i] / 32767.0f;
      strum.Add(mix.data(), kChunk);
      for (int i = 0; i < kChunk; ++i)
        chunk[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
      benchmark::DoNotOptimize(chunk.data());
    }
  }
  // Seconds of compute per second of sound, as a percentage of one core.
  state.counters["core_percent"] = benchmark::Counter(
      0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RingingChordOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
