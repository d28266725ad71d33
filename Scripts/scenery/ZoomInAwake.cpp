#include "Scripts/scenery/ZoomInAwake.h"

#include "engine/object/Transform.h"
#include "engine/object/FieldVisitor.h"
#include "engine/tween/Tween.h"

void ZoomInAwake::Awake() {
    engine::Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    engine::Ref<engine::Transform> target(&t);
    engine::tween::Tween::Vector3([target] { return target ? target->LocalScale() : glm::vec3(1.0f); },
                                  [target](const glm::vec3& s) {
                                      if (target) target->SetLocalScale(s);
                                  },
                                  glm::vec3(1.0f), duration)
        .SetTarget(&t);
}

void ZoomInAwake::OnDestroy() { engine::tween::Tween::KillTarget(&GetTransform()); }

void ZoomInAwake::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("duration", duration);
}
