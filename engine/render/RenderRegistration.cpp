#include "engine/render/RenderRegistration.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<MeshFilter>("MeshFilter").Method("BuildPrimitive", &MeshFilter::BuildPrimitive);
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<LineRenderer>("LineRenderer");
}

} // namespace engine
