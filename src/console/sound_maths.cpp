#include "console/sound_maths.h"

#include <dlfcn.h>

namespace tks {

namespace {

struct MathsLibrary {
  double (*sine)(double) = nullptr;
  double (*power)(double, double) = nullptr;
};

// The functions of libm, or nulls where it cannot be opened (a C library without it would have
// no sound library to play through either).
const MathsLibrary& Maths() {
  static const MathsLibrary maths = [] {
    MathsLibrary m;
    if (void* h = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL)) {
      m.sine = reinterpret_cast<double (*)(double)>(dlsym(h, "sin"));
      m.power = reinterpret_cast<double (*)(double, double)>(dlsym(h, "pow"));
    }
    return m;
  }();
  return maths;
}

}  // namespace

double Sine(double x) {
  const MathsLibrary& m = Maths();
  return m.sine ? m.sine(x) : 0.0;
}

double Power(double base, double exponent) {
  const MathsLibrary& m = Maths();
  return m.power ? m.power(base, exponent) : 1.0;
}

long RoundToLong(double x) {
  const long whole = static_cast<long>(x);             // toward zero
  const double rest = x - static_cast<double>(whole);  // exact
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

long FloorToLong(double x) {
  const long whole = static_cast<long>(x);  // toward zero
  return static_cast<double>(whole) > x ? whole - 1 : whole;
}

}  // namespace tks
