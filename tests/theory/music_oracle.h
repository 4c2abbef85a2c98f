#pragma once
// Music for the tests, worked out from intervals here and not from the code under test: degree
// names to semitones, the sounding pitch of each string, and the rules a playable fingering
// keeps.

#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "theory/fingering.h"

namespace tks::test {

// Semitones above the root of a degree as chord symbols name it: "1", "b3", "#5", "b9", "13".
inline int Degree(std::string_view d) {
  int shift = 0;
  if (d[0] == 'b') shift = -1, d.remove_prefix(1);
  if (d[0] == '#') shift = 1, d.remove_prefix(1);
  // Major-scale steps of degrees 1..13.
  static constexpr int kMajorScale[] = {0, 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21};
  return kMajorScale[std::stoi(std::string(d))] + shift;
}

inline std::set<int> Degrees(std::initializer_list<std::string_view> names) {
  std::set<int> out;
  for (auto n : names) out.insert(Degree(n));
  return out;
}

inline uint32_t ToneBits(const std::set<int>& tones) {
  uint32_t bits = 0;
  for (int t : tones) bits |= 1u << t;
  return bits;
}

// Note names in sharps: C = 0.
inline int PitchOf(std::string_view name) {
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};
  int pc = name[0] == 'H' ? 11 : kLetters[name[0] - 'A'];
  if (name.size() > 1) pc += name[1] == '#' ? 1 : -1;
  return (pc + 12) % 12;
}

// MIDI numbers of the open strings E2 A2 D3 G3 B3 E4, low E first.
inline constexpr std::array<int, 6> kOpenMidi = {40, 45, 50, 55, 59, 64};

struct ChordSpec {
  int root;
  std::set<int> tones;  // semitones above the root
  int bass = -1;        // pitch class, -1: the root
};

// The tones a voicing may leave out.
inline std::set<int> Omittable(const std::set<int>& t) {
  std::set<int> omit;
  auto has = [&](int d) { return t.count(d) > 0; };
  if (t.size() >= 4 && has(7)) omit.insert(7);
  if (has(21)) {
    if (has(14)) omit.insert(14);
    if (has(17)) omit.insert(17);
  } else if (has(17) && (has(10) || has(11))) {
    if (has(14)) omit.insert(14);
    if (has(10) && has(4)) omit.insert(4);
  }
  return omit;
}

// Empty when the fingering keeps every rule for the chord; else the first rule it breaks.
inline std::string BrokenRule(const ChordSpec& c, const theory::Fingering& f) {
  std::set<int> chordPcs;
  for (int t : c.tones) chordPcs.insert((c.root + t) % 12);
  const int bass = c.bass >= 0 ? c.bass : c.root;
  std::vector<int> sounding;
  for (int s = 0; s < 6; ++s)
    if (f.frets[s] >= 0) sounding.push_back(s);
  if (sounding.empty()) return "silent";
  for (size_t i = 1; i < sounding.size(); ++i)
    if (sounding[i] != sounding[i - 1] + 1) return "unplayed string between sounded ones";
  const bool power = c.tones == std::set<int>{0, 7};
  if (power ? sounding.size() < 2 || sounding.size() > 3 : sounding.size() < 4)
    return "wrong number of strings";
  std::set<int> heard;
  for (size_t i = 0; i < sounding.size(); ++i) {
    const int s = sounding[i];
    if (f.frets[s] > 15) return "fret above 15";
    const int pc = (kOpenMidi[s] + f.frets[s]) % 12;
    if (i == 0 && pc != bass) return "wrong bass";
    if (i > 0 && !chordPcs.count(pc)) return "note outside the chord";
    heard.insert((pc - c.root + 12) % 12);
  }
  const std::set<int> omit = Omittable(c.tones);
  for (int t : c.tones)
    if (!omit.count(t) && !heard.count(t % 12)) return "missing tone " + std::to_string(t);
  if (omit.count(4) && omit.count(14) && !heard.count(4) && !heard.count(2))
    return "eleventh without third and ninth";
  int lo = 99, hi = 0, fretted = 0;
  for (int fr : f.frets)
    if (fr > 0) lo = std::min(lo, fr), hi = std::max(hi, fr), ++fretted;
  if (fretted && hi - lo > 3) return "stretch over four frets";
  if (fretted > 4) {
    // One barre at the lowest fret over a run of strings none of which is open or unplayed.
    int first = 6, last = -1, others = 0;
    for (int s = 0; s < 6; ++s) {
      if (f.frets[s] == lo) first = std::min(first, s), last = std::max(last, s);
      if (f.frets[s] > lo) ++others;
    }
    for (int s = first; s <= last; ++s)
      if (f.frets[s] < lo) return "barre over an open or unplayed string";
    if (others + 1 > 4) return "more than four fingers";
  }
  return "";
}

}  // namespace tks::test
