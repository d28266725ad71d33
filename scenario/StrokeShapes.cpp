#include "scenario/StrokeShapes.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>
#include "engine/math/FloatMath.h"

#include "engine/data/JsonErrors.h"

namespace scenario {

namespace {

constexpr float PI = 3.14159265358979f;

/// `count` samples along straight segments through `corners`.
std::vector<glm::vec2> Polyline(const std::vector<glm::vec2>& corners, int count) {
    std::vector<float> lengths;
    float total = 0;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        lengths.push_back(glm::length(corners[i + 1] - corners[i]));
        total += lengths.back();
    }
    std::vector<glm::vec2> out;
    for (int k = 0; k < count; ++k) {
        float d = total * static_cast<float>(k) / static_cast<float>(count - 1);
        size_t i = 0;
        while (i + 1 < lengths.size() && d > lengths[i]) d -= lengths[i++];
        float t = lengths[i] > 0 ? std::min(1.0f, d / lengths[i]) : 0.0f;
        out.push_back(corners[i] + (corners[i + 1] - corners[i]) * t);
    }
    return out;
}

std::vector<glm::vec2> Curve(int count, float (*x)(float), float (*y)(float)) {
    std::vector<glm::vec2> out;
    for (int k = 0; k < count; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(count - 1);
        out.push_back({x(t), y(t)});
    }
    return out;
}

} // namespace

const std::vector<std::string>& StrokeShapes::Names() {
    static const std::vector<std::string> names = {"line",   "vline", "short", "circle", "square",   "triangle",
                                                   "zigzag", "wave",  "L",     "U",      "diagonal", "dot"};
    return names;
}

std::optional<std::vector<glm::vec2>> StrokeShapes::Get(const std::string& name) {
    if (name == "line") return Polyline({{0.1f, 0.5f}, {0.9f, 0.5f}}, 40);
    if (name == "vline") return Polyline({{0.5f, 0.9f}, {0.5f, 0.1f}}, 40);
    if (name == "short") return Polyline({{0.35f, 0.5f}, {0.65f, 0.5f}}, 20);
    if (name == "diagonal") return Polyline({{0.2f, 0.15f}, {0.8f, 0.85f}}, 40);
    if (name == "square") return Polyline({{0.3f, 0.2f}, {0.7f, 0.2f}, {0.7f, 0.8f}, {0.3f, 0.8f}, {0.3f, 0.22f}}, 64);
    if (name == "triangle") return Polyline({{0.25f, 0.2f}, {0.75f, 0.2f}, {0.5f, 0.85f}, {0.26f, 0.22f}}, 60);
    if (name == "zigzag")
        return Polyline({{0.1f, 0.3f}, {0.26f, 0.7f}, {0.42f, 0.3f}, {0.58f, 0.7f}, {0.74f, 0.3f}, {0.9f, 0.7f}}, 60);
    if (name == "L") return Polyline({{0.3f, 0.85f}, {0.3f, 0.2f}, {0.75f, 0.2f}}, 50);
    if (name == "U") return Polyline({{0.25f, 0.85f}, {0.25f, 0.2f}, {0.75f, 0.2f}, {0.75f, 0.85f}}, 64);
    if (name == "circle")
        return Curve(
            64, [](float t) { return 0.5f + 0.3f * engine::math::Cos(2 * PI * t * 0.97f); },
            [](float t) { return 0.5f + 0.35f * engine::math::Sin(2 * PI * t * 0.97f); });
    if (name == "wave")
        return Curve(
            60, [](float t) { return 0.1f + 0.8f * t; }, [](float t) { return 0.5f + 0.25f * engine::math::Sin(4 * PI * t); });
    if (name == "dot") return std::vector<glm::vec2>{{0.5f, 0.5f}};
    return std::nullopt;
}

std::string StrokeShapes::ToJson(const std::vector<glm::vec2>& points) {
    std::string out = "[";
    char pair[64];
    for (size_t i = 0; i < points.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%s[%.9g, %.9g]", i ? ",\n " : "", points[i].x, points[i].y);
        out += pair;
    }
    return out + "]\n";
}

std::optional<std::vector<glm::vec2>> StrokeShapes::FromJson(const std::string& text, std::string& why) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return why = "not readable JSON: " + engine::JsonErrorSentence(e), std::nullopt;
    }
    if (!j.is_array() || j.empty()) return why = "the stroke file must be a non-empty JSON array of [x, y] pairs", std::nullopt;
    std::vector<glm::vec2> points;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& p = j[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return why = "stroke point " + std::to_string(i) + " is not an [x, y] pair of numbers", std::nullopt;
        // Read as double: converting a double beyond the float range to float is undefined.
        double x = p[0].get<double>(), y = p[1].get<double>();
        if (!(std::fabs(x) <= FLT_MAX) || !(std::fabs(y) <= FLT_MAX))
            return why = "stroke point " + std::to_string(i) + " is out of the range of a float", std::nullopt;
        points.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    // The bot presses at the first point: on the area's edge or beyond it the press
    // misses the area, no stroke begins and the attempt could only time out.
    const glm::vec2 first = points.front();
    if (!(first.x > 0.0f && first.x < 1.0f && first.y > 0.0f && first.y < 1.0f)) {
        char at[64];
        std::snprintf(at, sizeof at, "[%.9g, %.9g]", first.x, first.y);
        return why = std::string("the first point ") + at +
                     " is not inside the drawing area (0 < x < 1 and 0 < y < 1): the press would miss it",
               std::nullopt;
    }
    return points;
}

std::optional<std::vector<glm::vec2>> StrokeShapes::FromFile(const std::filesystem::path& file, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // status() does not open the file, so a FIFO cannot block here.
    fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return why = "no such file", std::nullopt;
    if (!fs::is_regular_file(status)) return why = "not a regular file", std::nullopt;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return why = "cannot read it: " + ec.message(), std::nullopt;
    if (size > MAX_FILE_BYTES) return why = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes", std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return why = "cannot open it", std::nullopt;
    // At most one byte more than the limit: a file that grows meanwhile is still refused.
    std::string text(static_cast<size_t>(MAX_FILE_BYTES) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_FILE_BYTES) return why = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes", std::nullopt;
    return FromJson(text, why);
}

} // namespace scenario
