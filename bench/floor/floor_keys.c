/* floor_keys SIZE...: in raw mode, answers each read of key bytes with one frame of the next
 * SIZE bytes (cycling through the sizes given) that changes the top rows, inside the
 * synchronized-output marks. The floor under key-to-frame latency: a read, a write. */
#include <stdlib.h>
#include <string.h>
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
  char in[256];
  for (int key = 0;; ++key) {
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
