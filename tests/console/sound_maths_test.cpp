#include "console/sound_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tks {
namespace {

// The roundings the sound uses give what the C library's give, at the halves and just beside
// them, where a rounding written as "add a half and cut" goes wrong.
TEST(SoundMaths, RoundingsAgreeWithTheCLibrary) {
  const double beside = std::nextafter(0.5, 0.0);  // 0.49999999999999994
  const double nearThree = std::nextafter(3.0, 0.0);
  const double cases[] = {0.0,     -0.0,     0.5,       -0.5,      1.5,        -1.5,
                          2.5,     -2.5,     0.75,      -0.75,     7.0,        -7.0,
                          123.456, -123.456, 32766.5,   -32767.5,  1e15 + 0.5, -1e15 - 0.5,
                          beside,  -beside,  nearThree, -nearThree};
  for (double x : cases) {
    EXPECT_EQ(RoundToLong(x), std::lround(x)) << x;
    EXPECT_EQ(FloorToLong(x), static_cast<long>(std::floor(x))) << x;
  }
  // What the sound card's samples go through: floats of the mix times full scale.
  for (float f : {0.5f, -0.5f, 16383.5f, -16383.5f, std::nextafter(0.5f, 0.0f), 0.1f})
    EXPECT_EQ(RoundToLong(f), std::lroundf(f)) << f;
}

TEST(SoundMaths, SineAndPowerAreTheCLibrarys) {
  for (double x : {0.0, 0.3, 1.0, 3.14159, -2.0, 6.2}) EXPECT_DOUBLE_EQ(Sine(x), std::sin(x)) << x;
  for (double e : {-29.0 / 12, -5.0 / 12, 0.0, 7.0 / 12, 1.5})
    EXPECT_DOUBLE_EQ(Power(2.0, e), std::pow(2.0, e)) << e;
  EXPECT_DOUBLE_EQ(Power(10.0, -0.01), std::pow(10.0, -0.01));
}

}  // namespace
}  // namespace tks
