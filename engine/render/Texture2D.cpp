#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/data/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Texture2D::Texture2D(int w, int h, TextureFormat f, bool mips)
    : width(std::max(1, w)), height(std::max(1, h)), format(f), mipChain(mips) {
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Texture2D::~Texture2D() {
    if (Renderer* r = Renderer::Current()) r->ForgetTexture(*this);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    RenderTexture* active = RenderTexture::Active();
    int srcW = active ? active->Width() : RenderTexture::Screen().Width();
    int srcH = active ? active->Height() : RenderTexture::Screen().Height();
    // Clip against the source and against this texture.
    int x0 = std::max({sx, 0, sx - destX}), y0 = std::max({sy, 0, sy - destY});
    int x1 = std::min({sx + w, srcW, sx + (width - destX)}), y1 = std::min({sy + h, srcH, sy + (height - destY)});
    if (x1 <= x0 || y1 <= y0) return;
    int cw = x1 - x0, ch = y1 - y0;
    std::vector<std::uint8_t> rgba;
    Renderer* renderer = Renderer::Current();
    if (!renderer || !renderer->ReadPixels(active, x0, y0, cw, ch, rgba) ||
        rgba.size() < static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4) {
        Log::Error("Texture2D::ReadPixels: nothing to read (no renderer)");
        return;
    }
    for (int row = 0; row < ch; ++row) {
        int ty = destY + (y0 - sy) + row;
        int tx = destX + (x0 - sx);
        std::copy_n(&rgba[static_cast<size_t>(row) * static_cast<size_t>(cw) * 4], static_cast<size_t>(cw) * 4,
                    &pixels[(static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)) * 4]);
    }
}

std::vector<std::uint8_t> EncodePngRgba(const std::uint8_t* rgba, int width, int height) {
    std::vector<std::uint8_t> out;
    // Image files list the top row first; our rows run bottom to top.
    const std::uint8_t* lastRow = rgba + static_cast<size_t>(height - 1) * static_cast<size_t>(width) * 4;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            auto* begin = static_cast<std::uint8_t*>(data);
            bytes->insert(bytes->end(), begin, begin + size);
        },
        &out, width, height, 4, lastRow, -width * 4);
    return out;
}

std::vector<std::uint8_t> Texture2D::EncodeToPng() const { return EncodePngRgba(pixels.data(), width, height); }

bool Texture2D::EncodeToPngFile(const std::string& path, std::string& why) const {
    std::vector<std::uint8_t> png = EncodeToPng();
    if (png.empty()) {
        why = "cannot write \"" + path + "\": PNG encoding is not available in this build";
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        why = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path, std::string& why) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        why = "cannot read the image \"" + path + "\": " + stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
    std::copy_n(data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4, texture->pixels.begin());
    stbi_image_free(data);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromResources(const std::string& path) {
    auto file = Resources::Resolve(path, ".png");
    if (!file) return nullptr;
    std::error_code ec;
    if (!std::filesystem::exists(*file, ec)) return nullptr;
    std::string why;
    auto texture = LoadFile(file->string(), why);
    if (!texture) {
        Log::Error(why);
        return nullptr;
    }
    texture->SetResourcePath(path);
    return texture;
}

} // namespace engine
