#pragma once
// The file selector: a framed window in the top left corner that lists the drives and the
// current directory, lets the user move through them, enter drives and folders, and choose a
// file of 1 to 500000 bytes that looks like text. Entering a drive or folder changes the
// current directory of the whole program, and it stays changed.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "program/player_options.h"

namespace tks {

struct Program;

inline constexpr uint32_t kMaxViewerFileSize = 500000;

// The chosen file's name as listed (relative to the current directory), or nothing after
// Escape. "Nothing" is no text at all, so that a file named "~~" can be chosen like any other.
std::optional<std::string> SelectFile(Program& p);

// Blanks in attribute a over columns x1..x2 of rows y1..y2; nothing when the box is empty.
void ClearBox(Program& p, int x1, int x2, int y1, int y2, uint8_t a);

enum class TextTest { Text, NotText, Unreadable };
// Opens the file and looks for a CR LF pair within its first 254 characters, before any 0x1A;
// a NUL among those characters makes it no text file.
TextTest CheckTextFile(Program& p, std::string_view name);

// The selector's texts in every language.
std::span<const Phrase> FileSelectorPhrases();

}  // namespace tks
