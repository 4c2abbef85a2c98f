#include "console/terminal/tone_alsa.h"

#include <signal.h>

#include <algorithm>
#include <vector>

#include "console/sound_maths.h"
#include "console/terminal/strum_synth.h"
#include "console/tone_generator.h"

#ifdef TKS_HAVE_ALSA
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#endif

namespace tks {

namespace {

constexpr int kSampleRate = 48000;
constexpr int kChunkFrames = kSampleRate / 1000;  // 1 ms: the sweep's step
constexpr unsigned kLatencyUs = 30000;            // how far ahead the thread may fill

#ifdef TKS_HAVE_ALSA
// The sound library is opened at the first tone, not linked: most runs sound no tone, and
// loading it (with what it loads in turn) would cost every start-up.
struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) lib_error_set_handler;
  decltype(&snd_pcm_open) pcm_open;
  decltype(&snd_pcm_set_params) pcm_set_params;
  decltype(&snd_pcm_prepare) pcm_prepare;
  decltype(&snd_pcm_writei) pcm_writei;
  decltype(&snd_pcm_recover) pcm_recover;
  decltype(&snd_pcm_drain) pcm_drain;
  decltype(&snd_pcm_drop) pcm_drop;
  decltype(&snd_pcm_close) pcm_close;
};

template <typename F>
bool Resolve(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(handle, name));
  return f != nullptr;
}

// Null when the library is not installed.
const AlsaLibrary* LoadAlsa() {
  static const AlsaLibrary* loaded = []() -> const AlsaLibrary* {
    void* h = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return nullptr;
    static AlsaLibrary lib;
    if (Resolve(h, "snd_lib_error_set_handler", lib.lib_error_set_handler) &&
        Resolve(h, "snd_pcm_open", lib.pcm_open) &&
        Resolve(h, "snd_pcm_set_params", lib.pcm_set_params) &&
        Resolve(h, "snd_pcm_prepare", lib.pcm_prepare) &&
        Resolve(h, "snd_pcm_writei", lib.pcm_writei) &&
        Resolve(h, "snd_pcm_recover", lib.pcm_recover) &&
        Resolve(h, "snd_pcm_drain", lib.pcm_drain) && Resolve(h, "snd_pcm_drop", lib.pcm_drop) &&
        Resolve(h, "snd_pcm_close", lib.pcm_close))
      return &lib;
    dlclose(h);
    return nullptr;
  }();
  return loaded;
}

// alsa-lib reports its errors on standard error, which is the terminal the screen is drawn on.
// A failure to open is handled by falling back, so its words are not wanted there.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
#endif

// Signals are for the program's thread, where the terminal backend waits for them.
void BlockAsyncSignals() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

bool AlsaTone::Available() {
#ifdef TKS_HAVE_ALSA
  return true;
#else
  return false;
#endif
}

AlsaTone::~AlsaTone() {
  quit_.store(true, std::memory_order_release);
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void AlsaTone::Set(int hz) {
  hz = hz > 0 ? hz : 0;
  if (hz_.exchange(hz, std::memory_order_acq_rel) == hz) return;
  if (hz > 0 && !thread_.joinable() && !Failed()) thread_ = std::thread([this] { Run(); });
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_one();
}

void AlsaTone::Strum(std::span<const double> hz) {
  {
    std::lock_guard<std::mutex> lock(strumMutex_);
    strumCount_ = std::min(hz.size(), strumHz_.size());
    std::copy_n(hz.begin(), strumCount_, strumHz_.begin());
  }
  strumAsked_.fetch_add(1, std::memory_order_acq_rel);
  if (!hz.empty() && !thread_.joinable() && !Failed()) thread_ = std::thread([this] { Run(); });
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_one();
}

void AlsaTone::Run() {
  BlockAsyncSignals();
#ifdef TKS_HAVE_ALSA
  const AlsaLibrary* alsa = LoadAlsa();
  if (alsa == nullptr) {
    failed_.store(true, std::memory_order_release);
    return;
  }
  alsa->lib_error_set_handler(QuietAlsaErrors);
  snd_pcm_t* pcm = nullptr;
  if (alsa->pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0 ||
      alsa->pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate,
                           1, kLatencyUs) < 0) {
    if (pcm) alsa->pcm_close(pcm);
    failed_.store(true, std::memory_order_release);
    return;
  }
  ToneGenerator generator(kSampleRate);
  StrumSynth strum(kSampleRate);
  uint32_t strumTaken = 0;
  std::vector<int16_t> chunk(kChunkFrames);
  std::vector<float> mix(kChunkFrames);
  bool playing = false;
  while (!quit_.load(std::memory_order_acquire)) {
    const uint32_t seen = wake_.load(std::memory_order_acquire);
    const int hz = hz_.load(std::memory_order_acquire);
    if (const uint32_t asked = strumAsked_.load(std::memory_order_acquire); asked != strumTaken) {
      strumTaken = asked;
      std::lock_guard<std::mutex> lock(strumMutex_);
      if (strumCount_ == 0) {
        strum.Stop();
      } else {
        strum.Strum(std::span<const double>(strumHz_.data(), strumCount_));
      }
    }
    if (hz == 0 && generator.Silent() && strum.Silent()) {
      // The fade-out is written: let it play out, then sleep until the next tone.
      if (playing) alsa->pcm_drain(pcm);
      playing = false;
      if (hz_.load(std::memory_order_acquire) == 0 && !quit_.load(std::memory_order_acquire) &&
          strumAsked_.load(std::memory_order_acquire) == strumTaken)
        wake_.wait(seen, std::memory_order_acquire);
      continue;
    }
    if (!playing) {
      alsa->pcm_prepare(pcm);
      playing = true;
    }
    generator.Fill(hz, chunk.data(), kChunkFrames);
    if (!strum.Silent()) {
      for (int i = 0; i < kChunkFrames; ++i) mix[i] = chunk[i] / 32767.0f;
      strum.Add(mix.data(), kChunkFrames);
      for (int i = 0; i < kChunkFrames; ++i)
        chunk[i] = static_cast<int16_t>(RoundToLong(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    }
    snd_pcm_sframes_t n = alsa->pcm_writei(pcm, chunk.data(), kChunkFrames);
    if (n < 0) n = alsa->pcm_recover(pcm, static_cast<int>(n), 1);
    if (n < 0) {
      failed_.store(true, std::memory_order_release);
      break;
    }
  }
  alsa->pcm_drop(pcm);  // quit: stop at once rather than play out the buffer
  alsa->pcm_close(pcm);
#else
  failed_.store(true, std::memory_order_release);
#endif
}

}  // namespace tks
