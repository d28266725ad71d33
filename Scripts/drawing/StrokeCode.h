#pragma once
// StrokeCode: a played stroke as a short text that fits in a link.
//
//   std::vector<glm::vec2> played = StrokeCode::Quantise(simplified);   // what the game plays
//   std::string code = StrokeCode::Encode({12, played, 840});           // "AQwB..." (URL-safe)
//   std::string why;
//   if (auto shared = StrokeCode::Decode(code, why)) replay(shared->points);
//   else show(why);                                                     // one line, never a crash
//
// A code holds the stroke at the point where it stops depending on the screen:
// after the drawing surface's simplification, in world units of the drawing plane
// (raised by the surface's offset, as the surface hands strokes on), on a grid of
// 1/2048 world unit. The game quantises every stroke it plays to that grid, so a
// decoded code is exactly what was played and a replay enters the pipeline there.
//
// Layout (then URL-safe base64 without padding): the format version (one byte),
// the stage, the number of points, the drawing time in milliseconds (unsigned
// varints), the first point and the first step (zigzag varints of grid units),
// then for every further point the change of step (second differences: a smooth
// stroke needs about a byte per coordinate), and last a CRC-32 of everything
// before it, little endian.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

struct PlayedStroke {
    int stage = 0;
    std::vector<glm::vec2> points; ///< on the grid, world units of the drawing plane
    int drawMillis = 0;            ///< how long the finger took to draw it
};

namespace StrokeCode {

constexpr int VERSION = 1;
/// Grid units per world unit.
constexpr int GRID = 2048;
/// The drawing plane's bounds a code may hold: |x| and |y| at most this, in world units.
constexpr float PLANE_HALF_EXTENT = 8.0f;
constexpr int MIN_STAGE = 1;
constexpr int MAX_STAGE = 1000000;
constexpr int MAX_POINTS = 4096;
constexpr int MAX_DRAW_MILLIS = 10 * 60 * 1000;
/// Longer texts are refused before they are read.
constexpr std::size_t MAX_CODE_CHARS = 32768;
/// What a link carries before the code.
constexpr std::string_view LINK_MARKER = "#play=";

/// The nearest grid point (each coordinate rounded half away from zero).
glm::vec2 Quantise(glm::vec2 point);
std::vector<glm::vec2> Quantise(const std::vector<glm::vec2>& points);

/// Writes any stroke as given (the writer checks nothing: tests make bad codes with
/// it); points are taken to the grid. `version` is for tests.
std::string Encode(const PlayedStroke& stroke, int version = VERSION);
/// Whether `stroke` can be shared; when not, `why` says why (too many points, outside the plane, ...).
bool IsEncodable(const PlayedStroke& stroke, std::string& why);

/// Reads a code, or a link holding one after "#play=". Nullopt with `why` set to
/// one line ("stroke code: ...") for anything malformed.
std::optional<PlayedStroke> Decode(std::string_view codeOrLink, std::string& why);

/// `page` (any "#..." part dropped) with "#play=<code>".
std::string Link(std::string_view page, std::string_view code);

} // namespace StrokeCode
