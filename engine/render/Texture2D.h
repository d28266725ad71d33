#pragma once
// Texture2D: an image in memory (RGBA, 8 bits a channel, rows bottom to top) that
// the renderer uploads when it changes. Sprites and material textures load from
// PNG files by resource path ("Sprites/Button" -> Sprites/Button.png); captures
// read pixels back from a render texture.
//
//   Texture2D shot(1024, 1024, TextureFormat::ARGB32, false);
//   RenderTexture::SetActive(rt.get());
//   shot.ReadPixels({0, 0, 1024, 1024}, 0, 0);   // from the active render texture
//   shot.Apply();
//   std::string why;
//   if (!shot.EncodeToPngFile("capture.png", why)) Log::Error(why);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Color.h"
#include "engine/object/RectTransform.h"
#include "engine/resources/Asset.h"

namespace engine {

/// Kept for the API; every format is stored as RGBA 8 bits a channel.
enum class TextureFormat { ARGB32, RGBA32, RGB24, Alpha8 };

class Texture2D final : public Asset {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    ~Texture2D() override;

    int Width() const { return width; }
    int Height() const { return height; }

    /// Pixel (0, 0) is the lower-left one. Out of range: clear black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    /// Copies `source` (pixels of RenderTexture::Active(), or the screen when none is
    /// active) into this texture with its lower-left corner at (destX, destY). The part
    /// outside either image is skipped. Call Apply() to upload.
    void ReadPixels(const Rect& source, int destX, int destY);
    /// Marks the pixels changed, so that the renderer uploads them again.
    void Apply() { ++version; }
    std::uint64_t Version() const { return version; }

    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    std::vector<std::uint8_t>& MutablePixels() { return pixels; }

    /// Writes a PNG (top row first, as image files go). False, with the reason in `why`, when it cannot.
    bool EncodeToPngFile(const std::string& path, std::string& why) const;
    /// PNG bytes of the image; empty when encoding is not available.
    std::vector<std::uint8_t> EncodeToPng() const;

    /// A PNG (or other stb-readable) file; null when unreadable, with `why` naming the file.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path, std::string& why);
    /// The Resources loader for "<path>.png".
    static std::shared_ptr<Texture2D> LoadFromResources(const std::string& path);

private:
    int width, height;
    TextureFormat format;
    bool mipChain;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 1;
};

/// PNG encoding of raw RGBA rows (bottom to top); empty when not available in this build.
std::vector<std::uint8_t> EncodePngRgba(const std::uint8_t* rgba, int width, int height);

} // namespace engine
