#pragma once
// The strokes kept for each hand-made stage (tests/data/reference-strokes): one that wins
// it, and one that wins it with every coin (stageN-stars.json),
// for tests that need a winning attempt whatever the stage's current layout.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "scenario/StrokeShapes.h"

/// `suffix` "": the stroke that wins the stage; "-stars": one that wins it with every coin.
inline std::filesystem::path ReferenceStrokeFile(int stage, const std::string& suffix = "") {
    return std::filesystem::path(TUMBLE_TESTS_DIR) / "data" / "reference-strokes" /
           ("stage" + std::to_string(stage) + suffix + ".json");
}

/// The stage's reference stroke; nullopt with `why` set when its file is missing or bad.
inline std::optional<std::vector<glm::vec2>> ReferenceStroke(int stage, std::string& why) {
    return scenario::StrokeShapes::FromFile(ReferenceStrokeFile(stage), why);
}

/// The stage's three-star stroke: it wins with every coin the stage counts.
inline std::optional<std::vector<glm::vec2>> ThreeStarStroke(int stage, std::string& why) {
    return scenario::StrokeShapes::FromFile(ReferenceStrokeFile(stage, "-stars"), why);
}
