#include "Scripts/scenery/ShiningEffect.h"

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/render/GraphicMaterial.h"
#include "engine/object/FieldVisitor.h"

void ShiningEffect::Start() {
    auto* graphicMaterial = GetComponent<engine::GraphicMaterial>();
    thisMat = graphicMaterial ? graphicMaterial->material : nullptr;
    if (!thisMat) engine::Log::Warning(Describe(), ": the image has no material of its own to shine");
}

void ShiningEffect::Update() {
    shiningPos += engine::Time::DeltaTime();
    if (thisMat) thisMat->SetFloat("_ShineLocation", shiningPos);
    if (shiningPos > CYCLE_SECONDS) shiningPos = 0.0f;
}

void ShiningEffect::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("shiningPos", shiningPos);
}
