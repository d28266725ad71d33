#include "engine/render/TextRasterizer.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/data/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

std::string& DefaultOverride() {
    thread_local std::string path;
    return path;
}

std::vector<std::filesystem::path> FontFolders() {
    std::vector<std::filesystem::path> folders;
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    // Unset: the base-directory standard's default list.
    std::string list = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::stringstream in(list);
    std::string dir;
    while (std::getline(in, dir, ':'))
        if (!dir.empty()) folders.push_back(std::filesystem::path(dir) / "fonts");
    if (const char* home = std::getenv("HOME")) folders.push_back(std::filesystem::path(home) / ".fonts");
    return folders;
}

} // namespace

std::string TextRasterizer::FindSystemFont(const std::string& fileName) {
    thread_local std::map<std::string, std::string> found;
    if (auto it = found.find(fileName); it != found.end()) return it->second;
    std::string result;
    for (const auto& folder : FontFolders()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 folder, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == fileName) {
                result = it->path().string();
                break;
            }
        }
        if (!result.empty()) break;
    }
    found[fileName] = result;
    return result;
}

std::string TextRasterizer::DefaultFontPath(bool bold) {
    if (!DefaultOverride().empty()) return DefaultOverride();
    if (const char* env = std::getenv("TUMBLELINE_FONT"); env && *env) return env;
    std::string path = FindSystemFont(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    if (path.empty() && bold) path = FindSystemFont("DejaVuSans.ttf");
    return path;
}

std::string TextRasterizer::ResolveFont(const std::string& name) {
    if (name.empty()) return "";
    thread_local std::map<std::string, std::string> resolved;
    if (auto it = resolved.find(name); it != resolved.end()) return it->second;
    std::string path;
    std::error_code ec;
    if (Resources::IsSafePath(name))
        if (auto file = Resources::Resolve(name, ".ttf"); file && std::filesystem::exists(*file, ec)) path = file->string();
    if (path.empty()) {
        std::string fileName = std::filesystem::path(name).filename().string();
        if (std::filesystem::path(fileName).extension().empty()) fileName += ".ttf";
        path = FindSystemFont(fileName);
    }
    if (path.empty()) Log::Error("font \"", name, "\" not found (as a resource or a system font); drawing the default font");
    resolved[name] = path;
    return path;
}

} // namespace engine
