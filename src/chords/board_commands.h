#pragma once
// The board commands the main screen and the viewer share. Each changes the run's record only;
// the screen that called it draws the change its own way.

#include "program/chord_grids.h"

namespace tks {

struct AppState;

// The last kind TopKind can be: the main board shows three kinds from it, the viewer's row one.
inline constexpr int kLastTopKind = kKinds - 2;
inline constexpr int kLastViewerKind = kKinds;

// Root 1..12: RootNote and RootName.
void SelectRoot(AppState& s, int root);
// ColourIndex one step forward (+1) or back (-1) round the twelve marker colours.
void StepColour(AppState& s, int step);
// MarkerStyle to the next of the six, round.
void NextMarkerStyle(AppState& s);

// Which end of its range a kind was pushed past.
enum class KindBound { Inside, BelowFirst, AboveLast };
// Puts TopKind back into 1..last.
KindBound ClampKind(AppState& s, int last);

}  // namespace tks
