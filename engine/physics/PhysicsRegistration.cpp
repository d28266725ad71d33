#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleChainCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace engine {

void RegisterPhysicsComponents() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Rigidbody>("Rigidbody").Method("WakeUp", &Rigidbody::WakeUp).Method("Sleep", &Rigidbody::Sleep);
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CapsuleChainCollider>("CapsuleChainCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<MeshCollider>("MeshCollider");
    Resources::RegisterLoader<PhysicMaterial>(&PhysicMaterial::LoadFromResources);
}

} // namespace engine
