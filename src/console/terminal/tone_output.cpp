#include "console/terminal/tone_output.h"

#include <time.h>

#include <cstdlib>

#include "console/terminal/tone_alsa.h"
#include "console/terminal/tone_log.h"

namespace tks {

namespace {

uint64_t MonotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

}  // namespace

ToneWay PickToneWay(const ToneSetup& setup) {
  if (!setup.logPath.empty()) return ToneWay::Log;
  if (setup.overSsh) return ToneWay::Bell;
  if (setup.speaker) return ToneWay::Speaker;
  if (setup.alsa) return ToneWay::Alsa;
  return ToneWay::Bell;
}

ToneOutput::ToneOutput() = default;

ToneOutput::~ToneOutput() {
  Close();
}

void ToneOutput::Open(int fd) {
  ToneSetup setup;
  if (const char* log = std::getenv("TKS_TONE_LOG")) setup.logPath = log;
  setup.overSsh = EnvSet("SSH_CONNECTION") || EnvSet("SSH_TTY");
  // The probes are only made where they could be the answer.
  if (setup.logPath.empty() && !setup.overSsh) {
    setup.speaker = ConsoleSpeakerUsable(fd);
    setup.alsa = AlsaTone::Available();
  }
  Open(fd, setup);
}

void ToneOutput::Open(int fd, const ToneSetup& setup) {
  Close();
  fd_ = fd;
  way_ = PickToneWay(setup);
  if (way_ == ToneWay::Log) log_ = std::make_unique<ToneLog>(setup.logPath);
  if (way_ == ToneWay::Alsa) alsa_ = std::make_unique<AlsaTone>();  // the device opens later
  chordAlsaAvailable_ = way_ == ToneWay::Speaker && setup.alsa;
}

void ToneOutput::Set(int hz) {
  hz = hz > 0 ? hz : 0;
  switch (way_) {
    case ToneWay::Log:
      log_->Set(hz, MonotonicUs());
      break;
    case ToneWay::Speaker:
      if (hz != hz_) SetConsoleSpeaker(fd_, hz);
      break;
    case ToneWay::Alsa:
      alsaToneAsked_ = alsaToneAsked_ || hz > 0;
      alsa_->Set(hz);
      break;
    case ToneWay::Bell:
      if (hz > 0 && hz_ == 0) bellDue_ = true;
      break;
  }
  hz_ = hz;
}

void ToneOutput::Strum(std::span<const double> hz) {
  // A stop with no chord struck since the last one is no request (every suspend asks for it).
  if (hz.empty() && !chordStruck_) return;
  chordStruck_ = !hz.empty();
  switch (way_) {
    case ToneWay::Log:
      log_->Strum(hz);
      break;
    case ToneWay::Alsa:
      alsa_->Strum(hz);
      break;
    case ToneWay::Speaker:
      if (!chordAlsaAvailable_) break;
      if (!chordAlsa_) chordAlsa_ = std::make_unique<AlsaTone>();
      if (!chordAlsa_->Failed()) chordAlsa_->Strum(hz);
      break;
    case ToneWay::Bell:
      break;
  }
}

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] void ToneOutput::AppendTerminalBytes(std::string& out) {
  if (way_ == ToneWay::Alsa && alsa_->Failed()) {
    // No sound card after all: the bell from now on. The device is opened at the first sound,
    // so if that was a tone it was lost: it gets its bell now, even if it has ended meanwhile.
    // A chord that was lost gets none.
    alsa_.reset();
    way_ = ToneWay::Bell;
    bellDue_ = alsaToneAsked_;
  }
  if (bellDue_) out += '\a';
  bellDue_ = false;
}

void ToneOutput::Close() {
  if (hz_ != 0) Set(0);
  if (way_ == ToneWay::Speaker) ReleaseConsoleSpeaker();
  log_.reset();
  alsa_.reset();
  chordAlsa_.reset();
  chordAlsaAvailable_ = false;
  alsaToneAsked_ = false;
  chordStruck_ = false;
  bellDue_ = false;
  way_ = ToneWay::Bell;
  fd_ = -1;
}

}  // namespace tks
