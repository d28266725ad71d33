#include "engine/tween/Ease.h"

#include <cmath>
#include "engine/math/FloatMath.h"

namespace engine::tween {

namespace {

constexpr float PI = 3.14159265358979f;

float OutBounce(float p) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) {
        p -= 1.5f / d;
        return n * p * p + 0.75f;
    }
    if (p < 2.5f / d) {
        p -= 2.25f / d;
        return n * p * p + 0.9375f;
    }
    p -= 2.625f / d;
    return n * p * p + 0.984375f;
}

} // namespace

float ApplyEase(Ease ease, float p) {
    if (!(p > 0)) return 0; // also NaN
    if (p >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return p;
    case Ease::InQuad: return p * p;
    case Ease::OutQuad: return 1 - (1 - p) * (1 - p);
    case Ease::InOutQuad: {
        if (p < 0.5f) return 2 * p * p;
        const float q = -2 * p + 2;
        return 1 - q * q / 2;
    }
    case Ease::InCubic: return p * p * p;
    case Ease::OutCubic: {
        const float q = 1 - p;
        return 1 - q * q * q;
    }
    case Ease::InOutCubic: {
        if (p < 0.5f) return 4 * p * p * p;
        const float q = -2 * p + 2;
        return 1 - q * q * q / 2;
    }
    case Ease::InOutSine: return -(math::Cos(PI * p) - 1) / 2;
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f;
        constexpr float c3 = c1 + 1;
        const float q = p - 1;
        return 1 + c3 * q * q * q + c1 * q * q;
    }
    case Ease::OutElastic: {
        constexpr float c4 = 2 * PI / 3;
        return std::pow(2.0f, -10 * p) * math::Sin((10 * p - 0.75f) * c4) + 1;
    }
    case Ease::OutBounce: return OutBounce(p);
    }
    return p;
}

} // namespace engine::tween
