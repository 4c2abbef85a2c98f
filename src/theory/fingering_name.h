#pragma once
// The other way round: which chord six frets sound. x02210 is Am, 320003 is G, x00232 is D/A;
// some fingerings read two ways (x32210: C6, or Am/C).

#include <vector>

#include "theory/chord.h"
#include "theory/fingering.h"

namespace tks::theory {

struct Reading {
  Chord chord;
  // Which tone is in the bass: 0 the root (root position), 1 the third (or suspended tone),
  // 2 the fifth, 3 the seventh (or sixth), 4 a higher tone; -1 a bass that is no chord tone.
  int inversion = 0;
};

// The readings of a fingering, the likeliest first; the first is the name, the others the ones
// a player could equally mean. Empty when the notes make no chord the program knows.
std::vector<Reading> NameFingering(const Fingering& fingering);

}  // namespace tks::theory
