/* floor_keys SIZE...: in raw mode, answers each read of key bytes with one frame of the next
 * SIZE bytes (cycling through the sizes given) that changes the top rows, inside the
 * synchronized-output marks. The floor under key-to-frame latency: a wait, a read, a write.
 *
 * The wait is the quickest found: epoll, edge-triggered. Side by side on the benchmark's
 * machine, a read that blocks and a level-triggered wait both answered some 50 us later (the
 * level-triggered wait was seen blocking once more in the terminal's poll, on the terminal's
 * input work), so a floor that blocked in read was beaten by a program waiting edge-triggered. */
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <termios.h>
#include <unistd.h>

static char frame[1 << 16];

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  struct termios t;
  if (tcgetattr(0, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
  }
  static const char begin[] = "\x1b[?2026h\x1b[H", end[] = "\x1b[?2026l";
  /* A first frame, so the driver sees the program up. */
  static const char first[] = "\x1b[H\x1b[2Jready";
  if (write(1, first, sizeof first - 1) != (ssize_t)(sizeof first - 1)) return 1;
  const int wait = epoll_create1(0);
  struct epoll_event watch = {.events = EPOLLIN | EPOLLET, .data.fd = 0};
  if (wait < 0 || epoll_ctl(wait, EPOLL_CTL_ADD, 0, &watch) != 0) return 1;
  char in[256];
  for (int key = 0;; ++key) {
    /* A key is a few bytes: one read takes all that came, so no edge is missed. */
    struct epoll_event ready;
    while (epoll_wait(wait, &ready, 1, -1) < 0)
      if (errno != EINTR) return 1;
    if (read(0, in, sizeof in) <= 0) return 0;
    size_t size = (size_t)atoi(argv[1 + key % (argc - 1)]);
    size_t fixed = sizeof begin - 1 + sizeof end - 1;
    if (size < fixed + 1 || size > sizeof frame) size = fixed + 1;
    memcpy(frame, begin, sizeof begin - 1);
    /* Text that differs from the last frame's, so every frame changes the screen. */
    memset(frame + sizeof begin - 1, key % 2 ? 'a' : 'b', size - fixed);
    memcpy(frame + size - (sizeof end - 1), end, sizeof end - 1);
    if (write(1, frame, size) != (ssize_t)size) return 1;
  }
}
