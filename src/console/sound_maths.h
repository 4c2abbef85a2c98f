#pragma once
// The arithmetic of the sound: tones, plucked strings and the frequencies of frets. The C maths
// library is opened when a sound is first worked out rather than linked, so that a start of the
// program, which sounds nothing, loads one library less; the sound libraries (ALSA, SDL2) load
// it anyway once they are opened.

namespace tks {

double Sine(double x);
double Power(double base, double exponent);
// As lround: to the nearest whole number, halves away from zero (|x| below 2^52).
long RoundToLong(double x);
// As floor, as a whole number (|x| below 2^52).
long FloorToLong(double x);

}  // namespace tks
