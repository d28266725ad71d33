#pragma once
// PoolSimple: a stand-alone pool of one template, built in code.
//
//   PoolSimple bullets("Bullets", engine::Resources::Load<engine::Prefab>("Prefabs/Bullet"), 10, true, container);
//   engine::GameObject* b = bullets.GetPooledObject(muzzle, true);   // activated, then moved
//   bullets.ReturnToPoolEverything();
//
// Same requests as Pool (own-flag or hierarchy free test, optional move, growth), but
// the stand-alone pool activates first and moves second. Subclasses prepare every new
// object in InitSceneObject (see PoolSimpleComponent).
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

class PoolSimple {
public:
    /// The defaults; nothing made.
    PoolSimple() = default;
    /// Stores the arguments, then InitializePool().
    PoolSimple(std::string name, std::shared_ptr<engine::Prefab> objectToPool, int poolSize, bool willGrow,
               engine::Ref<engine::Transform> container);
    virtual ~PoolSimple() = default;

    std::string name;
    std::shared_ptr<engine::Prefab> objectToPool;
    int poolSize = 10;
    bool willGrow = true;
    engine::Ref<engine::Transform> objectsContainer; ///< null: objects are roots
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;

    /// Makes `poolSize` inactive objects (none without a template).
    void InitializePool();
    /// One more inactive object; null without a template.
    engine::GameObject* AddObjectToPool();

    engine::GameObject* GetPooledObject(bool activateObject);
    engine::GameObject* GetPooledObject(const glm::vec3& position, bool activateObject);
    engine::GameObject* GetHierarchyPooledObject(bool activateObject);
    engine::GameObject* GetHierarchyPooledObject(const glm::vec3& position, bool activateObject);
    engine::GameObject* GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                        const glm::vec3& position);
    void ReturnToPoolEverything();

    void Reflect(engine::FieldVisitor& visitor);

protected:
    /// For subclasses whose own constructor runs InitializePool once they are complete
    /// (a virtual call from this constructor would not reach their hook).
    struct StoreOnly {};
    PoolSimple(StoreOnly, std::string name, std::shared_ptr<engine::Prefab> objectToPool, int poolSize, bool willGrow,
               engine::Ref<engine::Transform> container);

    /// Called for every object the pool makes, after it was deactivated and appended.
    virtual void InitSceneObject(engine::GameObject& sceneObject) { (void)sceneObject; }
    /// The first free object's index; when none is free, the index of a new one (with
    /// willGrow and a template), else -1.
    int GetPooledObjectIndex(bool checkTypeActiveSelf);
};
