/* floor_wait: wakes once a second, on the second, and writes the clock's bytes as a waiting
 * screen does (the cursor move, the colour and the seconds' digits). The floor under the CPU
 * of a waiting program that shows a clock. */
#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(void) {
  for (;;) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct timespec next = {now.tv_sec + 1, 0};
    clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &next, NULL);
    char clock[64];
    int n = snprintf(clock, sizeof clock, "\x1b[25;79H\x1b[38;2;255;255;85;48;2;0;0;170m%02d",
                     (int)(next.tv_sec % 60));
    if (write(1, clock, (size_t)n) != n) return 1;
  }
}
