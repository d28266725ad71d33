#include "engine/data/DataDirectory.h"

#include <cstdlib>

namespace engine {

namespace {
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
} // namespace

std::filesystem::path ResolveDataDirectory(const std::string& flagValue) {
    if (!flagValue.empty()) return flagValue;
    std::string fromEnv = Env("TUMBLELINE_DATA_DIR");
    if (!fromEnv.empty()) return fromEnv;
    std::filesystem::path xdg = Env("XDG_DATA_HOME");
    if (xdg.is_absolute()) return xdg / "tumbleline";
    std::string home = Env("HOME");
    return std::filesystem::path(home.empty() ? "." : home) / ".local" / "share" / "tumbleline";
}

} // namespace engine
