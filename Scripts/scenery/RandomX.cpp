#include "Scripts/scenery/RandomX.h"

#include "engine/object/Transform.h"
#include "engine/data/Random.h"
#include "engine/object/FieldVisitor.h"

void RandomX::Awake() {
    float x = engine::Random::Range(-maxX, maxX);
    glm::vec3 p = GetTransform().Position();
    GetTransform().SetPosition({x, p.y, p.z});
}

void RandomX::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("maxX", maxX);
}
