#pragma once
// Theater: one root object, "Theater", holding loaded 3D objects, with pause,
// clear and cache clearing. (Named without the framework's leading underscore:
// an underscore and a capital begin a name reserved in C++.)
//
//   auto* ship = Tessel::Core::Theater::Load<ShipView>("Prefabs/Ship");
//   Tessel::Core::Theater::Pause(true);   // freezes everything under the holder
//
// The holder carries a Pausable; Pause sets its `pausing` flag, which freezes (and
// later resumes) everything under the holder from its next frame on.
#include <stdexcept>
#include <string>

#include "engine/object/GameObject.h"

namespace Tessel::Core {

class Theater {
public:
    static void SetUpTheather();
    static void AddToTheater(engine::GameObject& go);
    /// Throws "<path> Not found" for a missing template.
    static engine::GameObject& LoadSceneObject(const std::string& path);
    /// Throws when the template is missing, or "Not found" when the instance has no T
    /// (the instance stays in the holder).
    template <class T> static T& Load(const std::string& path) {
        engine::GameObject& instance = Instantiate(path);
        T* component = instance.GetComponent<T>();
        if (!component) throw std::runtime_error("Not found");
        return *component;
    }
    static void Pause(bool pausing);
    static void ClearAll();
    static void ClearCache();

    /// The holder, or null.
    static engine::GameObject* Holder();

private:
    static engine::GameObject& Instantiate(const std::string& path);
};

} // namespace Tessel::Core
