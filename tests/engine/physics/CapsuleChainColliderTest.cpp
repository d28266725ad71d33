// One collider standing for many capsules: it must move and collide exactly as the
// same capsules on objects of their own, and refuse what it cannot be.
#include <cmath>

#include "engine/data/Log.h"
#include "engine/physics/CapsuleChainCollider.h"
#include "PhysicsScene.h"
#include "engine/physics/Physics.h"

namespace physicstest {
namespace {

using CapsuleChainColliderTest = PhysicsTest;

/// An L of three capsules along local z, turned about z and laid along x.
std::vector<CapsulePiece> LPieces() {
    glm::quat alongX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    return {{{0.0f, 0.0f, 0.0f}, AboutZ(0) * alongX, 1.1f},
            {{0.5f, 0.5f, 0.0f}, AboutZ(90) * alongX, 1.1f},
            {{1.0f, 1.0f, 0.0f}, AboutZ(0) * alongX, 1.1f}};
}

class CapsuleChainDropTest : public PhysicsTest {
protected:
    /// Drops the L onto a tilted deck in a fresh simulation, as one chain or as
    /// capsules on objects of their own; the body after 120 steps of landing,
    /// tumbling and sliding.
    Rigidbody& Drop(bool isChain) {
        physics->RequestRebuild();
        Rigidbody& body = Body(GetScene(), "L", {0, 1, 0});
        if (isChain) {
            chain = body.GetGameObject().AddComponent<CapsuleChainCollider>();
            chain->SetRadius(0.1f);
            chain->SetPieces(LPieces());
        } else {
            for (const CapsulePiece& piece : LPieces()) {
                GameObject& o = GetScene().CreateGameObject("Piece", &body.GetTransform());
                o.GetTransform().SetLocalPosition(piece.center);
                o.GetTransform().SetLocalRotation(piece.rotation);
                auto* capsule = o.AddComponent<CapsuleCollider>();
                capsule->SetDirection(2);
                capsule->SetRadius(0.1f);
                capsule->SetHeight(piece.height);
            }
        }
        Steps(120);
        return body;
    }
    CapsuleChainCollider* chain = nullptr;
};

TEST_F(CapsuleChainDropTest, MovesAsTheSameCapsulesOnObjectsOfTheirOwn) {
    StaticBox(GetScene(), "Deck", {0, -1, 0}, {20, 0.5f, 4}, AboutZ(12));
    Rigidbody& separate = Drop(false);
    glm::vec3 expected = separate.GetTransform().Position();
    glm::quat expectedRotation = separate.GetTransform().Rotation();
    DestroyImmediate(separate.GetGameObject());
    Rigidbody& chained = Drop(true);
    glm::vec3 a = chained.GetTransform().Position();
    EXPECT_LT(a.y, 0.0f) << "it fell onto the deck";
    // Bit for bit: the same shapes, poses, masses and child order in a fresh simulation.
    EXPECT_EQ(a, expected);
    EXPECT_EQ(chained.GetTransform().Rotation(), expectedRotation);

    // New pieces replace the old at the next step: one short piece now.
    chain->SetPieces({{{0, 0, 0}, glm::quat(1, 0, 0, 0), 0.4f}});
    Steps(1);
    RaycastHit hit;
    glm::vec3 far = chained.GetTransform().TransformPoint({1.0f, 1.0f, 0.0f});
    EXPECT_FALSE(Physics::Raycast(*chain, far + glm::vec3(0, 2, 0), {0, -1, 0}, 4, hit)) << "the old third piece is gone";
    glm::vec3 near = chained.GetTransform().Position();
    EXPECT_TRUE(Physics::Raycast(*chain, near + glm::vec3(0, 2, 0), {0, -1, 0}, 4, hit)) << "the new piece is there";
}

TEST_F(CapsuleChainColliderTest, RefusesWhatItCannotBe) {
    ScopedLogCapture capture;
    GameObject& o = GetScene().CreateGameObject("Loose");
    auto* chain = o.AddComponent<CapsuleChainCollider>();
    chain->SetRadius(0.1f);
    chain->SetPieces(LPieces());
    Steps(1);
    EXPECT_TRUE(capture.Contains("only a shape as part of a rigid body")) << "a static chain";

    chain->SetPieces({{{0, NAN, 0}, glm::quat(1, 0, 0, 0), 1.0f}});
    EXPECT_EQ(chain->Pieces().size(), 3u) << "a piece that is not finite leaves the pieces as they were";
    EXPECT_TRUE(capture.Contains("piece 0 is not finite"));
}

} // namespace
} // namespace physicstest
