/* floor_lights: the saver's light stage as the least a program could do: wakes ten times a
 * second and writes the window title of the chase's next pattern, with the clock's bytes on the
 * write that starts a second, as the light stage shows its lights in a terminal's title. The
 * floor under the CPU of the light stage. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int main(void) {
  static const char* const kTitles[] = {
      "\x1b]2;Tablaturoskope [CAPS]\a",
      "\x1b]2;Tablaturoskope [CAPS NUM]\a",
      "\x1b]2;Tablaturoskope [CAPS NUM SCROLL]\a",
      "\x1b]2;Tablaturoskope [NUM SCROLL]\a",
      "\x1b]2;Tablaturoskope [SCROLL]\a",
      "\x1b]2;Tablaturoskope [ ]\a",
  };
  struct timespec next;
  clock_gettime(CLOCK_REALTIME, &next);
  time_t shown = 0;
  for (unsigned step = 0;; ++step) {
    next.tv_nsec += 100000000;
    if (next.tv_nsec >= 1000000000) {
      next.tv_nsec -= 1000000000;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &next, NULL);
    char out[128];
    int n = snprintf(out, sizeof out, "%s", kTitles[step % 6]);
    if (next.tv_sec != shown) {
      shown = next.tv_sec;
      n += snprintf(out + n, sizeof out - (size_t)n,
                    "\x1b[25;79H\x1b[38;2;255;255;85;48;2;0;0;170m%02d", (int)(shown % 60));
    }
    if (write(1, out, (size_t)n) != n) return 1;
  }
}
