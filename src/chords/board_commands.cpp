/*
 * Changes the 1-based selections in AppState: colour and marker style wrap round at their ends,
 * while the top kind stops at them.
 */
#include "chords/board_commands.h"

#include "chords/catalogue.h"
#include "program/app_state.h"

namespace tks {

namespace {
constexpr int kColours = 12, kMarkerStyles = 6;
}

void SelectRoot(AppState& s, int root) {
  s.RootNote = root;
  AssignText(s.RootName, NoteName(root), kRootNameMax);
}

// Only the sign of step counts, and 0 steps back.
void StepColour(AppState& s, int step) {
  if (step > 0)
    s.ColourIndex = s.ColourIndex == kColours ? 1 : s.ColourIndex + 1;
  else
    s.ColourIndex = s.ColourIndex == 1 ? kColours : s.ColourIndex - 1;
}

void NextMarkerStyle(AppState& s) {
  s.MarkerStyle = s.MarkerStyle == kMarkerStyles ? 1 : s.MarkerStyle + 1;
}

KindBound ClampKind(AppState& s, int last) {
  if (s.TopKind < 1) {
    s.TopKind = 1;
    return KindBound::BelowFirst;
  }
  // With last 15, a TopKind of 16 becomes 15, while 15 itself is Inside.
  if (s.TopKind > last) {
    s.TopKind = last;
    return KindBound::AboveLast;
  }
  return KindBound::Inside;
}

}  // namespace tks
