#pragma once
// The musical data: roots, chord kinds, the five shapes of every kind, where each shape starts on
// the neck, and how pressed cells are drawn. All indexes are 1-based, as the screens count them.

#include <cstdint>
#include <string_view>

#include "program/chord_grids.h"

namespace tks {

void FillChordCatalogue(ChordCatalogue& catalogue);

std::string_view NoteName(int root);      // "A" .. "Hb/A#"
char NoteKey(int root);                   // '1' .. '='
int NoteIndexOfKey(uint8_t key);          // 1..12, or 0 when the key selects no root
std::string_view ChordSuffix(int kind);   // ChordSuffixes
std::string_view MarkerStyle(int style);  // MarkerStyles, two CP866 characters
uint8_t MarkerColour(int index);          // MarkerColours
int KindFretOffset(int kind, int shape);  // KindFretOffsets
int BaseFretTableEntry(int root, int shape);
int RawBaseFret(int kind, int root, int shape);  // 0..14
int BaseFret(int kind, int root, int shape);     // 0..12

}  // namespace tks
