// Text images through stb_truetype: the browser build's rasterizer (no FreeType
// there), also available natively. It lays text out like the SDL_ttf one, so the
// UI places both images alike: lines `lineSkip` apart (the font's ascender minus
// descender plus line gap), the image `(lines - 1) * lineSkip + ascent - descent`
// high and the wrap width wide (or its widest line's), words wrapped at spaces to
// the wrap width, each line aligned left, centred or right within the image.
// Glyphs are placed at sub-pixel positions with the font's kerning table.
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <stb/stb_truetype.h>

#include "engine/data/Log.h"

namespace engine {

namespace {

// UTF-8 to code points; a malformed byte becomes U+FFFD and decoding goes on.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool isValid = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) {
                isValid = false;
                break;
            }
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                isValid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!isValid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

class StbTextRasterizer final : public TextRasterizer {
public:
    std::shared_ptr<Texture2D> Render(const TextImageRequest& request) override {
        if (request.text.empty()) return nullptr;
        std::string path = request.fontPath.empty() ? DefaultFontPath(request.bold) : request.fontPath;
        if (path.empty()) {
            if (!isNoFontReported) Log::Error("text: no font found (DejaVu Sans is missing; set TUMBLELINE_FONT)");
            isNoFontReported = true;
            return nullptr;
        }
        const Face* face = FaceFor(path);
        if (!face) return nullptr;
        const stbtt_fontinfo& font = face->info;
        const auto size = static_cast<float>(std::max(1, request.pixelSize));
        const float scale = stbtt_ScaleForMappingEmToPixels(&font, size);
        int ascentUnits = 0, descentUnits = 0, gapUnits = 0;
        stbtt_GetFontVMetrics(&font, &ascentUnits, &descentUnits, &gapUnits);
        const int ascent = static_cast<int>(std::ceil(static_cast<float>(ascentUnits) * scale));
        const int descent = static_cast<int>(std::ceil(static_cast<float>(descentUnits) * scale)); // negative
        const int lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascentUnits - descentUnits + gapUnits) * scale));
        // A font without a bold face of its own (a named font asked bold) is thickened.
        const bool isSynthesisedBold = request.bold && !request.fontPath.empty();
        const int boldExtra = isSynthesisedBold ? std::max(1, static_cast<int>(std::lround(size / 24.0f))) : 0;

        std::vector<Line> lines = Layout(font, scale, DecodeUtf8(request.text), request.wrapWidth, boldExtra);
        float widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        // As SDL_ttf does: a wrapped text's image is the wrap width wide (or its widest line).
        int width = std::max(static_cast<int>(std::ceil(widest)), std::max(0, request.wrapWidth));
        const int height = static_cast<int>(lines.size() - 1) * lineSkip + ascent - descent;
        if (width <= 0 || height <= 0) return nullptr;

        std::vector<std::uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        std::vector<unsigned char> glyph;
        for (size_t l = 0; l < lines.size(); ++l) {
            const Line& line = lines[l];
            float x0 = request.horizontalAlign == 1   ? (static_cast<float>(width) - line.width) * 0.5f
                       : request.horizontalAlign == 2 ? static_cast<float>(width) - line.width
                                                      : 0.0f;
            x0 = std::floor(x0);
            const int baseline = static_cast<int>(l) * lineSkip + ascent;
            for (const Placed& p : line.glyphs) {
                float x = x0 + p.x;
                int ix = static_cast<int>(std::floor(x));
                float shift = x - static_cast<float>(ix);
                int gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
                stbtt_GetGlyphBitmapBoxSubpixel(&font, p.glyph, scale, scale, shift, 0, &gx0, &gy0, &gx1, &gy1);
                int gw = gx1 - gx0, gh = gy1 - gy0;
                if (gw <= 0 || gh <= 0) continue;
                glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeGlyphBitmapSubpixel(&font, glyph.data(), gw, gh, gw, scale, scale, shift, 0, p.glyph);
                for (int gy = 0; gy < gh; ++gy) {
                    int y = baseline + gy0 + gy;
                    if (y < 0 || y >= height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        std::uint8_t c = glyph[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)];
                        if (!c) continue;
                        for (int b = 0; b <= boldExtra; ++b) {
                            int px = ix + gx0 + gx + b;
                            if (px < 0 || px >= width) continue;
                            std::uint8_t& dst =
                                coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(px)];
                            dst = std::max(dst, c);
                        }
                    }
                }
            }
        }

        auto image = std::make_shared<Texture2D>(width, height);
        auto& pixels = image->MutablePixels();
        // Texture rows start at the bottom; the layout above starts at the top.
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = &coverage[static_cast<size_t>(y) * static_cast<size_t>(width)];
            std::uint8_t* dst = &pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
            for (int x = 0; x < width; ++x) {
                dst[x * 4 + 0] = 255;
                dst[x * 4 + 1] = 255;
                dst[x * 4 + 2] = 255;
                dst[x * 4 + 3] = src[x];
            }
        }
        image->Apply();
        return image;
    }

