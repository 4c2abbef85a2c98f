/* floor_frame FILE: writes the bytes of FILE (a first frame, as saved by perf_pty startup --save)
 * to the terminal in one write, then waits to be ended. The floor under start-up: a process
 * start, one read, one write. */
#include <fcntl.h>
#include <unistd.h>

static char frame[1 << 20];

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  ssize_t n = read(fd, frame, sizeof frame);
  close(fd);
  if (n <= 0) return 1;
  if (write(1, frame, (size_t)n) != n) return 1;
  for (;;) pause();
}
