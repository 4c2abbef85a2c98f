/*
 * Turns diagrams and fingerings into frequencies through one shared pitch formula; unplayed
 * strings add no entry, so a position in the result is not a string number.
 */
#include "chords/sounding.h"

#include "console/sound_maths.h"

namespace tks {

namespace {

// Semitones from A4 of the open strings 1 to 6: E4, H3, G3, D3, A2, E2.
constexpr int kOpenFromA4[kStrings] = {-5, -10, -14, -19, -24, -29};

}  // namespace

double FretFrequency(int string, int fret) {
  // String 1 at fret 5 gives -5 + 5 = 0 semitones, hence 440 Hz.
  return 440.0 * Power(2.0, (kOpenFromA4[string - 1] + fret) / 12.0);
}

std::vector<double> DiagramFrequencies(const ShapeGrid& grid, int baseFret) {
  std::vector<double> hz;
  for (int s = kStrings; s >= 1; --s) {
    for (int f = kFretRows; f >= 1; --f) {
      if (grid[f - 1][s - 1]) {
        hz.push_back(FretFrequency(s, baseFret + f - 1));
        // Rows are searched from the highest down, so lower markers on this string are skipped.
        break;
      }
    }
  }
  return hz;
}

std::vector<double> FingeringFrequencies(const theory::Fingering& f) {
  std::vector<double> hz;
  for (int string = kStrings; string >= 1; --string)
    if (f.Fret(string) != theory::kUnplayed) hz.push_back(FretFrequency(string, f.Fret(string)));
  return hz;
}

}  // namespace tks
