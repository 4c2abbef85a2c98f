/* floor_palette: the saver's picture with palette sequences as the least a program could do:
 * wakes 30 times a second, on a steady clock, and writes one OSC 4 sequence with the colours of
 * the pattern's 65 palette entries for the frame's phase, as the picture sends them (only the
 * entries the picture uses; every one of them changes from frame to frame). The floor under the
 * CPU of the picture on its palette path. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int main(void) {
  static const char kHex[] = "0123456789abcdef";
  if (write(1, "\x1b[2J\x1b[Hfloor", 11) != 11) return 1;
  struct timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (unsigned phase = 0;; ++phase) {
    next.tv_nsec += 33000000;
    if (next.tv_nsec >= 1000000000) {
      next.tv_nsec -= 1000000000;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    char out[2048];
    int n = snprintf(out, sizeof out, "\x1b]4");
    for (int entry = 35; entry <= 99; ++entry) {
      /* Entry 135 - k takes v = phase + k; the 6-bit parts are shown as 8-bit ones. */
      const unsigned v = (phase + 135u - (unsigned)entry) & 0xFFFFu;
      const unsigned parts[3] = {(1u - (v & 60u)) & 63u, 0, (1u - (v & 65u)) & 63u};
      n += snprintf(out + n, sizeof out - (size_t)n, ";%d;rgb:", entry);
      for (int p = 0; p < 3; ++p) {
        const unsigned e = parts[p] * 255u / 63u;
        if (p) out[n++] = '/';
        out[n++] = kHex[e >> 4];
        out[n++] = kHex[e & 15];
      }
    }
    out[n++] = '\a';
    if (write(1, out, (size_t)n) != n) return 1;
  }
}
