#pragma once
// SaveNotice: a small line over every panel, "PROGRESS CANNOT BE SAVED", shown for
// as long as the preference store refuses the game's changes (a full page storage,
// a read-only data folder) and hidden again once a save lands. The store tries
// every save again, so the line goes by itself when there is room.
//
//   {"type": "SaveNotice", "notice": {"ref": "SafeArea/Notice"}}
//
// It lives on a canvas of its own in the start scene (Prefabs/GUI/SaveNotice).
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

class SaveNotice : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> notice;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};
