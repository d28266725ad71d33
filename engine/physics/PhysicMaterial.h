#pragma once
// PhysicMaterial: the surface of a collider (friction and bounciness).
//
//   auto body = Resources::Load<PhysicMaterial>("Physics/Body");   // Physics/Body.json
//   capsule->SetMaterial(body);
//
// The data asset is a JSON object; every member is optional:
//   {"dynamicFriction": 0.2, "staticFriction": 0.2, "bounciness": 0,
//    "frictionCombine": "Minimum", "bounceCombine": "Average"}
// (combine modes by name or by number 0..3). Templates refer to it as
// {"asset": "Physics/Body"}. A collider without a material uses the defaults
// below. Values are read when contacts are made, so changing a shared material
// affects every collider that uses it from the next contact on.
//
// The simulation has one friction coefficient per contact: dynamicFriction is
// the one used; staticFriction is kept for data compatibility only.
#include <memory>
#include <string>

#include "engine/resources/Asset.h"

namespace engine {

/// How two colliders' values combine; when the two differ, the higher one in
/// this order wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial final : public Asset {
public:
    float dynamicFriction = 0.6f; ///< >= 0
    float staticFriction = 0.6f;  ///< >= 0; not used by the simulation
    float bounciness = 0.0f;      ///< 0 (no bounce) .. 1
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    /// The values of a collider without a material.
    static const PhysicMaterial& Default();

    /// Combines two colliders' values under the stronger of their two modes.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

    /// Parses the JSON form; null when broken, with `why` naming `file` and the member.
    static std::shared_ptr<PhysicMaterial> FromText(const std::string& text, const std::string& file, std::string& why);
    /// The Resources loader: "<path>.json" under the resource root; null when missing or
    /// broken (logging FromText's reason).
    static std::shared_ptr<PhysicMaterial> LoadFromResources(const std::string& path);
};

} // namespace engine
