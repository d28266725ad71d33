#pragma once
// Pool: one managed pool of scene objects, configured in a PoolManager's template
// and looked up by name.
//
//   {"name": "Coins", "objectToPool": {"asset": "Prefabs/Game/Coin"}, "poolSize": 20}
//   {"name": "Rocks", "poolType": 1, "poolSize": 5, "weightsList": [70, 30],
//    "objectsToPoolList": [{"asset": "Prefabs/Rock"}, {"asset": "Prefabs/BigRock"}]}
//
//   Pool* coins = PoolManager::GetPoolByName("Coins");
//   engine::GameObject* coin = coins->GetPooledObject(position, true);   // free, moved, active
//   coin->SetActive(false);                                               // back in the pool
//
// An object is free while it is not active: by its own flag (GetPooledObject) or in
// the hierarchy, parents included (GetHierarchyPooledObject). A request returns the
// first free object, or grows the pool (willGrow), or returns null. A Multiple pool
// picks its template by weight on every request: a number r from 0 to 100 selects the
// first template whose running sum of weights reaches r.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/resources/Prefab.h"

namespace engine {
class FieldVisitor;
}

enum class PoolType { Single = 0, Multiple = 1 };

struct Pool {
    std::string name;
    std::shared_ptr<engine::Prefab> objectToPool;                   ///< Single
    std::vector<std::shared_ptr<engine::Prefab>> objectsToPoolList; ///< Multiple
    std::vector<int> weightsList;                                   ///< Multiple: percent points per template, by index
    int poolSize = 10;                                              ///< objects made per template at initialisation
    bool willGrow = true;
    PoolType poolType = PoolType::Single;
    engine::Ref<engine::Transform> objectsContainer; ///< null: the manager's container

    std::vector<engine::Ref<engine::GameObject>> pooledObjects;                   ///< Single
    std::vector<std::vector<engine::Ref<engine::GameObject>>> multiPooledObjects; ///< Multiple, by template index

    engine::GameObject* GetPooledObject(bool activateObject);
    engine::GameObject* GetPooledObject(const glm::vec3& position, bool activateObject);
    engine::GameObject* GetHierarchyPooledObject(bool activateObject);
    engine::GameObject* GetHierarchyPooledObject(const glm::vec3& position, bool activateObject);
    /// The general form: the free test, then (if `setPosition`) the move to `position`
    /// (world), then the active flag set to `activateObject`.
    engine::GameObject* GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                        const glm::vec3& position);
    engine::GameObject* GetPooledObjectSingleType(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                                  const glm::vec3& position);
    engine::GameObject* GetPooledObjectMultiType(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                                 const glm::vec3& position);
    /// Deactivates every object of the pool.
    void ReturnToPoolEverything();

    /// The template index that draw `r` (0..100) selects: the first index at which r is at
    /// most the running sum of `weights`. When the weights add up to less than r, an
    /// error naming the pool is logged and 0 is used.
    static int ChooseTemplateIndex(const std::vector<int>& weights, int r, const std::string& poolName);

    void Reflect(engine::FieldVisitor& visitor);
};
