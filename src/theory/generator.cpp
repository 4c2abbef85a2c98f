#include "theory/generator.h"

#include <algorithm>
#include <cstdlib>

#include "theory/qualities.h"
#include "theory/symbol.h"

namespace tks::theory {

namespace {

// The open chords every guitarist learns first; they lead the list of their chords.
constexpr std::pair<std::string_view, std::string_view> kOpenChords[] = {
    {"C", "x32010"},   {"A", "x02220"},   {"G", "320003"},     {"E", "022100"},
    {"D", "xx0232"},   {"Am", "x02210"},  {"Em", "022000"},    {"Dm", "xx0231"},
    {"E7", "020100"},  {"A7", "x02020"},  {"D7", "xx0212"},    {"G7", "320001"},
    {"C7", "x32310"},  {"B7", "x21202"},  {"Cmaj7", "x32000"}, {"Fmaj7", "xx3210"},
    {"Am7", "x02010"}, {"Em7", "020000"}, {"Dsus4", "xx0233"}, {"Asus2", "x02200"},
};

int Rotate(uint16_t pcs, int by) {  // pitch classes moved up by `by` semitones
  by = ((by % 12) + 12) % 12;
  return ((pcs << by) | (pcs >> (12 - by))) & 0xFFF;
}

struct Ranked {
  Fingering fingering;
  int score;     // lower is better
  int position;  // 0 for an open chord, else the lowest fretted fret
};

class Search {
 public:
  explicit Search(const Chord& chord) : chord_(chord) {
    chordPcs_ = Rotate(FoldToOctave(chord.tones), chord.root);
    bassPc_ = chord.bass >= 0 ? chord.bass : chord.root;
    power_ = chord.tones == Tones({0, 7});
    omittable_ = OmittableTones(chord.tones);
  }

  std::vector<Ranked> Run() {
    // Window w holds the fingerings whose lowest fretted note is on fret w (0: none fretted),
    // so each fingering is found exactly once.
    for (window_ = 0; window_ <= kHighestFret; ++window_) Visit(0, Phase::Before);
    return std::move(found_);
  }

 private:
  enum class Phase { Before, Sounding, After };

  bool Allowed(int string, int fret, bool lowest) const {
    const int pc = (kOpenStrings[string] + fret) % 12;
    if (lowest) return pc == bassPc_;
    return (chordPcs_ >> pc) & 1;
  }

  void Visit(int string, Phase phase) {
    if (string == 6) {
      Evaluate();
      return;
    }
    frets_[string] = kUnplayed;
    Visit(string + 1, phase == Phase::Sounding ? Phase::After : phase);
    if (phase == Phase::After) return;
    const bool lowest = phase == Phase::Before;
    if (Allowed(string, 0, lowest)) {
      frets_[string] = 0;
      Visit(string + 1, Phase::Sounding);
    }
    if (window_ == 0) return;
    for (int fret = window_; fret <= std::min(window_ + 3, kHighestFret); ++fret) {
      if (!Allowed(string, fret, lowest)) continue;
      frets_[string] = fret;
      Visit(string + 1, Phase::Sounding);
    }
    frets_[string] = kUnplayed;
  }

