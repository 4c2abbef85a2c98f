#pragma once
// The screens the README shows, each as the keys a user would press to get there.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "program/player_options.h"

namespace tks {

struct Scene {
  std::string_view name;         // also the picture's file name, without .png
  std::string_view keys;         // key names of the Session harness, or single characters
  std::string_view description;  // for --list
};

std::span<const Scene> Scenes();
const Scene* FindScene(std::string_view name);

// Runs the whole program on the headless console with the scene's keys and gives the screen as
// it stands once the program waits again. The program sees one drive, C:, whose root is
// `songFolder` (where the viewer's song lies); the clock starts at 20:15:00.
// `options` are the player's: the language and the hand the screens are drawn for.
// Throws std::invalid_argument for a key name the harness does not know.
Display RunScene(const Scene& scene, const std::string& songFolder, PlayerOptions options = {});

// The picture's file name for a language: <scene>.png for the program's own, <scene>.en.png
// for English.
std::string PictureName(const Scene& scene, Language language);

}  // namespace tks
