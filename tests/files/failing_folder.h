#pragma once
// Makes the reading of one folder fail part-way, as the kernel does for some folders that may be
// opened but not read (/proc/1/map_files, a failing disk): getdents64, which this test program
// defines over the C library's, gives EACCES for that folder and passes every other one through.

#include <string>

namespace tks::testing {

// Reading the folder at `path` fails from now on; an empty path ends that.
void FailReadingOf(const std::string& path);

}  // namespace tks::testing