  void Evaluate() {
    int sounding = 0, fretted = 0, lowestFret = 99, highestFret = 0, open = 0;
    uint16_t sounded = 0;
    for (int s = 0; s < 6; ++s) {
      const int f = frets_[s];
      if (f == kUnplayed) continue;
      ++sounding;
      sounded |= 1u << ((kOpenStrings[s] + f) % 12);
      if (f == 0) {
        ++open;
      } else {
        ++fretted;
        lowestFret = std::min(lowestFret, f);
        highestFret = std::max(highestFret, f);
      }
    }
    if (power_ ? (sounding < 2 || sounding > 3) : sounding < 4) return;
    if (window_ == 0 ? fretted != 0 : lowestFret != window_) return;
    const uint16_t above = static_cast<uint16_t>(Rotate(sounded, -chord_.root));
    if (!HoldsEssentials(chord_.tones, above)) return;
    bool barre = false;
    int fingers = fretted;
    if (fretted > 4) {
      // The index finger lies across every string from the lowest to the highest that is
      // stopped at the lowest fret; none of them may ring open or stay unplayed.
      int from = 6, to = -1, above4 = 0;
      for (int s = 0; s < 6; ++s) {
        if (frets_[s] == lowestFret) from = std::min(from, s), to = std::max(to, s);
        if (frets_[s] > lowestFret) ++above4;
      }
      for (int s = from; s <= to; ++s)
        if (frets_[s] < lowestFret) return;
      fingers = 1 + above4;
      if (fingers > 4) return;
      barre = true;
    }
    // The plainest first: all strings, every tone, few fingers, a small reach, low on the neck.
    // Open strings go with a hand in the first three frets; reaching further while they ring
    // is awkward, and open strings under a hand high on the neck more so.
    const ToneSet missing = FoldToOctave(omittable_) & ~above;
    const bool openChord = open > 0 && highestFret <= 3;
    int score = (6 - sounding) * 30 + __builtin_popcount(missing) * 30 + fingers * 8 +
                (fretted ? (highestFret - lowestFret) * 8 + lowestFret * 2 : 0);
    if (fretted && highestFret - lowestFret == 3) score += 20;  // the widest reach
    // A barre stops the bass string, as the barre forms have it.
    const int bassFret =
        *std::find_if(frets_.begin(), frets_.end(), [](int f) { return f != kUnplayed; });
    if (barre && bassFret != lowestFret) score += 40;
    if (openChord) score -= 10;
    if (open > 0 && highestFret == 4) score += 30;
    if (open > 0 && highestFret > 4) score += 100;
    found_.push_back({Fingering{frets_}, score, openChord || fretted == 0 ? 0 : lowestFret});
  }

  const Chord& chord_;
  int chordPcs_ = 0, bassPc_ = 0;
  bool power_ = false;
  ToneSet omittable_ = 0;
  int window_ = 0;
  std::array<int, 6> frets_{};
  std::vector<Ranked> found_;
};

// The best of every region of the neck in turn: each round takes the best remaining fingering,
// then the best at least two frets away from those the round already holds, and so on.
std::vector<Fingering> Spread(std::vector<Ranked> ranked) {
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Ranked& a, const Ranked& b) { return a.score < b.score; });
  std::vector<Fingering> out;
  out.reserve(ranked.size());
  std::vector<bool> taken(ranked.size(), false);
  std::vector<int> round;
  while (out.size() < ranked.size()) {
    round.clear();
    for (size_t i = 0; i < ranked.size(); ++i) {
      if (taken[i]) continue;
      const int p = ranked[i].position;
      if (std::any_of(round.begin(), round.end(), [p](int q) { return std::abs(p - q) < 2; }))
        continue;
      taken[i] = true;
      round.push_back(p);
      out.push_back(ranked[i].fingering);
    }
  }
  return out;
}

}  // namespace

std::vector<Fingering> GenerateFingerings(const Chord& chord) {
  std::vector<Fingering> list = Spread(Search(chord).Run());
  for (auto it = std::rbegin(kOpenChords); it != std::rend(kOpenChords); ++it) {
    const SymbolParse open = ParseChordSymbol(it->first);
    if (!open.chord || !SameChord(*open.chord, chord)) continue;
    std::string reason;
    const auto shape = ParseFingering(it->second, reason);
    const auto at = std::find(list.begin(), list.end(), *shape);
    if (at != list.end()) std::rotate(list.begin(), at, at + 1);
  }
  return list;
}

std::vector<Fingering> FirstFingerings(const Chord& chord, std::size_t count) {
  std::vector<Fingering> list = GenerateFingerings(chord);
  if (list.size() > count) list.resize(count);
  return list;
}

}  // namespace tks::theory
