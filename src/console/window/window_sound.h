#pragma once
// The PC speaker through SDL audio: a square wave of the tone's frequency (ToneGenerator), made
// on SDL's audio thread from the frequency the program's thread stores. The device opens at the
// first tone and closes again once it has been silent for a while, so a quiet program has no
// audio thread waking; a machine without sound simply stays silent.

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>

#include "console/tone_generator.h"

namespace tks {

class WindowSound {
 public:
  WindowSound() = default;
  ~WindowSound() { Close(); }
  WindowSound(const WindowSound&) = delete;
  WindowSound& operator=(const WindowSound&) = delete;

  // 0 stops (the wave fades out at its last frequency).
  void Set(int hz, uint64_t nowMs);
  // While muted nothing sounds (the window lost the focus, the program is stopped); the tone
  // the program asked for comes back when the mute ends.
  void Mute(bool muted);
  // Closes the device once it has been silent for kCloseAfterMs.
  void Tick(uint64_t nowMs);
  // Milliseconds until Tick has work, -1 when it has none.
  int MsUntilDue(uint64_t nowMs) const;
  // Silence at once, and the device closed.
  void Close();

  static constexpr uint64_t kCloseAfterMs = 2000;

 private:
  static void Callback(void* self, Uint8* stream, int len);
  bool OpenDevice();

  SDL_AudioDeviceID device_ = 0;
  bool failed_ = false;  // no sound on this machine: stop trying
  ToneGenerator generator_{48000, Waveform::Square};
  std::atomic<int> hz_{0};
  std::atomic<bool> muted_{false};
  std::atomic<bool> silent_{true};
  int asked_ = 0;
  uint64_t quietSinceMs_ = 0;
};

}  // namespace tks
