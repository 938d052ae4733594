// Where the player's data lives: the directory holding the preference store, logs and screenshots.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

// overrideDir (from --data-dir) if given; else $XDG_DATA_HOME/<appFolder> when that is an
// absolute path (relative values are ignored, as the XDG base-directory rules require); else
// $HOME/.local/share/<appFolder>. Empty only when no home directory can be found at all.
std::filesystem::path ResolveDataDir(const std::string& overrideDir, const std::string& appFolder);

}  // namespace eng
