#pragma once
// PoolManager: the scene's managed pools, made when the component is created.
//
//   {"name": "Pools", "components": [{"type": "PoolManager", "pools": [
//       {"name": "Coins", "objectToPool": {"asset": "Prefabs/Game/Coin"}, "poolSize": 20}]}]}
//
//   engine::GameObject* coin = PoolManager::GetPoolByName("Coins")->GetPooledObject(true);
//
// The manager that was created last is the shared one (`instance`); GetPoolByName
// finds and initialises one in the scene when none was created. Pooled objects are
// named after their template and a running count ("Coin 3"; "Coin e21" for objects
// made when a pool grows) and live under the pool's container, else under the
// manager's ("[PooledObjects]", a root object made when none is set).
#include <map>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "services/Pool.h"
#include "services/PoolCache.h"

class PoolManager : public engine::Behaviour {
public:
    static constexpr const char* CACHE_FILE_NAME = "PoolManagerCache"; ///< kept for tools

    static thread_local inline engine::Ref<PoolManager> instance;

    engine::Ref<engine::GameObject> objectsContainer;
    std::vector<Pool> pools;
    std::map<std::string, Pool*> poolsDictionary; ///< points into `pools`: run Init again after changing it
    bool isInited = false;
    int createdObjectsAmount = 0;
    PoolManagerCache cache;
    std::string currentCacheId;

    /// The shared manager's container; null without a shared manager.
    static engine::Transform* ObjectsContainerTransform();
    /// Makes the first PoolManager of the current scene the shared one and initialises it.
    static void InitSingletone();
    /// Builds the dictionary and every pool (nothing without a shared manager).
    void Init();
    void InitializePool(Pool& pool);
    /// One more object for `pool` (template k of a Multiple pool); null when the template
    /// is missing or there is no shared manager.
    static engine::GameObject* AddObjectToPoolSingleType(Pool& pool);
    static engine::GameObject* AddObjectToPoolMultiType(Pool& pool, int objectIndex);
    /// The pool registered under `poolName`, or null.
    static Pool* GetPoolByName(const std::string& poolName);

    static void ResetForTests() { instance.Reset(); }

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void InitializeSingleObjPool(Pool& pool);
    void InitializeMultiObjPool(Pool& pool);
    /// `poolSize` objects from `prefab` for `pool`, appended to `list`.
    void FillPool(Pool& pool, const engine::Prefab& prefab, std::vector<engine::Ref<engine::GameObject>>& list);
    engine::Transform* ContainerFor(const Pool& pool) const;
    static engine::GameObject* AddObject(Pool& pool, const std::shared_ptr<engine::Prefab>& prefab,
                                         std::vector<engine::Ref<engine::GameObject>>& list);
};
