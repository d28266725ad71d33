// Text images through SDL_ttf (FreeType, HarfBuzz shaping).
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/data/Log.h"

namespace engine {

namespace {

class TtfTextRasterizer final : public TextRasterizer {
public:
    TtfTextRasterizer() : isReady(TTF_Init() == 0) {
        if (!isReady) Log::Error("text: SDL_ttf did not start: ", TTF_GetError());
    }
    ~TtfTextRasterizer() override {
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
        if (isReady) TTF_Quit();
    }

    std::shared_ptr<Texture2D> Render(const TextImageRequest& request) override {
        if (!isReady || request.text.empty()) return nullptr;
        std::string path = request.fontPath.empty() ? DefaultFontPath(request.bold) : request.fontPath;
        if (path.empty()) {
            if (!isNoFontReported) Log::Error("text: no font found (DejaVu Sans is missing; set TUMBLELINE_FONT)");
            isNoFontReported = true;
            return nullptr;
        }
        TTF_Font* font = Font(path, request.pixelSize, request.bold && !request.fontPath.empty());
        if (!font) return nullptr;
        TTF_SetFontWrappedAlign(font, request.horizontalAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                      : request.horizontalAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_LEFT);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, request.text.c_str(), white,
                                                              static_cast<Uint32>(std::max(0, request.wrapWidth)));
        if (!surface) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
        auto image = std::make_shared<Texture2D>(rgba->w, rgba->h);
        SDL_LockSurface(rgba);
        auto& pixels = image->MutablePixels();
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        // Surfaces list the top row first; textures here start at the bottom.
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), static_cast<size_t>(rgba->w) * 4,
                        pixels.begin() +
                            static_cast<std::ptrdiff_t>(static_cast<size_t>(rgba->h - 1 - y) * static_cast<size_t>(rgba->w) * 4));
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        image->Apply();
        return image;
    }

private:
    TTF_Font* Font(const std::string& path, int size, bool synthesiseBold) {
        auto key = std::make_tuple(path, size, synthesiseBold);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) {
            if (reported.insert(path).second) Log::Error("text: cannot open the font \"", path, "\": ", TTF_GetError());
        } else if (synthesiseBold) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        fonts[key] = font;
        return font;
    }

    bool isReady;
    bool isNoFontReported = false;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts;
    std::set<std::string> reported;
};

} // namespace

std::unique_ptr<TextRasterizer> CreateTtfTextRasterizer() { return std::make_unique<TtfTextRasterizer>(); }

} // namespace engine
