#pragma once
// TextRasterizer: turns a string into an image of white glyphs whose alpha is the
// coverage, for the UI renderer to draw tinted. The desktop build renders with
// FreeType through SDL_ttf (gl/TtfTextRasterizer), the browser build with
// stb_truetype (stb/StbTextRasterizer); the null renderer draws no text.
//
// Fonts: Text::font names a font file: first as a resource ("Fonts/Title" ->
// Fonts/Title.ttf), then as a file name searched in the system's font folders.
// The default font is DejaVu Sans (Bold for bold texts) from the system's font
// folders, unless SetDefaultFontPath or the TUMBLELINE_FONT variable names
// another file. A font that cannot be found is reported once, naming it, and the
// default font is drawn instead.
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace engine {

struct TextImageRequest {
    std::string text;     ///< UTF-8
    std::string fontPath; ///< a file; empty: the default font
    int pixelSize = 14;
    bool bold = false;
    int wrapWidth = 0;       ///< pixels; 0: one line per '\n'
    int horizontalAlign = 0; ///< 0 left, 1 centre, 2 right (lines of a wrapped text)

    bool operator==(const TextImageRequest&) const = default;
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    /// The image, or null for an empty text (or when no font can be opened).
    virtual std::shared_ptr<Texture2D> Render(const TextImageRequest& request) = 0;

    /// The file a Text's font name stands for ("" for the default font); "" with an
    /// error logged (once per name) when nothing matches.
    static std::string ResolveFont(const std::string& name);
    /// The default font's file ("" when none is found).
    static std::string DefaultFontPath(bool bold);
    /// Searches the system's font folders for a file name ("DejaVuSans.ttf"); "" when absent.
    static std::string FindSystemFont(const std::string& fileName);
};

/// The SDL_ttf rasterizer, or null when this build has none.
std::unique_ptr<TextRasterizer> CreateTtfTextRasterizer();
/// The stb_truetype rasterizer (the browser build's), or null when this build has none.
std::unique_ptr<TextRasterizer> CreateStbTextRasterizer();

} // namespace engine
