#include "Scripts/drawing/StrokeCode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace StrokeCode {

namespace {

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t CHECK_BYTES = 4;
/// The largest grid coordinate inside the plane.
constexpr std::int64_t MAX_GRID = static_cast<std::int64_t>(PLANE_HALF_EXTENT) * GRID;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::int64_t ToGrid(float v) {
    if (!std::isfinite(v)) return 0;
    double scaled = static_cast<double>(v) * GRID;
    if (scaled > 1e15) scaled = 1e15;
    if (scaled < -1e15) scaled = -1e15;
    return static_cast<std::int64_t>(std::llround(scaled));
}

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

void PutSigned(std::vector<std::uint8_t>& out, std::int64_t value) {
    PutVarint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

/// Reads the bytes before the check value; `isShort` when they end too early.
struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t end;
    std::size_t at = 1; // after the version
    bool isShort = false;

    std::uint64_t Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= end) {
                isShort = true;
                return 0;
            }
            std::uint8_t b = bytes[at++];
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
        isShort = true; // more than ten bytes: no number of ours
        return 0;
    }
    std::int64_t Signed() {
        std::uint64_t v = Varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
};

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int k = 3; k >= 0; --k) text += BASE64[(v >> (6 * k)) & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t v = bytes[i] << 16;
        text += BASE64[(v >> 18) & 63];
        text += BASE64[(v >> 12) & 63];
    } else if (rest == 2) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        text += BASE64[(v >> 18) & 63];
        text += BASE64[(v >> 12) & 63];
        text += BASE64[(v >> 6) & 63];
    }
    return text;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

std::string Printable(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", u);
    return text;
}

bool FromBase64(std::string_view text, std::vector<std::uint8_t>& bytes, std::string& why) {
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int v = Sextet(text[i]);
        if (v < 0) {
            why = "stroke code: " + Printable(text[i]) + " at position " + std::to_string(i + 1) +
                  " is not URL-safe base64 (A-Z, a-z, 0-9, '-', '_')";
            return false;
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
        acc &= (1u << bits) - 1;
    }
    if (text.size() % 4 == 1) {
        why = "stroke code: truncated (" + std::to_string(text.size()) + " characters cannot end a code)";
        return false;
    }
    return true;
}

std::string Coordinate(std::int64_t grid) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(grid) / GRID);
    return text;
}

} // namespace

glm::vec2 Quantise(glm::vec2 p) { return {static_cast<float>(ToGrid(p.x)) / GRID, static_cast<float>(ToGrid(p.y)) / GRID}; }

std::vector<glm::vec2> Quantise(const std::vector<glm::vec2>& points) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (const glm::vec2& p : points) out.push_back(Quantise(p));
    return out;
}

std::string Encode(const PlayedStroke& stroke, int version) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(16 + 2 * stroke.points.size());
    bytes.push_back(static_cast<std::uint8_t>(version));
    PutVarint(bytes, static_cast<std::uint64_t>(static_cast<std::uint32_t>(stroke.stage)));
    PutVarint(bytes, stroke.points.size());
    PutVarint(bytes, static_cast<std::uint64_t>(static_cast<std::uint32_t>(stroke.drawMillis)));
    std::int64_t px = 0, py = 0, sx = 0, sy = 0;
    for (std::size_t i = 0; i < stroke.points.size(); ++i) {
        std::int64_t x = ToGrid(stroke.points[i].x), y = ToGrid(stroke.points[i].y);
        std::int64_t stepX = x - px, stepY = y - py;
        if (i < 2) {
            PutSigned(bytes, stepX);
            PutSigned(bytes, stepY);
        } else {
            PutSigned(bytes, stepX - sx);
            PutSigned(bytes, stepY - sy);
        }
        if (i > 0) sx = stepX, sy = stepY;
        px = x, py = y;
    }
    std::uint32_t crc = Crc32(bytes.data(), bytes.size());
    for (std::size_t k = 0; k < CHECK_BYTES; ++k) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    return Base64(bytes);
}

bool IsEncodable(const PlayedStroke& stroke, std::string& why) {
    if (stroke.stage < MIN_STAGE || stroke.stage > MAX_STAGE) return why = "the stage is out of range", false;
    if (stroke.points.size() < 2) return why = "a stroke of fewer than two points made no body", false;
    if (stroke.points.size() > static_cast<std::size_t>(MAX_POINTS)) {
        why = "the stroke has " + std::to_string(stroke.points.size()) + " points, more than the " + std::to_string(MAX_POINTS) +
              " a code holds";
        return false;
    }
    for (const glm::vec2& p : stroke.points)
        if (std::abs(ToGrid(p.x)) > MAX_GRID || std::abs(ToGrid(p.y)) > MAX_GRID)
            return why = "the stroke leaves the drawing plane", false;
    return true;
}

