#pragma once
// ModelView: the drawn body. A tube bent along a spline through the stroke's
// points, carried by a rigid body whose collision shape is a chain of capsules
// along the spline: one CapsuleChainCollider on the collider container, whose
// pieces each join consecutive curves that stay within CHAIN_TOLERANCE of them.
// During a run it pushes itself forward every physics step, reports when it is
// stuck and reports every coin it touches.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/views/AbstractView.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {
class CapsuleChainCollider;
class CapsuleCollider;
class PhysicMaterial;
class Rigidbody;
namespace spline {
class Spline;
}
} // namespace engine

class ModelView : public Tessel::Core::AbstractView {
public:
    static inline const char* TEMPLATE_PATH = "Prefabs/Game/ModelView";
    /// How far (body units) the capsule chain may stray from the spline where
    /// consecutive capsules are merged into one. 0.02 is a fifth of the tube's radius
    /// and half the collision margin of the course's boxes, so the body touches where
    /// it is drawn; yet it halves the capsules of a dense stroke (a smoothed stroke
    /// has a node every 0.2) and leaves a handful for a straight-sided triangle. Which
    /// named shape wins which stage is sensitive to any change of the chain: 0.005
    /// already changes most of the cells that 0.02 does, while from 0.05 on some
    /// stages lose their last winning shape.
    static constexpr float CHAIN_TOLERANCE = 0.02f;

    /// Loads the template and instantiates it under `parent`; null (and an error) when missing.
    static ModelView* Create(engine::Transform* parent);

    void SetContext(std::function<void(engine::GameObject&)> onCollectCoin, std::function<void()> onModelFreezeZ);
    /// Shapes the spline (and the capsule chain) from stroke points; `invert` false
    /// turns them by 180 degrees about the depth axis.
    void ApplyPoints(const std::vector<glm::vec2>& points, bool invert);
    void StartGame() { isStartGame = true; }
    void EndGame() { isEndGame = true; }
    /// Stops the body's motion and rotation at once.
    void ResetForce();

    float ModelHeight() const { return modelHeight; }
    engine::spline::Spline* GetSpline() const { return spline.Get(); }
    /// The capsules of the body (null before the first shaping).
    engine::CapsuleChainCollider* GetChain() const { return chain.Get(); }
    engine::Rigidbody* GetRigidbody() const { return rigidbody.Get(); }

    void Reflect(engine::FieldVisitor& visitor) override;

    // Template settings.
    engine::Ref<engine::CapsuleCollider> colliderPrefab;
    std::shared_ptr<engine::PhysicMaterial> physicMaterial;
    engine::Ref<engine::Transform> colliderContainer;
    float modelScale = 2;
    float moveSpeed = 3;

    // Run state.
    bool isStartGame = false;
    bool isEndGame = false;
    float lastZ = 0;
    float timeCount = 0;
    bool checkFreezeZ = false;
    bool checkMoveZ = false;

protected:
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void CheckFreeze(float stepSeconds);
    void RebuildColliders();

    float modelHeight = 0;
    glm::vec2 centerPoint{0.0f};
    engine::Ref<engine::spline::Spline> spline;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::CapsuleChainCollider> chain; // on the collider container
    std::function<void(engine::GameObject&)> onCollectCoin;
    std::function<void()> onModelFreezeZ;
};
