// The chord engine: a symbol parsed and every fingering of its chord generated and ranked, for
// a plain open chord, a barre chord, an extended and a slash chord; and naming one fingering.

#include <benchmark/benchmark.h>

#include "theory/fingering_name.h"
#include "theory/generator.h"
#include "theory/symbol.h"

namespace {

void ParseAndGenerate(benchmark::State& state, const char* symbol) {
  for (auto _ : state) {
    const auto parse = tks::theory::ParseChordSymbol(symbol);
    auto all = tks::theory::GenerateFingerings(*parse.chord);
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK_CAPTURE(ParseAndGenerate, Am7, "Am7");
BENCHMARK_CAPTURE(ParseAndGenerate, F, "F");
BENCHMARK_CAPTURE(ParseAndGenerate, C13, "C13");
BENCHMARK_CAPTURE(ParseAndGenerate, DoverFsharp, "D/F#");
BENCHMARK_CAPTURE(ParseAndGenerate, C5, "C5");

void NameAFingering(benchmark::State& state) {
  std::string reason;
  const auto f = *tks::theory::ParseFingering("x-3-2-2-1-0", reason);
  for (auto _ : state) {
    auto readings = tks::theory::NameFingering(f);
    benchmark::DoNotOptimize(readings.data());
  }
}
BENCHMARK(NameAFingering);

}  // namespace
