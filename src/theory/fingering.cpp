/*
 * Turns six frets into dashed text and back; the parser also takes an undashed form, and returns
 * nullopt with a reason unless it reads exactly six valid entries.
 */
#include "theory/fingering.h"

namespace tks::theory {

std::string TabForm(const Fingering& fingering) {
  std::string text;
  for (int fret : fingering.frets) {
    if (!text.empty()) text += '-';
    text += fret == kUnplayed ? std::string("x") : std::to_string(fret);
  }
  return text;
}

std::optional<Fingering> ParseFingering(std::string_view text, std::string& reason) {
  Fingering f;
  int count = 0;
  // One dash anywhere selects the dashed form for the whole text: without it "10" is two strings,
  // frets 1 and 0; with it, one string at fret 10.
  const bool dashed = text.find('-') != std::string_view::npos;
  size_t i = 0;
  while (i < text.size()) {
    // Checked before each entry, so a seventh is never written past the end of `frets`.
    if (count == 6) {
      reason = "more than six strings";
      return std::nullopt;
    }
    const char c = text[i];
    if (c == 'x' || c == 'X') {
      f.frets[count++] = kUnplayed;
      ++i;
    } else if (c >= '0' && c <= '9') {
      int fret = c - '0';
      ++i;
      // Two-digit frets only in the dashed form, where the dashes keep the strings apart.
      if (dashed && i < text.size() && text[i] >= '0' && text[i] <= '9')
        fret = fret * 10 + (text[i++] - '0');
      if (fret > kHighestFret) {
        reason = "fret " + std::to_string(fret) + " is above fret " + std::to_string(kHighestFret);
        return std::nullopt;
      }
      f.frets[count++] = fret;
    } else {
      reason = "a fingering is six frets (0 to 15) or x, low E first";
      return std::nullopt;
    }
    if (dashed && i < text.size()) {
      // A dash must follow every entry but the last, so "123" in dashed text fails at the 3, and a
      // trailing dash is refused.
      if (text[i] != '-' || i + 1 == text.size()) {
        reason = "a fingering is six frets (0 to 15) or x, low E first";
        return std::nullopt;
      }
      ++i;
    }
  }
  if (count != 6) {
    reason = count < 6 ? "fewer than six strings" : "more than six strings";
    return std::nullopt;
  }
  return f;
}

}  // namespace tks::theory
