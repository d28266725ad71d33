#pragma once
// PoolSimpleComponent<T>: a PoolSimple that also keeps one component T of every
// object it makes, and hands out components.
//
//   PoolSimpleComponent<Bullet> bullets("Bullets", prefab, 10, true, container);
//   Bullet* b = bullets.GetPooledComponent(true);   // its object activated; null when none is free
//
// `pooledComponents` has one entry per object made, in the order made (null where an
// object has no T).
#include <vector>

#include "engine/object/Ref.h"
#include "services/PoolSimple.h"

template <class T> class PoolSimpleComponent : public PoolSimple {
public:
    PoolSimpleComponent() = default;
    PoolSimpleComponent(std::string name, std::shared_ptr<engine::Prefab> objectToPool, int poolSize, bool willGrow,
                        engine::Ref<engine::Transform> container)
        : PoolSimple(StoreOnly{}, std::move(name), std::move(objectToPool), poolSize, willGrow, std::move(container)) {
        InitializePool();
    }

    std::vector<engine::Ref<T>> pooledComponents;

    /// The T of the first free object (by the chosen test), growing the pool if allowed;
    /// the object is activated. Null when no object is free and none can be made.
    T* GetPooledComponent(bool checkTypeActiveSelf) {
        int index = GetPooledObjectIndex(checkTypeActiveSelf);
        if (index < 0) return nullptr;
        engine::GameObject& object = *pooledObjects[static_cast<size_t>(index)];
        object.SetActive(true);
        return object.GetComponent<T>();
    }

protected:
    void InitSceneObject(engine::GameObject& sceneObject) override {
        pooledComponents.emplace_back(sceneObject.GetComponent<T>());
    }
};
