#pragma once
// The speaker as a terminal session sounds it. The way is picked once, when the terminal is
// opened:
//   Log      TKS_TONE_LOG names a file: tones are recorded there instead of sounding (tests);
//   Bell     over SSH (the sound would play on the far machine), or when nothing else works:
//            the terminal bell once for each tone that starts after silence;
//   Speaker  a Linux virtual console whose speaker we may drive and that has one;
//   Alsa     elsewhere, when the build has ALSA; if the device cannot be opened it falls back
//            to the bell.
// Nothing here waits: the program's Pause is the only time a tone takes.
//
// A strummed chord goes the same way, except that only the log and ALSA can play it: on the
// console speaker's way it goes to ALSA where the build has it, and over SSH, without a sound
// device or on the bell's way it is not heard at all (a chord is no warning to ring for).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "console/terminal/tone_speaker.h"

namespace tks {

class AlsaTone;
class ToneLog;

enum class ToneWay { Log, Bell, Speaker, Alsa };

struct ToneSetup {
  std::string logPath;  // TKS_TONE_LOG
  bool overSsh = false;
  bool speaker = false;  // ConsoleSpeakerUsable on the terminal
  bool alsa = false;     // AlsaTone::Available
};
ToneWay PickToneWay(const ToneSetup& setup);

class ToneOutput {
 public:
  ToneOutput();
  ~ToneOutput();  // silent afterwards
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;

  // Looks at the environment (TKS_TONE_LOG, SSH_CONNECTION, SSH_TTY) and the terminal on `fd`.
  void Open(int fd);
  // As Open, with the choices made by the caller.
  void Open(int fd, const ToneSetup& setup);
  // 0 stops the tone.
  void Set(int hz);
  // The strings' frequencies in strum order; empty stops the chord.
  void Strum(std::span<const double> hz);
  // Appends what the terminal must be sent for the tones: a bell when one is due.
  void AppendTerminalBytes(std::string& out);
  // Stops any sound; the log is written out. Open may be called again.
  void Close();

  ToneWay Way() const { return way_; }

 private:
  ToneWay way_ = ToneWay::Bell;
  int fd_ = -1;
  int hz_ = 0;
  bool bellDue_ = false;
  std::unique_ptr<ToneLog> log_;
  std::unique_ptr<AlsaTone> alsa_;
  std::unique_ptr<AlsaTone> chordAlsa_;  // for chords beside the console speaker
  bool chordAlsaAvailable_ = false;
  bool alsaToneAsked_ = false;
  bool chordStruck_ = false;  // a chord was struck and not stopped since
};

}  // namespace tks
