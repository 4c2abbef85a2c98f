#include "console/terminal/chord_player.h"

#include <chrono>
#include <string>
#include <thread>

#include "console/terminal/strum_synth.h"
#include "console/terminal/tone_output.h"

namespace tks {

void PlayChordToTheEnd(std::span<const double> hz) {
  ToneOutput out;
  out.Open(-1);  // no terminal: no console speaker and no bell
  out.Strum(hz);
  // The strum's last string starts after the others, then rings; the sound card's buffer
  // follows it by a few tens of milliseconds.
  const auto ring = std::chrono::milliseconds(static_cast<int>(
      StrumSynth::kGapMs * static_cast<double>(hz.size()) + StrumSynth::kRingSeconds * 1000 + 400));
  const auto end = std::chrono::steady_clock::now() + ring;
  std::string ignored;
  while (out.Way() == ToneWay::Alsa && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    out.AppendTerminalBytes(ignored);  // finds out whether the device failed to open
  }
  out.Close();
}

}  // namespace tks
