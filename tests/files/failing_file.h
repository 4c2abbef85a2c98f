#pragma once
// Makes the reading of one file fail part-way, as a failing disk or a lost network share does:
// pread, which this test program defines over the C library's, gives EIO for that file from a
// given offset on and passes every other read through.

#include <cstdint>
#include <string>

namespace tks::testing {

// Reading the file at `path` fails from byte `offset` on; an empty path ends that.
void FailReadingFrom(const std::string& path, uint64_t offset);

}  // namespace tks::testing
