#pragma once
// GlobalData: keeps one persistent copy of an object per object name.
//
//   {"name": "Settings", "components": [{"type": "GlobalData"}, ...]}
//
// The first object of a name to be created is kept (a root object survives scene
// loads). Any later one with the same name takes itself out inside its creation: it
// is deactivated at once, so none of its components runs another hook, and destroyed
// at the end of the frame. Names stay taken for the whole run, also after the kept
// object is gone.
#include <map>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

class GlobalData : public engine::Behaviour {
public:
    static thread_local inline std::map<std::string, engine::Ref<engine::GameObject>> cache;

    static void ResetForTests() { cache.clear(); }

protected:
    void Awake() override;
};
