#pragma once
// SingletonMono<T>: base of a component of which the scene holds one instance.
//
//   class InputSystemObject : public Velkin::Internal::SingletonMono<InputSystemObject> { ... };
//   InputSystemObject* input = InputSystemObject::instance();   // null when there is none
//
// The first instance to wake registers itself (and, when it is a root object,
// survives scene loads); a later instance destroys its own scene object at the end
// of the frame. After every scene load the instances that are not the registered
// one are destroyed at once.
//
// A subclass that needs Awake or OnDestroy itself must call SingletonMono<T>::Awake()
// / SingletonMono<T>::OnDestroy() from its override. T must derive from SingletonMono<T>.
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"

namespace Velkin::Internal {

/// How a scene was loaded, as handed to OnEventLevelWasLoaded. The engine replaces the
/// whole scene on every load, so it always reports Single.
enum class LoadSceneMode : int { Single = 0, Additive = 1 };

template <class T> class SingletonMono : public engine::Behaviour {
public:
    /// The registered instance; when there is none, the first live T the current scene
    /// holds (active objects only), which is then registered. Null when there is no T.
    static T* instance() {
        if (!singleton.Get()) {
            engine::Scene* scene = engine::Scene::CurrentOrNull();
            singleton = scene ? engine::Ref<T>(scene->FindObjectOfType<T>()) : engine::Ref<T>();
        }
        return singleton.Get();
    }

    /// Forgets the registered instance (tests start each world without one).
    static void ResetForTests() { singleton.Reset(); }

protected:
    // Creation hook.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* current = singleton.Get();
        if (current == nullptr || current == self) {
            singleton = engine::Ref<T>(self);
            if (GetTransform().Parent() == nullptr) GetGameObject().GetScene()->DontDestroyOnLoad(GetGameObject());
        } else {
            GetGameObject().GetScene()->Destroy(GetGameObject());
        }
        listenedScene = GetGameObject().GetScene();
        engine::Ref<SingletonMono> me(this);
        listenerId = listenedScene->AddSceneLoadedListener([me](const std::string& sceneName) {
            if (SingletonMono* alive = me.Get()) alive->OnEventLevelWasLoaded(sceneName, LoadSceneMode::Single);
        });
    }

    // Destruction hook.
    void OnDestroy() override {
        if (listenedScene && listenerId != 0) listenedScene->RemoveSceneLoadedListener(listenerId);
        listenedScene = nullptr;
        listenerId = 0;
    }

    /// Removes at once every other live T of the scene: the registered one stays alone.
    virtual void OnEventLevelWasLoaded(const std::string& sceneName, LoadSceneMode mode) {
        (void)sceneName;
        (void)mode;
        engine::Scene* scene = GetGameObject().GetScene();
        if (!scene) return;
        std::vector<engine::Ref<T>> others;
        for (T* found : scene->FindObjectsOfType<T>())
            if (found != singleton.Get()) others.emplace_back(found);
        for (auto& other : others)
            if (T* o = other.Get()) scene->DestroyImmediate(o->GetGameObject());
    }

    static thread_local inline engine::Ref<T> singleton;

private:
    engine::Scene* listenedScene = nullptr;
    int listenerId = 0;
};

} // namespace Velkin::Internal
