#pragma once
// The short texts the status line picks its random messages from.

#include <string>

namespace tks {

inline constexpr int kSaverMessages = 10;
// Entry n (1..10) as CP866 text, at most 16 characters.
const std::string& SaverMessages(int n);

}  // namespace tks