private:
    struct Placed {
        int glyph = 0;
        float x = 0; ///< pen position from the line's start, pixels
    };
    struct Line {
        std::vector<Placed> glyphs;
        float width = 0;
    };

    // Lines of placed glyphs: '\n' ends a line; with a wrap width, a line that
    // would grow past it breaks at its last space (a word longer than the width
    // keeps its own line).
    std::vector<Line> Layout(const stbtt_fontinfo& font, float scale, const std::vector<std::uint32_t>& text, int wrapWidth,
                             int boldExtra) {
        std::vector<std::vector<std::uint32_t>> paragraphs(1);
        for (std::uint32_t cp : text) {
            if (cp == '\n')
                paragraphs.emplace_back();
            else if (cp != '\r')
                paragraphs.back().push_back(cp);
        }
        std::vector<Line> lines;
        for (const auto& paragraph : paragraphs) {
            size_t start = 0;
            do {
                size_t end = paragraph.size();
                if (wrapWidth > 0) {
                    size_t lastBreak = 0;
                    bool hasBreak = false;
                    for (size_t i = start; i < paragraph.size(); ++i) {
                        if (paragraph[i] == ' ' && i > start) {
                            lastBreak = i;
                            hasBreak = true;
                        }
                        if (Measure(font, scale, paragraph, start, i + 1, boldExtra) > static_cast<float>(wrapWidth) &&
                            hasBreak) {
                            end = lastBreak;
                            break;
                        }
                    }
                }
                lines.push_back(Place(font, scale, paragraph, start, end, boldExtra));
                start = end;
                while (start < paragraph.size() && paragraph[start] == ' ') ++start; // the break's spaces vanish
            } while (start < paragraph.size());
        }
        return lines;
    }

    Line Place(const stbtt_fontinfo& font, float scale, const std::vector<std::uint32_t>& text, size_t begin, size_t end,
               int boldExtra) {
        Line line;
        float pen = 0;
        int previous = 0;
        for (size_t i = begin; i < end; ++i) {
            int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(text[i]));
            // Drawn as the font's empty box; said once, since a font cut down for the
            // page may lack a character that a text of the game uses.
            if (glyph == 0 && text[i] >= 0x20 && missing.insert({&font, text[i]}).second)
                Log::Warning("text: the font has no glyph for U+", Hex(text[i]));
            if (previous) pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&font, previous, glyph)) * scale;
            line.glyphs.push_back({glyph, pen});
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&font, glyph, &advance, &bearing);
            pen += static_cast<float>(advance) * scale + static_cast<float>(boldExtra);
            previous = glyph;
        }
        line.width = pen;
        return line;
    }

    float Measure(const stbtt_fontinfo& font, float scale, const std::vector<std::uint32_t>& text, size_t begin, size_t end,
                  int boldExtra) {
        return Place(font, scale, text, begin, end, boldExtra).width;
    }

    const Face* FaceFor(const std::string& path) {
        auto it = faces.find(path);
        if (it != faces.end()) return it->second.get();
        auto face = std::make_unique<Face>();
        std::ifstream in(path, std::ios::binary);
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            if (reported.insert(path).second) Log::Error("text: cannot open the font \"", path, "\"");
            face.reset();
        }
        const Face* result = face.get();
        faces[path] = std::move(face);
        return result;
    }

    static std::string Hex(std::uint32_t codePoint) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(codePoint));
        return text;
    }

    bool isNoFontReported = false;
    std::set<std::pair<const stbtt_fontinfo*, std::uint32_t>> missing;
    std::map<std::string, std::unique_ptr<Face>> faces;
    std::set<std::string> reported;
};

} // namespace

std::unique_ptr<TextRasterizer> CreateStbTextRasterizer() { return std::make_unique<StbTextRasterizer>(); }

} // namespace engine
