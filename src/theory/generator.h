#pragma once
// Playable fingerings of a chord in standard tuning, frets 0 to 15, ranked as a guitarist would:
// the common open chord first where the chord has one, then the best barre and movable forms,
// spread along the neck. No fingering comes twice.
//
// What counts as playable: every sounded note a chord tone (a slash bass only as the lowest
// note); the root, the third or suspended tone, the seventh and every extension and alteration
// sound (the perfect fifth may be left out of chords of four or more tones, the ninth and
// eleventh out of thirteenth chords, the major third and the ninth out of the dominant
// eleventh); the lowest note is the root, or the slash bass; at least four strings sound (two or
// three for a power chord), with no unplayed string between them; four fingers do it, the index
// finger barring a run of strings at the lowest fret if need be; the fretted notes lie within
// four frets.

#include <cstddef>
#include <vector>

#include "theory/chord.h"
#include "theory/fingering.h"

namespace tks::theory {

std::vector<Fingering> GenerateFingerings(const Chord& chord);
// The first `count` of the ranked list (fewer when the chord has fewer).
std::vector<Fingering> FirstFingerings(const Chord& chord, std::size_t count);

}  // namespace tks::theory
