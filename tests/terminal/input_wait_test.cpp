// The input wait is made or refused with a reason; a half-made one is never handed out.

#include "console/terminal/input_wait.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tks {
namespace {

using ::testing::HasSubstr;

TEST(InputWait, WatchesPipesAndRefusesWhatCannotBeWatched) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  std::string error;
  const int set = WatchForInput({pipeFds[0]}, error);
  EXPECT_GE(set, 0) << error;
  if (set >= 0) close(set);

  // A regular file cannot be waited for: epoll refuses it.
  const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  error.clear();
  EXPECT_EQ(WatchForInput({pipeFds[0], file}, error), -1);
  EXPECT_THAT(error, HasSubstr("epoll_ctl"));
  close(file);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(InputWait, RefusesWhenNoDescriptorIsLeft) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No descriptor above those already open: the set itself cannot be made.
    const int next = open("/dev/null", O_RDONLY);
    if (next < 0) _exit(3);
    close(next);
    const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(3);
    std::string error;
    const bool refused = WatchForInput({0}, error) == -1;
    _exit(refused && error.find("epoll_create1") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tks
