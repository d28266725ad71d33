#pragma once
// CloneScript: an authoring marker that names a new panel script and where it is
// written. It has no run-time behaviour.
//
//   {"type": "CloneScript", "newName": "UIShop", "newPath": "Scripts/GUI"}
#include <string>

#include "engine/object/Behaviour.h"

namespace Velkin::GUI {

class CloneScript : public engine::Behaviour {
public:
    std::string newName;
    std::string newPath = "Scripts/GUI";

    void Reflect(engine::FieldVisitor& visitor) override;
};

} // namespace Velkin::GUI
