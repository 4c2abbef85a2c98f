/*
 * Plays a tone through an SDL audio device that is opened on demand and closed when idle. Set and
 * Mute publish the wanted frequency and the mute through atomics; Callback reads them on SDL's
 * audio thread and reports back in silent_ whether the wave has died away. Tick closes the device
 * on the strength of that report, and MsUntilDue tells how long the caller may wait before calling
 * it.
 */
#include "console/window/window_sound.h"

#include "console/window/sdl_library.h"

namespace tks {

namespace {
constexpr int kRate = 48000;
constexpr int kBufferFrames = 256;  // 5 ms: the sweep's 1 ms steps are heard in time
}  // namespace

void WindowSound::Callback(void* self, Uint8* stream, int len) {
  auto* s = static_cast<WindowSound*>(self);
  const int hz =
      s->muted_.load(std::memory_order_acquire) ? 0 : s->hz_.load(std::memory_order_acquire);
  // len counts bytes and a mono sample takes two, so 512 bytes are 256 samples.
  s->generator_.Fill(hz, reinterpret_cast<int16_t*>(stream), len / 2);
  s->silent_.store(s->generator_.Silent(), std::memory_order_release);
}

bool WindowSound::OpenDevice() {
  if (device_ != 0) return true;
  if (failed_) return false;
  if (!sdl::Fn().WasInit(SDL_INIT_AUDIO) && sdl::Fn().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failed_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &WindowSound::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = sdl::Fn().OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    failed_ = true;
    return false;
  }
  // Stored before the device is unpaused, because from then on Callback writes silent_ too.
  silent_.store(true, std::memory_order_release);
  sdl::Fn().PauseAudioDevice(device_, 0);
  return true;
}

void WindowSound::Set(int hz, uint64_t nowMs) {
  asked_ = hz > 0 ? hz : 0;
  hz_.store(asked_, std::memory_order_release);
  if (asked_ > 0) {
    silent_.store(false, std::memory_order_release);
    OpenDevice();
  }
  quietSinceMs_ = nowMs;
}

void WindowSound::Mute(bool muted) {
  muted_.store(muted, std::memory_order_release);
  if (!muted && asked_ > 0) OpenDevice();  // it may have closed while muted
}

void WindowSound::Tick(uint64_t nowMs) {
  if (device_ == 0) return;
  const bool quiet = asked_ == 0 || muted_.load(std::memory_order_acquire);
  // The idle time starts over while a tone is wanted or still fading; quiet from 5000 on closes
  // the device at 7000.
  if (!quiet || !silent_.load(std::memory_order_acquire)) {
    quietSinceMs_ = nowMs;
    return;
  }
  if (nowMs >= quietSinceMs_ + kCloseAfterMs) {
    sdl::Fn().CloseAudioDevice(device_);
    device_ = 0;
  }
}

int WindowSound::MsUntilDue(uint64_t nowMs) const {
  if (device_ == 0) return -1;
  const uint64_t due = quietSinceMs_ + kCloseAfterMs;
  return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void WindowSound::Close() {
  hz_.store(0, std::memory_order_release);
  asked_ = 0;
  if (device_ != 0) sdl::Fn().CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace tks
