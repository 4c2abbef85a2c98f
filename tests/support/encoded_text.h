#pragma once
// Song texts in the encodings they are found in, made from UTF-8 with iconv.

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

namespace tks::testing {

// `utf8` in `charset`; every character must exist there.
inline std::string Encoded(std::string_view utf8, const char* charset) {
  const iconv_t cd = iconv_open(charset, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t toLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
  EXPECT_NE(done, static_cast<size_t>(-1)) << charset << ": " << utf8.substr(0, 40);
  iconv_close(cd);
  out.resize(out.size() - toLeft);
  return out;
}

// A folk song with its chords, the chord lines laid out with tabs, Unix line ends.
inline const std::string kFolkSong =
    "Во поле берёза стояла\n"
    "\n"
    "Am\tDm\n"
    "Во поле берёза стояла,\n"
    "E\t\tAm\n"
    "Во поле кудрявая стояла.\n"
    "Am\tDm\n"
    "Люли, люли, стояла,\n"
    "E\t\tAm\n"
    "Люли, люли, стояла.\n"
    "\n"
    "Некому берёзу заломати,\n"
    "Некому кудряву заломати.\n"
    "Люли, люли, заломати,\n"
    "Люли, люли, заломати.\n"
    "\n"
    "Я пойду, пойду погуляю,\n"
    "Белую берёзу заломаю.\n"
    "Люли, люли, заломаю,\n"
    "Люли, люли, заломаю.\n";

// The same with DOS line ends.
inline std::string WithCrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// The song as the viewer should read it: DOS line ends, the tabs as blanks to every 8th column.
inline std::string FolkSongExpanded() {
  std::string out = WithCrLf(kFolkSong);
  for (auto [tabbed, blanks] :
       {std::pair<std::string_view, std::string_view>{"Am\tDm", "Am      Dm"},
        {"E\t\tAm", "E               Am"}})
    for (size_t at; (at = out.find(tabbed)) != std::string::npos;)
      out.replace(at, tabbed.size(), blanks);
  return out;
}

}  // namespace tks::testing
