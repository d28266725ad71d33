#pragma once
// Named stroke shapes for bots, tests and the level checker, in the drawing
// area's normalised coordinates: (0, 0) the lower-left corner, (1, 1) the upper-right.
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
    /// Reads a JSON array of [x, y] pairs (finite numbers). Nullopt and `error` set otherwise.
    static std::optional<std::vector<glm::vec2>> FromJson(const std::string& text, std::string& error);
};

} // namespace scenario
