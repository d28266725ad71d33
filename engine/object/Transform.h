#pragma once
// Transform: position, rotation and scale of a GameObject, and its place in the
// hierarchy. Every GameObject has exactly one (a RectTransform for UI objects).
//
// Rotations are quaternions; Euler angles are degrees, applied z, then x, then y.
// Children keep their order; the order is the hierarchy order used by searches.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    // Local (relative to the parent).
    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s);

    // World.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring rotation shear.
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 Forward() const; ///< +z
    glm::vec3 Up() const;      ///< +y
    glm::vec3 Right() const;   ///< +x

    // Hierarchy.
    Transform* Parent() const { return parent; }
    /// Re-parents (null = a root of the scene). With `worldPositionStays`, the world
    /// pose is kept and the local values change; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Finds a descendant by a '/'-separated path of child names ("Canvas/ResetButton").
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;
    Transform* Root();
    /// The path of names from the root, "GameView/Canvas/ResetButton".
    std::string Path() const;

    void Reflect(FieldVisitor& visitor) override;

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

    /// Counts transform changes; components that cache world data compare it.
    unsigned Version() const { return version; }

    /// True for a RectTransform (see AsRectTransform in RectTransform.h): a test
    /// without a cast, for layout walks that ask it of every element every frame.
    bool IsRectTransform() const { return isRectTransform; }

protected:
    friend class GameObject;
    friend class Scene;
    void MarkChanged();
    /// Forgets the cached world matrix of this transform and its descendants (their
    /// parent changed without a move).
    void InvalidateWorldCache();
    bool isRectTransform = false;

private:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    unsigned version = 0;
    // LocalToWorldMatrix as of `cachedVersion`: game code asks static pieces for their
    // position every frame. Computed exactly as without the cache, so results match.
    mutable glm::mat4 cachedWorld{1.0f};
    mutable unsigned cachedVersion = 0;
    mutable bool isCacheValid = false;
    // WorldToLocalMatrix of `cachedWorld`: the physics sets every body's world pose each
    // step through its parent's inverse, and most parents stand still.
    mutable glm::mat4 cachedInverse{1.0f};
    mutable bool isInverseCached = false;
};

} // namespace engine
