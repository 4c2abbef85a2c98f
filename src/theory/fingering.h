#pragma once
// A fingering: the fret of each of the six strings in standard tuning (E A D G B E), -1 for a
// string not played, 0 for an open string, frets up to 15. frets[0] is the low E (string 6),
// frets[5] the high E (string 1): the order of tab notation.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tks::theory {

inline constexpr int kUnplayed = -1;
inline constexpr int kHighestFret = 15;
// Pitch class of each open string, low E first.
inline constexpr std::array<int, 6> kOpenStrings = {4, 9, 2, 7, 11, 4};

struct Fingering {
  std::array<int, 6> frets{};
  // The fret of string s as the player numbers it (1 = high E .. 6 = low E).
  int Fret(int string) const { return frets[6 - string]; }
  bool operator==(const Fingering&) const = default;
};

// "x-0-2-2-1-0"
std::string TabForm(const Fingering& fingering);
// "x02210" (frets 0 to 9 only) or "x-0-2-2-1-0"; x or X for an unplayed string. On refusal,
// `reason` says why.
std::optional<Fingering> ParseFingering(std::string_view text, std::string& reason);

}  // namespace tks::theory
