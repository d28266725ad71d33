#pragma once
// Singleton<T>: a component of which the game keeps one instance, made on demand.
//
//   class Settings : public Singleton<Settings> { ... };
//   if (Settings* s = Settings::Instance()) s->...;
//
// Instance() returns the live T of the scene, or else makes a new object
// "<T's full name> (Singleton)" carrying a T, kept across scene loads. Once the
// application quits or the instance is destroyed, Instance() warns and returns
// null. The lookup is locked (the lock is re-entrant, so a T whose Awake calls
// Instance() works). A subclass that overrides OnApplicationQuit or OnDestroy
// calls the base version too.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"

namespace Tessel::Core {
/// The qualified C++ name of a type ("Tessel::Core::Settings").
std::string FullTypeName(const std::type_info& type);
} // namespace Tessel::Core

template <class T> class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '", Tessel::Core::FullTypeName(typeid(T)),
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance) {
            engine::Scene& scene = engine::Scene::Current();
            m_Instance = engine::Ref<T>(scene.FindObjectOfType<T>());
            if (!m_Instance) {
                engine::GameObject& object = scene.CreateGameObject("Singleton");
                m_Instance = engine::Ref<T>(object.AddComponent<T>());
                object.SetName(Tessel::Core::FullTypeName(typeid(T)) + " (Singleton)");
                scene.DontDestroyOnLoad(object);
            }
        }
        return m_Instance.Get();
    }

    /// Back to the state before the first Instance() (tests).
    static void ResetForTests() {
        m_ShuttingDown = false;
        m_Instance.Reset();
    }

protected:
    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

private:
    static thread_local inline bool m_ShuttingDown = false;
    // Per thread, like the instance it guards: each thread (a checker worker)
    // plays its own game with its own instance.
    static thread_local inline std::recursive_mutex m_Lock;
    static thread_local inline engine::Ref<T> m_Instance;
};
