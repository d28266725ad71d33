#pragma once
// Where the player's files (preferences, event logs) live.
//
//   std::filesystem::path dir = engine::ResolveDataDirectory(flags.dataDir);
//
// First match wins: the flag value if non-empty; the environment variable
// TUMBLELINE_DATA_DIR if set and non-empty; $XDG_DATA_HOME/tumbleline if
// XDG_DATA_HOME is an absolute path (a relative one is ignored, as the XDG rules
// say); else $HOME/.local/share/tumbleline (relative to the working directory
// when HOME is unset). The folder is not created here.
#include <filesystem>
#include <string>

namespace engine {

std::filesystem::path ResolveDataDirectory(const std::string& flagValue);

} // namespace engine
