// The share code's decoder: any bytes as a code or a link. A code that reads holds
// a stage in range and 2 to MAX_POINTS finite points inside the plane, on the
// grid; written again it reads back the same. A refused one says why in one line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Scripts/drawing/StrokeCode.h"

namespace {
void Require(bool condition) {
    if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto stroke = StrokeCode::Decode(text, error);
    if (!stroke) {
        Require(error.rfind("stroke code: ", 0) == 0);
        Require(error.find('\n') == std::string::npos);
        return 0;
    }
    Require(stroke->stage >= StrokeCode::MIN_STAGE && stroke->stage <= StrokeCode::MAX_STAGE);
    Require(stroke->points.size() >= 2 && stroke->points.size() <= static_cast<std::size_t>(StrokeCode::MAX_POINTS));
    Require(stroke->drawMillis >= 0 && stroke->drawMillis <= StrokeCode::MAX_DRAW_MILLIS);
    for (const auto& p : stroke->points) {
        Require(std::isfinite(p.x) && std::isfinite(p.y));
        Require(std::abs(p.x) <= StrokeCode::PLANE_HALF_EXTENT && std::abs(p.y) <= StrokeCode::PLANE_HALF_EXTENT);
        Require(StrokeCode::Quantise(p) == p);
    }
    std::string again;
    Require(StrokeCode::IsEncodable(*stroke, again));
    auto back = StrokeCode::Decode(StrokeCode::Encode(*stroke), again);
    Require(back && back->points == stroke->points && back->stage == stroke->stage && back->drawMillis == stroke->drawMillis);
    return 0;
}
