#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/data/Log.h"
#include "engine/resources/FileRead.h"

#ifndef TUMBLE_ASSET_DIR
#define TUMBLE_ASSET_DIR "assets"
#endif

namespace engine {

namespace {
struct ResourceState {
    std::filesystem::path root = Resources::DefaultRoot();
    std::unordered_map<std::type_index, Resources::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

ResourceState& State() {
    thread_local ResourceState state;
    return state;
}
} // namespace

namespace {
/// The folder of the running executable, when the platform can say (not in the browser).
std::optional<std::filesystem::path> ExecutableFolder() {
#ifdef __linux__
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path();
#endif
    return std::nullopt;
}
} // namespace

std::vector<std::filesystem::path> Resources::DefaultRootCandidates() {
    const char* env = std::getenv("TUMBLELINE_ASSETS");
    if (env && *env) return {std::filesystem::path(env) / "Resources"};
    std::vector<std::filesystem::path> candidates;
    if (auto folder = ExecutableFolder())
        candidates.push_back((*folder / ".." / "share" / "tumbleline" / "Resources").lexically_normal());
    candidates.push_back(std::filesystem::path(TUMBLE_ASSET_DIR) / "Resources");
    return candidates;
}

std::filesystem::path Resources::DefaultRoot() {
    auto candidates = DefaultRootCandidates();
    for (const auto& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return candidates.front();
}

void Resources::SetRoot(const std::filesystem::path& root) {
    State().root = root;
    State().cache.clear();
}

const std::filesystem::path& Resources::Root() { return State().root; }

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.size() > 1024) return false;
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos ||
        path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path, const std::string& extension) {
    if (!IsSafePath(path)) {
        Log::Error("refused resource path \"", path, "\": resource paths are relative and stay inside the resource folder");
        return std::nullopt;
    }
    std::filesystem::path file = State().root / (path + extension);
    // Symbolic links could still lead outside: compare the real locations.
    std::error_code ec;
    auto realRoot = std::filesystem::weakly_canonical(State().root, ec);
    auto realFile = std::filesystem::weakly_canonical(file, ec);
    if (!ec) {
        auto rootText = realRoot.native();
        auto fileText = realFile.native();
        if (fileText.compare(0, rootText.size(), rootText) != 0 ||
            (fileText.size() > rootText.size() && fileText[rootText.size()] != '/')) {
            Log::Error("refused resource path \"", path, "\": it leads outside the resource folder");
            return std::nullopt;
        }
    }
    return file;
}

std::optional<std::string> Resources::ReadText(const std::string& path, const std::string& extension) {
    auto file = Resolve(path, extension);
    if (!file) return std::nullopt;
    // A folder (or a device) of that name is not a resource; reading one throws.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
    std::string text;
    if (!ReadWholeFile(*file, text)) return std::nullopt;
    return text;
}

void Resources::RegisterLoaderErased(std::type_index type, Loader loader) { State().loaders[type] = std::move(loader); }

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    auto& state = State();
    auto key = std::make_pair(type, path);
    if (auto it = state.cache.find(key); it != state.cache.end()) return it->second;
    auto loader = state.loaders.find(type);
    if (loader == state.loaders.end()) {
        Log::Error("no loader for the asset type of \"", path, "\" (", type.name(), ")");
        return nullptr;
    }
    if (!IsSafePath(path)) {
        Log::Error("refused resource path \"", path, "\": resource paths are relative and stay inside the resource folder");
        return nullptr;
    }
    auto asset = loader->second(path);
    if (asset) state.cache[key] = asset;
    return asset;
}

void Resources::ClearCache() { State().cache.clear(); }

} // namespace engine
