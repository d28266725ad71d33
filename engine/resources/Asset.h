#pragma once
// Asset: something loaded by resource path and shared (materials, clips, curves,
// data assets). Object templates refer to assets as {"asset": "Materials/Track"}.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    /// The resource path it was loaded from; empty for assets made at run time.
    const std::string& ResourcePath() const { return resourcePath; }
    void SetResourcePath(std::string path) { resourcePath = std::move(path); }

private:
    std::string resourcePath;
};

} // namespace engine
