#pragma once
// Text from outside (an argument, a song sheet) made safe to quote to the user: every control
// character (C0, DEL, C1) and every byte that is no part of a UTF-8 character becomes "?", so
// nothing quoted can steer a terminal.

#include <string>
#include <string_view>

namespace tks {

std::string ShownText(std::string_view text);

}  // namespace tks
