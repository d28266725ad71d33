#include "services/GlobalData.h"

#include "engine/object/Scene.h"

void GlobalData::Awake() {
    engine::GameObject& object = GetGameObject();
    engine::Scene& scene = *object.GetScene();
    if (object.GetTransform().Parent() == nullptr) scene.DontDestroyOnLoad(object);
    if (cache.count(object.Name())) {
        // Destroying the object from inside its own activation is not safe in the engine
        // (the activation goes on to its children); deactivating it stops every further
        // hook at once, and the destruction follows at the end of the frame.
        object.SetActive(false);
        scene.Destroy(object);
        return;
    }
    cache.emplace(object.Name(), engine::Ref<engine::GameObject>(&object));
}
