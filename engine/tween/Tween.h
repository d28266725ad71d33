#pragma once
// The tween package: animate a value from where it is to an end value over a
// duration of game time, on TweenRunner::Main().
//
//   #include "engine/tween/Tween.h"
//   using engine::tween::Tween;
//
//   Tween::Value([&] { return alpha; }, [&](float a) { SetAlpha(a); }, 0.0f, 0.75f)
//       .SetId("fadeOut")
//       .OnComplete([] { ... });
//   Tween::Vector3(getScale, setScale, glm::vec3(1.0f), 0.3f).SetTarget(&transform);
//   ...
//   Tween::KillTarget(&line);   // stops those tweens where they are, no OnComplete
//   Tween::Kill("fadeOut");
//
// The start value is read from the getter when the tween starts (after its
// delay), not when it is created. The default easing is DEFAULT_EASE, a smooth
// ease-in-out. Frame timing and step rules: engine/tween/TweenRunner.h.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"

#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace engine::tween {

/// Shorthands for TweenRunner::Main().
struct Tween {
    static TweenHandle Value(std::function<float()> getter, std::function<void(float)> setter, float to, float durationSeconds);
    static TweenHandle Vector3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                               const glm::vec3& to, float durationSeconds);
    /// Returns how many tweens were killed.
    static int Kill(const std::string& id);
    static int KillTarget(const void* target);
    static bool IsTweening(const std::string& id);
};

} // namespace engine::tween
