#pragma once
// DOS short names for host file names: at most 8+3 characters, upper case, legal DOS characters
// only (CP866 letters kept), with a ~N tail where a name does not fit or collides. Pure text
// work; the host disk gives it the names of one directory at a time.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tks {

// The 8.3 form of one host name before tails are given out.
struct DosNameParts {
  std::string base;    // at most 8 characters, never empty
  std::string ext;     // at most 3 characters
  bool exact = false;  // the host name is this form up to letter case
};

DosNameParts SplitHostName(std::string_view hostName);

// The same form in fixed storage, for work over many names without an allocation per name.
struct DosForm {
  char base[8] = {};
  char ext[3] = {};
  uint8_t baseLength = 0, extLength = 0;
  bool exact = true;
};
void SplitHostName(std::string_view hostName, DosForm& form);
// Writes the first `stem` characters of the base, the tail and ".EXT" (when there is an
// extension) to `out`, which holds at least 12 bytes; gives the length written.
size_t WriteDosName(const DosForm& form, const char* tail, size_t tailLength, size_t stem,
                    char* out);

// Upper case in CP866: Latin a-z and the Cyrillic letters; everything else unchanged.
uint8_t DosUpper(uint8_t ch);
std::string DosUpper(std::string_view text);

// Short names for all entries of one directory, in the same order. Names that fit 8.3 keep
// their form unless an earlier one took it; the others get the first free ~N tail. Distinct
// within the result (an entry left without one gets an empty name); linear in the number of
// names.
std::vector<std::string> AssignShortNames(std::span<const std::string_view> hostNames);
std::vector<std::string> AssignShortNames(const std::vector<std::string>& hostNames);

}  // namespace tks
