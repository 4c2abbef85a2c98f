#include "theory/fingering_name.h"

#include <algorithm>

#include "theory/qualities.h"

namespace tks::theory {

namespace {

uint16_t Rotate(uint16_t pcs, int by) {
  by = ((by % 12) + 12) % 12;
  return static_cast<uint16_t>(((pcs << by) | (pcs >> (12 - by))) & 0xFFF);
}

// Which tone of a quality stands in the bass, `above` semitones over the root.
int InversionOf(ToneSet tones, int above) {
  if (above == 0) return 0;
  for (int t = 1; t < 24; ++t) {
    if (!HasTone(tones, t) || t % 12 != above) continue;
    if (t <= 5) return 1;
    if (t <= 8) return 2;
    if (t <= 11) return 3;
    return 4;
  }
  return -1;
}

}  // namespace

std::vector<Reading> NameFingering(const Fingering& fingering) {
  uint16_t all = 0, upper = 0;
  int bass = -1;
  for (int s = 0; s < 6; ++s) {
    const int f = fingering.frets[s];
    if (f == kUnplayed) continue;
    const uint16_t pc = static_cast<uint16_t>(1u << ((kOpenStrings[s] + f) % 12));
    if (bass < 0)
      bass = __builtin_ctz(pc);
    else
      upper |= pc;
    all |= pc;
  }
  if (bass < 0) return {};
  struct Scored {
    Reading reading;
    int cost;
  };
  std::vector<Scored> scored;
  const auto qualities = Qualities();
  for (int root = 0; root < 12; ++root) {
    if (!((all >> root) & 1)) continue;
    const uint16_t sounded = Rotate(all, -root), above = Rotate(upper, -root);
    const int bassAbove = (bass - root + 12) % 12;
    for (size_t i = 0; i < qualities.size(); ++i) {
      const ToneSet tones = qualities[i].tones;
      const uint16_t pcs = FoldToOctave(tones);
      const bool bassInChord = (pcs >> bassAbove) & 1;
      // A bass outside the chord may sound only as the lowest note.
      if ((bassInChord ? sounded : above) & ~pcs) continue;
      if (!HoldsEssentials(tones, sounded)) continue;
      const int omitted = __builtin_popcount(pcs & ~sounded);
      // Root position before inversions, inversions before a foreign bass, whole chords before
      // ones with tones left out, plain qualities before rarer ones.
      const int cost = (bassAbove ? 2 : 0) + (bassInChord ? 0 : 1) + omitted;
      Reading r;
      r.chord.root = root;
      r.chord.tones = tones;
      r.chord.bass = bassAbove ? bass : -1;
      r.inversion = bassInChord ? InversionOf(tones, bassAbove) : -1;
      scored.push_back({r, cost * 100 + static_cast<int>(i)});
    }
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.cost < b.cost; });
  std::vector<Reading> readings;
  // Besides the best, the readings a player could equally mean: at most one step further off.
  for (const Scored& s : scored)
    if (s.cost / 100 <= scored.front().cost / 100 + 1) readings.push_back(s.reading);
  return readings;
}

}  // namespace tks::theory
