#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/FieldVisitor.h"
#include "engine/math/FloatMath.h"
#include "engine/math/GlmMath.h"

namespace engine {

void Transform::MarkChanged() {
    ++version;
    for (Transform* c : children) c->MarkChanged();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    MarkChanged();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation = glm::normalize(q);
    MarkChanged();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    MarkChanged();
}

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = math::AngleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = math::AngleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = math::AngleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = math::Asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = math::Atan2(m[2][0], m[2][2]);
        z = math::Atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = math::Atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        if (w >= 359.9999f) w = 0;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Any change to this transform or an ancestor moves `version` on (MarkChanged).
    if (isCacheValid && cachedVersion == version) return cachedWorld;
    glm::mat4 m = LocalMatrix();
    for (const Transform* p = parent; p; p = p->parent) m = p->LocalMatrix() * m;
    cachedWorld = m;
    cachedVersion = version;
    isCacheValid = true;
    isInverseCached = false;
    return m;
}

void Transform::InvalidateWorldCache() {
    isCacheValid = false;
    for (Transform* c : children) c->InvalidateWorldCache();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Refreshing the world matrix forgets an inverse made from an older one.
    glm::mat4 world = LocalToWorldMatrix();
    if (!isInverseCached) {
        cachedInverse = glm::inverse(world);
        isInverseCached = true;
    }
    return cachedInverse;
}

glm::vec3 Transform::Position() const {
    if (!parent) return localPosition;
    return glm::vec3(parent->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent)
        localPosition = p;
    else
        localPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f));
    MarkChanged();
}

glm::quat Transform::Rotation() const {
    glm::quat q = localRotation;
    for (const Transform* p = parent; p; p = p->parent) q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * q) : glm::normalize(q);
    MarkChanged();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // What SetPosition then SetRotation would give (neither depends on the other's
    // value), with one walk over the subtree instead of two: the physics writes every
    // body's pose each step.
    if (!parent) {
        localPosition = p;
        localRotation = glm::normalize(q);
    } else {
        localPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f));
        localRotation = glm::normalize(glm::inverse(parent->Rotation()) * q);
    }
    MarkChanged();
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale;
    for (const Transform* p = parent; p; p = p->parent) s *= p->localScale;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return; // would make a cycle
    GameObject& self = GetGameObject();
    Scene* scene = self.GetScene();
    if (newParent && newParent->GetGameObject().GetScene() != scene) return; // cannot cross scenes
    if (!newParent && !scene) return;                                        // a detached object must keep an owner
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    bool wasActive = self.ActiveInHierarchy();
    std::unique_ptr<GameObject> owned = self.ReleaseFromOwner();
    if (newParent)
        newParent->GetGameObject().AttachChild(std::move(owned));
    else
        scene->TakeRoot(std::move(owned));
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    MarkChanged();
    if (scene) scene->OnHierarchyActivityMaybeChanged(self, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent) {
        Scene* scene = GetGameObject().GetScene();
        return scene ? scene->RootIndex(GetGameObject()) : 0;
    }
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) {
        if (Scene* scene = GetGameObject().GetScene()) scene->SetRootIndex(GetGameObject(), index);
        return;
    }
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : current->children)
                if (c->GetGameObject().Name() == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            current = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent)
        if (p == &other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

std::string Transform::Path() const {
    std::string path = GetGameObject().Name();
    for (const Transform* p = parent; p; p = p->parent) path = p->GetGameObject().Name() + "/" + path;
    return path;
}

void Transform::Reflect(FieldVisitor& v) {
    if (v.IsReading()) InvalidateWorldCache(); // fields are written without MarkChanged
    v("position", localPosition);
    if (v.IsReading()) {
        // Templates give Euler degrees; clones of live objects carry the exact quaternion.
        glm::vec3 euler{0.0f};
        if (v("rotation", euler)) localRotation = EulerToQuat(euler);
        glm::quat q = localRotation;
        if (v("quaternion", q)) localRotation = glm::normalize(q);
    } else {
        v("quaternion", localRotation);
    }
    v("scale", localScale);
    MarkChanged();
}

} // namespace engine
