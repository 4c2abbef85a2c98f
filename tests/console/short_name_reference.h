#pragma once
// The order of a folder's entries the whole way round, for the tests of the listing that works
// it out only in part: every short name given out over the names in host-name order, then all
// of them sorted by short name.

#include <algorithm>
#include <string>
#include <vector>

#include "console/dos_names.h"

namespace tks::testing {

struct Listed {
  std::string shortName, hostName;
  bool operator==(const Listed&) const = default;
};

inline std::vector<Listed> ReferenceOrder(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  const std::vector<std::string> shortNames = AssignShortNames(names);
  std::vector<Listed> out;
  for (size_t i = 0; i < names.size(); ++i)
    if (!shortNames[i].empty()) out.push_back({shortNames[i], names[i]});
  std::sort(out.begin(), out.end(),
            [](const Listed& a, const Listed& b) { return a.shortName < b.shortName; });
  return out;
}

}  // namespace tks::testing
