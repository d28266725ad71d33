#include "Scripts/body/ModelView.h"

#include <algorithm>
#include <sstream>

#include "Scripts/body/CapsuleChain.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/physics/CapsuleChainCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/spline/Spline.h"
#include "engine/math/FloatMath.h"
#include "engine/math/GlmMath.h"

namespace {

glm::vec3 Unit(const glm::vec3& v) {
    float length = glm::length(v);
    return length < 0.00001f ? glm::vec3(0.0f) : v / length;
}

std::string Format(const glm::vec2& p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

/// The rotation that turns +z onto `direction` (a unit vector).
glm::quat FromZ(const glm::vec3& direction) {
    glm::vec3 z(0, 0, 1);
    float d = glm::dot(z, direction);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    if (d < -0.999999f) return engine::math::AngleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    glm::vec3 axis = glm::normalize(glm::cross(z, direction));
    return engine::math::AngleAxis(engine::math::Acos(std::clamp(d, -1.0f, 1.0f)), axis);
}

} // namespace

ModelView* ModelView::Create(engine::Transform* parent) {
    return engine::InstantiateTemplate<ModelView>(TEMPLATE_PATH, parent, "ModelView");
}

void ModelView::SetContext(std::function<void(engine::GameObject&)> onCoin, std::function<void()> onFreeze) {
    onCollectCoin = std::move(onCoin);
    onModelFreezeZ = std::move(onFreeze);
    spline = engine::Ref<engine::spline::Spline>(GetComponentInChildren<engine::spline::Spline>(true));
    rigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    if (!spline) engine::Log::Error("ModelView: the body has no Spline");
    if (!rigidbody) engine::Log::Error("ModelView: the body has no Rigidbody");
}

void ModelView::ApplyPoints(const std::vector<glm::vec2>& points, bool invert) {
    using engine::spline::SplineNode;
    centerPoint = {0.0f, 0.0f};
    engine::Log::Message("centerPoint: ", Format(centerPoint));
    float s = invert ? 1.0f : -1.0f;
    const size_t n = points.size();
    std::vector<glm::vec3> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = {s * modelScale * points[i].x, s * modelScale * points[i].y, 0.0f};
    float maxY = n ? p[0].y : 0.0f, minY = n ? p[0].y : 0.0f;
    std::vector<SplineNode> nodes;
    nodes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 vin = i > 0 ? p[i] - p[i - 1] : glm::vec3(0.0f);
        glm::vec3 vout = i + 1 < n ? p[i + 1] - p[i] : glm::vec3(0.0f);
        glm::vec3 t = Unit(vin) + Unit(vout);
        float limit = std::min(glm::length(vin), glm::length(vout));
        float length = glm::length(t);
        if (length > limit) t = length > 0 ? t * (limit / length) : glm::vec3(0.0f);
        SplineNode node(p[i], p[i] + t / 3.0f);
        node.up = {0.0f, 0.0f, 1.0f};
        nodes.push_back(node);
        maxY = std::max(maxY, p[i].y);
        minY = std::min(minY, p[i].y);
    }
    modelHeight = maxY - minY;
    engine::Log::Message("modelHeight: ", modelHeight, " MaxY: ", maxY, " MinY: ", minY);
    // All nodes at once: each curve is made and measured once.
    if (spline) spline->SetNodes(std::move(nodes));
    RebuildColliders();
}

void ModelView::RebuildColliders() {
    if (!colliderContainer) {
        engine::GameObject& made = GetGameObject().GetScene()->CreateGameObject("ColliderContainer", &GetTransform());
        colliderContainer = engine::Ref<engine::Transform>(&made.GetTransform());
    }
    if (!colliderPrefab) engine::Log::Error("ModelView: the template sets no colliderPrefab");
    // The chain lives in the spline's space; the container sits at the body's origin.
    std::vector<engine::CapsulePiece> pieces;
    if (spline && colliderPrefab) {
        glm::mat4 toContainer = colliderContainer->WorldToLocalMatrix() * spline->GetTransform().LocalToWorldMatrix();
        auto links = CapsuleChain::Links(*spline, toContainer, CHAIN_TOLERANCE);
        pieces.reserve(links.size());
        for (const ChainLink& link : links) {
            glm::vec3 d = link.end - link.start;
            float length = glm::length(d);
            if (!(length > 0.0f)) continue; // two nodes at one place need no capsule
            // Each capsule reaches 0.05 past both ends of its piece, closing the joints.
            pieces.push_back({(link.start + link.end) * 0.5f, FromZ(d / length), length + 0.1f});
        }
    }
    // One collider for the whole chain, on the container: a stroke's hundreds of
    // capsules need no object each, and a new stroke replaces them in one call.
    engine::GameObject& container = colliderContainer->GetGameObject();
    if (!chain) {
        chain = engine::Ref<engine::CapsuleChainCollider>(container.GetComponent<engine::CapsuleChainCollider>());
        if (!chain) chain = engine::Ref<engine::CapsuleChainCollider>(container.AddComponent<engine::CapsuleChainCollider>());
        if (const engine::CapsuleCollider* prefab = colliderPrefab.Get()) {
            container.SetLayer(prefab->GetGameObject().Layer());
            container.SetTag(prefab->GetGameObject().Tag());
            chain->SetIsTrigger(prefab->IsTrigger());
        }
        chain->SetRadius(0.1f);
        chain->SetMaterial(physicMaterial);
    }
    chain->SetPieces(std::move(pieces));
}

void ModelView::ResetForce() {
    if (!rigidbody) return;
    rigidbody->SetVelocity(glm::vec3(0.0f));
    rigidbody->SetAngularVelocity(glm::vec3(0.0f));
}

void ModelView::FixedUpdate() {
    if (!isStartGame || isEndGame) return;
    float step = engine::Time::FixedDeltaTime();
    if (rigidbody) rigidbody->MovePosition(GetTransform().Position() + glm::vec3(0.0f, 0.0f, 1.0f) * moveSpeed * step);
    CheckFreeze(step);
}

void ModelView::CheckFreeze(float step) {
    float z = GetTransform().Position().z;
    if (!checkFreezeZ && !checkMoveZ) {
        lastZ = z;
        timeCount = 0;
        checkFreezeZ = true;
    } else if (checkFreezeZ) {
        timeCount += step;
        if (timeCount > 1) {
            timeCount = 0;
            checkFreezeZ = false;
            checkMoveZ = true;
        }
    } else if (checkMoveZ) {
        if (z - lastZ >= 0.05f) {
            checkFreezeZ = false;
            checkMoveZ = false;
        } else {
            timeCount += step;
            if (timeCount > 3) {
                checkFreezeZ = false;
                checkMoveZ = false;
                if (onModelFreezeZ) onModelFreezeZ();
            }
        }
    }
}

void ModelView::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Message("[ModelView] OnTriggerEnter ", other.GetGameObject().Name());
    if (!other.CompareTag("Coin")) return;
    other.SetEnabled(false);
    if (onCollectCoin) onCollectCoin(other.GetGameObject());
}

void ModelView::Reflect(engine::FieldVisitor& v) {
    AbstractView::Reflect(v);
    v("colliderPrefab", colliderPrefab);
    v("physicMaterial", physicMaterial);
    v("colliderContainer", colliderContainer);
    v("modelScale", modelScale);
    v("moveSpeed", moveSpeed);
}
