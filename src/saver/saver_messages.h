#pragma once
// The short texts the status line picks its random messages from.

#include <span>
#include <string>

#include "program/player_options.h"

namespace tks {

inline constexpr int kSaverMessages = 10;
// Entry n (1..10) as CP866 text, at most 16 characters.
std::string SaverMessages(int n, Language language = Language::Russian);
// The table in every language.
std::span<const Phrase> SaverMessagePhrases();

}  // namespace tks
