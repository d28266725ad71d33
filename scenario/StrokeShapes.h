#pragma once
// Named stroke shapes for bots, tests and the level checker, in the drawing
// area's normalised coordinates: (0, 0) the lower-left corner, (1, 1) the upper-right.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace scenario {

class StrokeShapes {
public:
    /// Every named shape, in a fixed order.
    static const std::vector<std::string>& Names();
    /// The samples of a named shape (one per frame when drawn), or nullopt for an unknown name.
    static std::optional<std::vector<glm::vec2>> Get(const std::string& name);
    /// Reads a JSON array of [x, y] pairs (numbers within the float range) whose first
    /// point, where the press goes, lies inside the area (0 < x < 1, 0 < y < 1; later
    /// points may leave it). Nullopt and `why` set otherwise.
    static std::optional<std::vector<glm::vec2>> FromJson(const std::string& text, std::string& why);
    /// The points as FromJson reads them, each number written so that it reads back exactly.
    static std::string ToJson(const std::vector<glm::vec2>& points);

    /// The largest stroke file read: a real stroke of a few hundred points takes a few KB.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;
    /// Reads a stroke file: a regular file (not a device, a pipe or a folder, which
    /// could block or never end) of at most MAX_FILE_BYTES, holding what FromJson reads.
    static std::optional<std::vector<glm::vec2>> FromFile(const std::filesystem::path& file, std::string& why);
};

} // namespace scenario
