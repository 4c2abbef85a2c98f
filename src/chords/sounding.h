#pragma once
// What a diagram sounds: the strings it plays and their pitches in equal temperament
// (A4 = 440 Hz), standard tuning.

#include <vector>

#include "program/chord_grids.h"
#include "theory/fingering.h"

namespace tks {

// The pitch of string 1 (high E) to 6 (low E) stopped at `fret` (0: open).
double FretFrequency(int string, int fret);

// The strings of a diagram that starts at `baseFret`, in strum order (from string 6 to string
// 1), each at the highest fret pressed on it (fret row f is fret baseFret + f - 1); a string
// without a marker is not played.
std::vector<double> DiagramFrequencies(const ShapeGrid& grid, int baseFret);

// The strings a fingering sounds, in strum order (from the low E up), at their pitches.
std::vector<double> FingeringFrequencies(const theory::Fingering& f);

}  // namespace tks
