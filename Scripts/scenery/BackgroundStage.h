#pragma once
// BackgroundStage: one field of towers far below the course, on a jittered grid of
// `distance` world units. Made from its object template by BackgroundController.
#include <memory>

#include "engine/object/Behaviour.h"

namespace engine {
class Prefab;
}

class BackgroundStage : public engine::Behaviour {
public:
    /// The tower template; set in the stage's template.
    std::shared_ptr<engine::Prefab> tower1;
    /// Grid spacing in x and z, world units.
    int distance = 70;

    /// Fills the stage for a road of `roadLength`: roadLength / distance rows (truncated), plus one.
    void CreateBackgroundStage(float roadLength);

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    friend class BackgroundController;
    /// Rows 0..zLength (none when negative), columns -5..4, in that order.
    void CreateTowers(int zLength);
    void CreateOneTower(int x, int z);
};
