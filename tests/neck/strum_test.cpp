// Space in the shape picker strums the framed diagram: the sounded strings from the lowest up,
// each at the equal-tempered pitch of its string and fret, read here from the board on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "console/headless/session.h"

namespace tks {
namespace {

// Semitones from A4 (440 Hz) of the open strings 1 (high E) to 6 (low E).
constexpr int kOpenFromA4[] = {-5, -10, -14, -19, -24, -29};

// The frequencies the diagram at board column `shape`, board row `row` sounds, read from the
// screen: its red fret number, and for each string the last fret row holding a marker.
std::vector<double> FromScreen(const Session& s, int shape, int row) {
  const int x = 2 + 15 * (shape - 1), y = 2 + 7 * (row - 1);
  const int base = std::stoi(s.text(x, y - 1, 2));
  std::vector<double> hz;
  for (int string = 6; string >= 1; --string) {
    int fret = -1;
    for (int f = 1; f <= 4; ++f)
      if (s.attr(x + 3 * f - 2, y + string - 1) == 0x0E) fret = base + f - 1;
    if (fret >= 0) hz.push_back(440.0 * std::pow(2.0, (kOpenFromA4[string - 1] + fret) / 12.0));
  }
  return hz;
}

TEST(PickerStrum, SpacePlaysTheFramedDiagramFromTheLowestString) {
  struct Case {
    const char* root;  // key of the root
    std::vector<const char*> moves;
    int shape, row;
  };
  const Case cases[] = {
      {"1", {}, 1, 1},                                                    // A major, shape 1
      {"1", {"Right", "Right", "Right"}, 4, 1},                           // A major from fret 12
      {"0", {"Down", "Right"}, 2, 2},                                     // C minor, shape 2
      {"3", {"Down", "Down", "Right", "Right", "Right", "Right"}, 5, 3},  // G7, shape 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.root) + " shape " + std::to_string(c.shape));
    Session s(RunTablaturoskope);
    s.press("Space").type(c.root);
    const std::vector<double> expected = FromScreen(s, c.shape, c.row);
    ASSERT_GE(expected.size(), 3u);
    s.press("F9");
    for (const char* m : c.moves) s.press(m);
    const std::string before = s.row(25) + s.row(c.row * 7 - 6);
    s.press("Space");
    ASSERT_EQ(s.backend().Strums().size(), 1u);
    const std::vector<double>& played = s.backend().Strums().back().hz;
    ASSERT_EQ(played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i)
      EXPECT_NEAR(played[i] / expected[i], 1.0, 0.005) << i;
    // The picker stays as it was, and the next key is handled at once.
    EXPECT_EQ(s.row(25) + s.row(c.row * 7 - 6), before);
    s.press("Enter");
    EXPECT_EQ(s.text(9, 9, 6), "Аккорд");
  }
}

TEST(PickerStrum, EachSpaceStrikesAgainAndTheViewStaysSilentOtherwise) {
  Session s(RunTablaturoskope);
  s.press("Space").press("F9").press("Enter").press("Space");  // the neck picture ignores it
  EXPECT_TRUE(s.backend().Strums().empty());
  s.press("F9").press("Space").press("Down").press("Space");
  ASSERT_EQ(s.backend().Strums().size(), 2u);
  EXPECT_NE(s.backend().Strums()[0].hz, s.backend().Strums()[1].hz);
  EXPECT_TRUE(s.backend().Tones().empty());
  EXPECT_EQ(s.backend().Bells(), 0);
}

}  // namespace
}  // namespace tks
