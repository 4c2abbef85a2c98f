#include "screenshot/scenes.h"

#include <stdexcept>

#include "app/start_up.h"
#include "console/headless/session.h"

namespace tks {

namespace {

// Start-up opens on the help screen; Space leaves it for the board. Each scene then sets a root
// that shows off the board's colours, and goes on from there.
constexpr Scene kScenes[] = {
    {"help", "", "the help screen the program opens with"},
    {"main", "Space 0 Down", "the main board: root C, kinds 2 to 4"},
    {"neck", "Space 3 F9 Right Down Enter", "the neck view of G minor, shape 2"},
    {"chord-names", "Space F8", "the chord names screen"},
    {"viewer", "Space 3 F10 Enter Right", "the text viewer with a song, root G, minor board"},
    {"selector", "Space F10", "the file selector over the song folder"},
};

}  // namespace

std::span<const Scene> Scenes() {
  return kScenes;
}

const Scene* FindScene(std::string_view name) {
  for (const Scene& s : kScenes)
    if (s.name == name) return &s;
  return nullptr;
}

std::string PictureName(const Scene& scene, Language language) {
  return std::string(scene.name) + (language == Language::English ? ".en.png" : ".png");
}

Display RunScene(const Scene& scene, const std::string& songFolder, PlayerOptions player) {
  SessionOptions options;
  options.hour = 20;
  options.minute = 15;
  options.console.driveRoots = {songFolder};
  options.console.startDirectory = songFolder;
  Session s([player](Console& c) { RunForPlayer(c, player); }, options);
  std::string_view keys = scene.keys;
  while (!keys.empty()) {
    const size_t end = keys.find(' ');
    const std::string_view k = keys.substr(0, end);
    keys = end == std::string_view::npos ? std::string_view{} : keys.substr(end + 1);
    if (k.empty()) continue;
    if (k.size() == 1)
      s.type(k);
    else
      s.press(k);
    // A second between keys, so the clock in the corner moves as it would under a user.
    s.idle(1000);
  }
  return s.console().CurrentDisplay();
}

}  // namespace tks
