#pragma once
// Makes the reading of one file fail part-way, as a failing disk or a lost network share does,
// or changes the file while it is being read: pread, which this test program defines over the C
// library's, gives EIO for that file from a given offset on and passes every other read through.

#include <cstdint>
#include <functional>
#include <string>

namespace tks::testing {

// Reading the file at `path` fails from byte `offset` on; an empty path ends that.
void FailReadingFrom(const std::string& path, uint64_t offset);

// Reads of the file at `path` give the bytes of `content` from now on, while the file and its
// size and times stay as they are: a change that its stamp does not show, as on a file system
// whose times are coarser than the change. An empty path ends that.
void ServeInsteadOf(const std::string& path, std::string content);

// Runs `change` once, just before the `nth` read of the file at `path` that takes in byte
// `offset` (counted from 1), as another program writing the file meanwhile would; `change` may
// rewrite the file or make its reading fail. An empty path ends that.
void ChangeBeforeReading(const std::string& path, uint64_t offset, int nth,
                         std::function<void()> change);

}  // namespace tks::testing
