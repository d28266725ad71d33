#include "services/PoolManager.h"

#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace {
void LogMissingTemplate(const Pool& pool) {
    engine::Log::Error("[PoolManager] There is no template attached to the pool \"", pool.name, "\"");
}
} // namespace

void PoolManager::Awake() {
    instance = engine::Ref<PoolManager>(this);
    Init();
}

engine::Transform* PoolManager::ObjectsContainerTransform() {
    PoolManager* shared = instance.Get();
    if (!shared || !shared->objectsContainer) return nullptr;
    return &shared->objectsContainer->GetTransform();
}

void PoolManager::InitSingletone() {
    engine::Scene* scene = engine::Scene::CurrentOrNull();
    PoolManager* found = scene ? scene->FindObjectOfType<PoolManager>() : nullptr;
    if (!found) return;
    instance = engine::Ref<PoolManager>(found);
    found->Init();
}

void PoolManager::Init() {
    if (!instance) return;
    if (!objectsContainer)
        objectsContainer = engine::Ref<engine::GameObject>(&engine::Scene::Current().CreateGameObject("[PooledObjects]"));
    poolsDictionary.clear();
    for (Pool& pool : pools) {
        if (!poolsDictionary.emplace(pool.name, &pool).second)
            engine::Log::Error("[PoolManager] Two pools are named \"", pool.name, "\"; the first one is used");
    }
    for (Pool& pool : pools) InitializePool(pool);
}

void PoolManager::InitializePool(Pool& pool) {
    if (pool.poolType == PoolType::Multiple)
        InitializeMultiObjPool(pool);
    else
        InitializeSingleObjPool(pool);
}

engine::Transform* PoolManager::ContainerFor(const Pool& pool) const {
    if (engine::Transform* own = pool.objectsContainer.Get()) return own;
    return objectsContainer ? &objectsContainer->GetTransform() : nullptr;
}

void PoolManager::FillPool(Pool& pool, const engine::Prefab& prefab, std::vector<engine::Ref<engine::GameObject>>& list) {
    for (int i = 0; i < pool.poolSize; ++i) {
        engine::GameObject& object = prefab.Instantiate(nullptr);
        object.SetName(object.Name() + " " + std::to_string(createdObjectsAmount));
        ++createdObjectsAmount;
        object.SetActive(false);
        list.emplace_back(&object);
        object.GetTransform().SetParent(ContainerFor(pool), true);
    }
}

void PoolManager::InitializeSingleObjPool(Pool& pool) {
    pool.pooledObjects.clear();
    if (!pool.objectToPool) {
        LogMissingTemplate(pool);
        return;
    }
    FillPool(pool, *pool.objectToPool, pool.pooledObjects);
}

void PoolManager::InitializeMultiObjPool(Pool& pool) {
    pool.multiPooledObjects.clear();
    for (const auto& prefab : pool.objectsToPoolList) {
        std::vector<engine::Ref<engine::GameObject>> list;
        if (prefab)
            FillPool(pool, *prefab, list);
        else
            LogMissingTemplate(pool);
        pool.multiPooledObjects.push_back(std::move(list)); // list k always belongs to template k
    }
}

engine::GameObject* PoolManager::AddObject(Pool& pool, const std::shared_ptr<engine::Prefab>& prefab,
                                           std::vector<engine::Ref<engine::GameObject>>& list) {
    PoolManager* shared = instance.Get();
    if (!prefab || !shared) return nullptr;
    engine::GameObject& object = prefab->Instantiate(shared->ContainerFor(pool));
    ++shared->createdObjectsAmount;
    object.SetName(object.Name() + " e" + std::to_string(shared->createdObjectsAmount));
    object.SetActive(false);
    list.emplace_back(&object);
    return &object;
}

engine::GameObject* PoolManager::AddObjectToPoolSingleType(Pool& pool) {
    return AddObject(pool, pool.objectToPool, pool.pooledObjects);
}

engine::GameObject* PoolManager::AddObjectToPoolMultiType(Pool& pool, int objectIndex) {
    if (objectIndex < 0 || objectIndex >= static_cast<int>(pool.objectsToPoolList.size())) return nullptr;
    if (pool.multiPooledObjects.size() < pool.objectsToPoolList.size())
        pool.multiPooledObjects.resize(pool.objectsToPoolList.size());
    return AddObject(pool, pool.objectsToPoolList[static_cast<size_t>(objectIndex)],
                     pool.multiPooledObjects[static_cast<size_t>(objectIndex)]);
}

Pool* PoolManager::GetPoolByName(const std::string& poolName) {
    if (!instance) InitSingletone();
    PoolManager* shared = instance.Get();
    if (!shared) return nullptr;
    auto it = shared->poolsDictionary.find(poolName);
    return it == shared->poolsDictionary.end() ? nullptr : it->second;
}

void PoolManager::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("objectsContainer", objectsContainer);
    v("pools", pools);
}
