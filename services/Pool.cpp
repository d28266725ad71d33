#include "services/Pool.h"

#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/object/FieldVisitor.h"
#include "services/PoolManager.h"

namespace {

bool IsFree(const engine::GameObject& object, bool checkTypeActiveSelf) {
    return checkTypeActiveSelf ? !object.ActiveSelf() : !object.ActiveInHierarchy();
}

// The managed pools move first and activate second.
engine::GameObject* HandOut(engine::GameObject& object, bool activateObject, bool setPosition, const glm::vec3& position) {
    if (setPosition) object.GetTransform().SetPosition(position);
    object.SetActive(activateObject);
    return &object;
}

engine::GameObject* FirstFree(const std::vector<engine::Ref<engine::GameObject>>& list, bool checkTypeActiveSelf) {
    for (const auto& ref : list)
        if (engine::GameObject* o = ref.Get(); o && IsFree(*o, checkTypeActiveSelf)) return o;
    return nullptr;
}

} // namespace

engine::GameObject* Pool::GetPooledObject(bool activateObject) {
    return GetPooledObject(true, activateObject, false, glm::vec3(0.0f));
}

engine::GameObject* Pool::GetPooledObject(const glm::vec3& position, bool activateObject) {
    return GetPooledObject(true, activateObject, true, position);
}

engine::GameObject* Pool::GetHierarchyPooledObject(bool activateObject) {
    return GetPooledObject(false, activateObject, false, glm::vec3(0.0f));
}

engine::GameObject* Pool::GetHierarchyPooledObject(const glm::vec3& position, bool activateObject) {
    return GetPooledObject(false, activateObject, true, position);
}

engine::GameObject* Pool::GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                          const glm::vec3& position) {
    if (poolType == PoolType::Multiple)
        return GetPooledObjectMultiType(checkTypeActiveSelf, activateObject, setPosition, position);
    return GetPooledObjectSingleType(checkTypeActiveSelf, activateObject, setPosition, position);
}

engine::GameObject* Pool::GetPooledObjectSingleType(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                                    const glm::vec3& position) {
    if (engine::GameObject* free = FirstFree(pooledObjects, checkTypeActiveSelf))
        return HandOut(*free, activateObject, setPosition, position);
    if (!willGrow) return nullptr;
    engine::GameObject* grown = PoolManager::AddObjectToPoolSingleType(*this);
    return grown ? HandOut(*grown, activateObject, setPosition, position) : nullptr;
}

int Pool::ChooseTemplateIndex(const std::vector<int>& weights, int r, const std::string& poolName) {
    long long sum = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k];
        if (r <= sum) return static_cast<int>(k);
    }
    if (sum < r)
        engine::Log::Error("[Pool Manager] Random value(", r, ") is out of weights sum range at pool: \"", poolName, "\"");
    return 0;
}

engine::GameObject* Pool::GetPooledObjectMultiType(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                                   const glm::vec3& position) {
    int r = engine::Random::Range(0, 101);
    int k = ChooseTemplateIndex(weightsList, r, name);
    engine::Log::Message("Random index: ", k);
    if (k >= static_cast<int>(multiPooledObjects.size()) && k >= static_cast<int>(objectsToPoolList.size())) {
        engine::Log::Error("[Pool Manager] Pool \"", name, "\" has no template ", k, " (", objectsToPoolList.size(),
                           " templates)");
        return nullptr;
    }
    if (k < static_cast<int>(multiPooledObjects.size()))
        if (engine::GameObject* free = FirstFree(multiPooledObjects[static_cast<size_t>(k)], checkTypeActiveSelf))
            return HandOut(*free, activateObject, setPosition, position);
    if (!willGrow) return nullptr;
    engine::GameObject* grown = PoolManager::AddObjectToPoolMultiType(*this, k);
    return grown ? HandOut(*grown, activateObject, setPosition, position) : nullptr;
}

void Pool::ReturnToPoolEverything() {
    for (auto& ref : pooledObjects)
        if (engine::GameObject* o = ref.Get()) o->SetActive(false);
    if (poolType != PoolType::Multiple) return;
    for (auto& list : multiPooledObjects)
        for (auto& ref : list)
            if (engine::GameObject* o = ref.Get()) o->SetActive(false);
}

void Pool::Reflect(engine::FieldVisitor& v) {
    v("name", name);
    v("objectToPool", objectToPool);
    v("objectsToPoolList", objectsToPoolList);
    v("weightsList", weightsList);
    v("poolSize", poolSize);
    v("willGrow", willGrow);
    v("poolType", poolType);
    v("objectsContainer", objectsContainer);
}
