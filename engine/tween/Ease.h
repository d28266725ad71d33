#pragma once
// Easing functions for tweens: each maps the linear progress p in [0, 1] of a
// tween to the eased progress, with 0 -> 0 and 1 -> 1. OutBack and OutElastic
// overshoot (values above 1 before settling).
//
//   float eased = engine::tween::ApplyEase(engine::tween::Ease::OutQuad, 0.5f); // 0.75
namespace engine::tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutBack,
    OutElastic,
    OutBounce,
};

/// The easing of a tween that was not given one.
inline constexpr Ease DEFAULT_EASE = Ease::InOutQuad;

/// Eased progress for `progress` (clamped to [0, 1] first).
float ApplyEase(Ease ease, float progress);

} // namespace engine::tween
