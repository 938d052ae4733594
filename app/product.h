// The program's own names, which the engine takes as settings: the folder of the player's data,
// the name in the window's title and in messages, and the package identifier.
#pragma once

namespace app {

inline constexpr const char* kProductName = "Goldshaft";
inline constexpr const char* kDataFolder = "goldshaft";  // under $XDG_DATA_HOME
inline constexpr const char* kPackageIdentifier = "org.goldshaft.game";
inline constexpr const char* kVersion = GS_VERSION;  // the build's, from CMakeLists.txt
// Beside the store; the name earlier versions used, so two versions never share a data folder.
inline constexpr const char* kStoreLockFile = "goldshaft.lock";

}  // namespace app
