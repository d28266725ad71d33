#pragma once
// The stroke kept for each hand-made stage that wins it (tests/data/reference-strokes),
// for tests that need a winning attempt whatever the stage's current layout.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "scenario/StrokeShapes.h"

inline std::filesystem::path ReferenceStrokeFile(int stage) {
    return std::filesystem::path(TUMBLE_TESTS_DIR) / "data" / "reference-strokes" /
           ("stage" + std::to_string(stage) + ".json");
}

/// The stage's reference stroke; nullopt with `error` set when its file is missing or bad.
inline std::optional<std::vector<glm::vec2>> ReferenceStroke(int stage, std::string& error) {
    return scenario::StrokeShapes::FromFile(ReferenceStrokeFile(stage), error);
}
