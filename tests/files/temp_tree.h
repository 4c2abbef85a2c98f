#pragma once
// Real folders for the disk tests: a fresh folder under the system's temporary directory,
// filled with files, folders, FIFOs, sockets, devices and links, removed again at the end.
// Also a way to run a check as an unprivileged user, since root may read and enter anything.

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tks::testing {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tks-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    chmod(root_.c_str(), 0755);  // an unprivileged user must be able to come in
  }
  ~TempTree() {
    std::error_code ec;
    // Folders a test closed to everyone are opened again so they can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0755);
    }
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  std::string path(std::string_view rel = {}) const {
    return rel.empty() ? root_ : root_ + "/" + std::string(rel);
  }

  TempTree& dir(std::string_view rel, mode_t mode = 0755) {
    std::filesystem::create_directories(path(rel));
    chmod(path(rel).c_str(), mode);
    return *this;
  }
  TempTree& file(std::string_view rel, std::string_view content = "", mode_t mode = 0644) {
    std::ofstream(path(rel), std::ios::binary).write(content.data(), content.size());
    chmod(path(rel).c_str(), mode);
    return *this;
  }
  // A file of `size` bytes that takes no room on the disk.
  TempTree& sparse(std::string_view rel, off_t size) {
    const int fd = open(path(rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, size) != 0) throw std::runtime_error("sparse file");
    close(fd);
    return *this;
  }
  TempTree& fifo(std::string_view rel) {
    if (mkfifo(path(rel).c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
    return *this;
  }
  TempTree& socket(std::string_view rel) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string p = path(rel);
    if (p.size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long");
    p.copy(addr.sun_path, p.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::runtime_error("bind");
    close(fd);
    return *this;
  }
  // A character device like /dev/null; where nodes cannot be made, a link to /dev/null.
  TempTree& device(std::string_view rel) {
    if (mknod(path(rel).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) link("/dev/null", rel);
    return *this;
  }
  TempTree& link(std::string_view target, std::string_view rel) {
    if (symlink(std::string(target).c_str(), path(rel).c_str()) != 0)
      throw std::runtime_error("symlink");
    return *this;
  }
  TempTree& remove(std::string_view rel) {
    std::filesystem::remove_all(path(rel));
    return *this;
  }

 private:
  std::string root_;
};

// Runs `check` in a child process as the user "nobody" when the tests run as root, so that file
// permissions apply; returns what the check returned.
inline bool AsUnprivilegedUser(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const uid_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tks::testing
