#pragma once
// Resources: assets loaded by resource path from the asset folder
// ("assets/Resources/"), cached and shared.
//
//   auto prefab = Resources::Load<Prefab>("Prefabs/Game/GameView");   // ...GameView.json
//   if (!prefab) Log::Error("missing template \"Prefabs/Game/GameView\"");
//
// Paths are resource-relative and use '/': absolute paths, "..", "." and
// anything else that would leave the resource root are refused (an error is
// logged, null returned). A missing resource is null; the caller reports it. A
// loader that finds a broken file logs what is wrong and returns null.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;

    /// The folder that resource paths are relative to.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    /// The default root: the first of DefaultRootCandidates() that is a folder, else the first of them.
    static std::filesystem::path DefaultRoot();
    /// Where the game looks for its Resources/ folder, in order: $TUMBLELINE_ASSETS/Resources
    /// when the variable is set (then nothing else), else share/tumbleline/Resources beside the
    /// executable's bin/ folder (an installed game, wherever its prefix was moved), then the
    /// asset folder of the build tree.
    static std::vector<std::filesystem::path> DefaultRootCandidates();

    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);

    /// Installs the loader of one asset type (each asset subsystem registers its own).
    template <class T> static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        RegisterLoaderErased(typeid(T), [loader](const std::string& path) { return std::shared_ptr<void>(loader(path)); });
    }
    static void RegisterLoaderErased(std::type_index type, Loader loader);

    /// The file for `path` + `extension` under the root, or nullopt when the path is refused.
    static std::optional<std::filesystem::path> Resolve(const std::string& path, const std::string& extension);
    /// Reads a text file under the root; nullopt when it is missing or refused.
    static std::optional<std::string> ReadText(const std::string& path, const std::string& extension);
    /// True when the resource path is acceptable (relative, inside the root).
    static bool IsSafePath(const std::string& path);

    /// Forgets cached assets (tests, and tools that edit files).
    static void ClearCache();
};

} // namespace engine
