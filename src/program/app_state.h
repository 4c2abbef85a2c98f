#pragma once
// The one record of the run that every screen reads and changes.

#include <cstdint>
#include <string>

namespace tks {

struct AppState {
  uint8_t SoundOn = 0;
  uint8_t ViewerOpen = 0;
  uint8_t SaverEnabled = 1;
  uint8_t KeepStatus = 1;
  uint8_t DriveCount = 0;
  int TopKind = 1;  // 1..15 on the board; 0..16 for a moment, 1..17 in the viewer
  int RootNote = 1;
  uint8_t ColourIndex = 11;
  uint8_t KeyCount = 0;
  uint8_t MarkerStyle = 1;
  uint8_t LastKey = 0;
  std::string RootName = "A";                 // at most 11 characters
  std::string StatusMessage = "Hi Everyone";  // at most 16 characters
  std::string LastActivityTime;               // HH:MM:SS
  std::string StartTime;                      // HH:MM:SS
  std::string ClockText;                      // HH:MM:SS, empty until the clock first shows
};

// Texts are fixed-length strings: a longer value is cut.
inline void AssignText(std::string& field, std::string_view value, size_t maxLength) {
  field.assign(value.substr(0, maxLength));
}
inline constexpr size_t kRootNameMax = 11;
inline constexpr size_t kStatusMax = 16;
inline constexpr size_t kTimeTextMax = 8;

}  // namespace tks
