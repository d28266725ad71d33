#include "services/PoolSimple.h"

#include "engine/object/FieldVisitor.h"

PoolSimple::PoolSimple(std::string name, std::shared_ptr<engine::Prefab> objectToPool, int poolSize, bool willGrow,
                       engine::Ref<engine::Transform> container)
    : PoolSimple(StoreOnly{}, std::move(name), std::move(objectToPool), poolSize, willGrow, std::move(container)) {
    InitializePool();
}

PoolSimple::PoolSimple(StoreOnly, std::string name, std::shared_ptr<engine::Prefab> objectToPool, int poolSize, bool willGrow,
                       engine::Ref<engine::Transform> container)
    : name(std::move(name)), objectToPool(std::move(objectToPool)), poolSize(poolSize), willGrow(willGrow),
      objectsContainer(std::move(container)) {}

void PoolSimple::InitializePool() {
    pooledObjects.clear();
    if (!objectToPool) return;
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject& object = objectToPool->Instantiate(nullptr);
        object.SetActive(false);
        pooledObjects.emplace_back(&object);
        if (engine::Transform* container = objectsContainer.Get()) object.GetTransform().SetParent(container, true);
        InitSceneObject(object);
    }
}

engine::GameObject* PoolSimple::AddObjectToPool() {
    if (!objectToPool) return nullptr;
    engine::GameObject& object = objectToPool->Instantiate(objectsContainer.Get());
    object.SetActive(false);
    pooledObjects.emplace_back(&object);
    InitSceneObject(object);
    return &object;
}

int PoolSimple::GetPooledObjectIndex(bool checkTypeActiveSelf) {
    for (size_t i = 0; i < pooledObjects.size(); ++i) {
        engine::GameObject* o = pooledObjects[i].Get();
        if (o && !(checkTypeActiveSelf ? o->ActiveSelf() : o->ActiveInHierarchy())) return static_cast<int>(i);
    }
    if (willGrow && AddObjectToPool()) return static_cast<int>(pooledObjects.size()) - 1;
    return -1;
}

engine::GameObject* PoolSimple::GetPooledObject(bool activateObject) {
    return GetPooledObject(true, activateObject, false, glm::vec3(0.0f));
}

engine::GameObject* PoolSimple::GetPooledObject(const glm::vec3& position, bool activateObject) {
    return GetPooledObject(true, activateObject, true, position);
}

engine::GameObject* PoolSimple::GetHierarchyPooledObject(bool activateObject) {
    return GetPooledObject(false, activateObject, false, glm::vec3(0.0f));
}

engine::GameObject* PoolSimple::GetHierarchyPooledObject(const glm::vec3& position, bool activateObject) {
    return GetPooledObject(false, activateObject, true, position);
}

engine::GameObject* PoolSimple::GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                                const glm::vec3& position) {
    int index = GetPooledObjectIndex(checkTypeActiveSelf);
    if (index < 0) return nullptr;
    engine::GameObject& object = *pooledObjects[static_cast<size_t>(index)];
    object.SetActive(activateObject);
    if (setPosition) object.GetTransform().SetPosition(position);
    return &object;
}

void PoolSimple::ReturnToPoolEverything() {
    for (auto& ref : pooledObjects)
        if (engine::GameObject* o = ref.Get()) o->SetActive(false);
}

void PoolSimple::Reflect(engine::FieldVisitor& v) {
    v("name", name);
    v("objectToPool", objectToPool);
    v("poolSize", poolSize);
    v("willGrow", willGrow);
    v("objectsContainer", objectsContainer);
}
