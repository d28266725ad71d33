#pragma once
// Small geometry values: a ray and a plane, for picking and UI hit tests.
//
//   Ray ray = camera.ScreenPointToRay({x, y, 0});
//   Plane ground({0, 1, 0}, glm::vec3(0));
//   float enter;
//   if (ground.Raycast(ray, enter)) Place(ray.GetPoint(enter));
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; ///< unit length when made by the engine

    Ray() = default;
    /// `direction` is normalised (a zero direction stays zero).
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : d) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The points p with dot(normal, p) + distance == 0.
struct Plane {
    glm::vec3 normal{0.0f, 0.0f, 1.0f}; ///< unit length
    float distance = 0.0f;

    Plane() = default;
    /// Through `point`, facing `inNormal` (normalised here).
    Plane(const glm::vec3& inNormal, const glm::vec3& point)
        : normal(glm::normalize(inNormal)), distance(-glm::dot(glm::normalize(inNormal), point)) {}

    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }

    /// Where `ray` meets the plane: `enter` is the distance along the ray. False when
    /// the plane lies behind the origin (`enter` is then negative) or the ray runs
    /// parallel to it (`enter` is then 0).
    bool Raycast(const Ray& ray, float& enter) const {
        float along = glm::dot(ray.direction, normal);
        float from = -GetDistanceToPoint(ray.origin);
        if (std::abs(along) < 1e-12f) {
            enter = 0.0f;
            return false;
        }
        enter = from / along;
        return enter >= 0.0f;
    }
};

} // namespace engine
