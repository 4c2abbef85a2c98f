#pragma once
// The Linux console's speaker: the KIOCSOUND ioctl on a virtual console, which programs the PC
// speaker's timer (or whatever input device plays tones) and keeps sounding until told to stop,
// even after the program has died. So the file descriptor is kept where a crash handler can
// reach it, and SilenceToneNow() stops the speaker from there.

#include <string_view>

namespace tks {

// True when `fd` is a Linux virtual console whose speaker this process may drive, and some
// input device announces that it plays tones (SND_TONE in /proc/bus/input/devices): without
// one the ioctl succeeds and nothing is heard, and another way should be taken.
bool ConsoleSpeakerUsable(int fd);

// Whether a /proc/bus/input/devices listing holds a device that plays tones.
bool InputDevicesPlayTones(std::string_view listing);

// Drives the speaker on `fd` (0 Hz: quiet); remembers `fd` for SilenceToneNow().
void SetConsoleSpeaker(int fd, int hz);
// Forgets the descriptor after making the speaker quiet (before the descriptor is closed).
void ReleaseConsoleSpeaker();

// Async-signal-safe: makes the console speaker quiet at once if this process sounded it. For
// the crash and signal restore paths; a tone played through ALSA ends with the process anyway.
void SilenceToneNow();

}  // namespace tks
