#pragma once
// The credit line of the information screens and the exit report. The text is kept only in
// shifted form, so it does not stand in the program file as plain text.

#include <array>
#include <cstdint>

namespace tks {

struct Program;

inline constexpr int kCreditLength = 50;
inline constexpr uint8_t CreditShift = 0xA7;
// Byte i holds character i of the credit text plus CreditShift, modulo 256.
extern const std::array<uint8_t, kCreditLength> CreditText;

// Writes characters first..last (1-based) of the credit text at the cursor in the current
// attribute; nothing when first > last.
void WriteCreditText(Program& p, int first, int last);

}  // namespace tks