std::optional<PlayedStroke> Decode(std::string_view text, std::string& why) {
    if (auto marker = text.find(LINK_MARKER); marker != std::string_view::npos) text = text.substr(marker + LINK_MARKER.size());
    if (text.empty()) {
        why = "stroke code: empty";
        return std::nullopt;
    }
    if (text.size() > MAX_CODE_CHARS) {
        why = "stroke code: " + std::to_string(text.size()) + " characters, more than the " + std::to_string(MAX_CODE_CHARS) +
              " a code may have";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (!FromBase64(text, bytes, why)) return std::nullopt;
    if (bytes.size() < 1 + 3 + CHECK_BYTES) {
        why = "stroke code: truncated (" + std::to_string(text.size()) + " characters)";
        return std::nullopt;
    }

    // The structure first (a cut-off code says so), then the check value, then the values.
    std::size_t payload = bytes.size() - CHECK_BYTES;
    Reader in{bytes, payload};
    std::uint64_t stage = in.Varint(), count = in.Varint(), millis = in.Varint();
    std::vector<std::int64_t> grid;
    if (!in.isShort && count <= static_cast<std::uint64_t>(MAX_POINTS)) {
        grid.reserve(2 * count);
        std::int64_t px = 0, py = 0, sx = 0, sy = 0;
        for (std::uint64_t i = 0; i < count && !in.isShort; ++i) {
            std::int64_t dx = in.Signed(), dy = in.Signed();
            // Out-of-plane values are refused below; clamping here keeps the sums finite.
            auto clamp = [](std::int64_t v) { return std::max<std::int64_t>(-(1 << 30), std::min<std::int64_t>(v, 1 << 30)); };
            std::int64_t stepX = i < 2 ? clamp(dx) : clamp(sx + clamp(dx));
            std::int64_t stepY = i < 2 ? clamp(dy) : clamp(sy + clamp(dy));
            std::int64_t x = clamp(px + stepX), y = clamp(py + stepY);
            if (i > 0) sx = stepX, sy = stepY;
            px = x, py = y;
            grid.push_back(x);
            grid.push_back(y);
        }
    }
    std::uint32_t stored = 0;
    for (std::size_t k = 0; k < CHECK_BYTES; ++k) stored |= static_cast<std::uint32_t>(bytes[payload + k]) << (8 * k);
    bool isCheckGood = stored == Crc32(bytes.data(), payload);
    if (!isCheckGood) {
        why = in.isShort ? "stroke code: truncated (it ends before its last point)"
                         : "stroke code: bad check value (the code was damaged or mistyped)";
        return std::nullopt;
    }
    if (bytes[0] != VERSION) {
        why = "stroke code: format version " + std::to_string(bytes[0]) + ", this game reads version " + std::to_string(VERSION);
        return std::nullopt;
    }
    if (stage < static_cast<std::uint64_t>(MIN_STAGE) || stage > static_cast<std::uint64_t>(MAX_STAGE)) {
        why = "stroke code: stage " + std::to_string(stage) + " is out of range (" + std::to_string(MIN_STAGE) + " to " +
              std::to_string(MAX_STAGE) + ")";
        return std::nullopt;
    }
    if (count < 2 || count > static_cast<std::uint64_t>(MAX_POINTS)) {
        why = "stroke code: " + std::to_string(count) + " points; a code holds 2 to " + std::to_string(MAX_POINTS);
        return std::nullopt;
    }
    if (in.isShort) {
        why = "stroke code: truncated (it ends before its last point)";
        return std::nullopt;
    }
    if (in.at != payload) {
        why = "stroke code: " + std::to_string(payload - in.at) + " bytes after the last point";
        return std::nullopt;
    }
    if (millis > static_cast<std::uint64_t>(MAX_DRAW_MILLIS)) {
        why = "stroke code: a drawing time of " + std::to_string(millis) + " ms, more than the " +
              std::to_string(MAX_DRAW_MILLIS) + " a code may give";
        return std::nullopt;
    }
    PlayedStroke stroke;
    stroke.stage = static_cast<int>(stage);
    stroke.drawMillis = static_cast<int>(millis);
    stroke.points.reserve(count);
    for (std::size_t i = 0; i < grid.size(); i += 2) {
        if (std::abs(grid[i]) > MAX_GRID || std::abs(grid[i + 1]) > MAX_GRID) {
            why = "stroke code: point " + std::to_string(i / 2 + 1) + " (" + Coordinate(grid[i]) + ", " +
                  Coordinate(grid[i + 1]) + ") lies outside the drawing plane (|x| and |y| at most " + Coordinate(MAX_GRID) + ")";
            return std::nullopt;
        }
        stroke.points.emplace_back(static_cast<float>(grid[i]) / GRID, static_cast<float>(grid[i + 1]) / GRID);
    }
    return stroke;
}

std::string Link(std::string_view page, std::string_view code) {
    if (auto hash = page.find('#'); hash != std::string_view::npos) page = page.substr(0, hash);
    std::string link(page);
    link += LINK_MARKER;
    link += code;
    return link;
}

} // namespace StrokeCode
