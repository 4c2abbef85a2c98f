#pragma once
// The colours of the VGA: the sixteen text colours and the default 256-entry palette of mode 13h.

#include <array>
#include <cstdint>

namespace tks {

struct Rgb8 {
  uint8_t r, g, b;
};

// The sixteen text colours in PC order (0 black ... 15 white), as 8-bit parts.
inline constexpr std::array<Rgb8, 16> kTextColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// 6-bit VGA palette parts to 8 bits.
inline constexpr uint8_t SixToEight(uint8_t v) {
  return static_cast<uint8_t>((v & 0x3F) * 255 / 63);
}

// The mode 13h palette at a mode change: the text colours, a grey ramp, then black.
inline std::array<uint8_t, 768> StandardVgaPalette() {
  std::array<uint8_t, 768> p{};
  for (int i = 0; i < 16; ++i) {
    p[i * 3 + 0] = kTextColours[i].r >> 2;
    p[i * 3 + 1] = kTextColours[i].g >> 2;
    p[i * 3 + 2] = kTextColours[i].b >> 2;
  }
  static constexpr uint8_t kGreys[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                         28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i)
    p[(16 + i) * 3] = p[(16 + i) * 3 + 1] = p[(16 + i) * 3 + 2] = kGreys[i];
  return p;
}

}  // namespace tks
