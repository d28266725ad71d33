#include "engine/render/RenderRegistration.h"

#include "engine/render/GraphicMaterial.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<MeshFilter>("MeshFilter").Method("BuildPrimitive", &MeshFilter::BuildPrimitive);
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<ParticleSystem>("ParticleSystem")
        .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::PlayWithChildren))
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::StopWithChildren));
    registry.Register<Light>("Light");
    registry.Register<GraphicMaterial>("GraphicMaterial");
    Resources::RegisterLoader<Texture2D>(&Texture2D::LoadFromResources);
    Resources::RegisterLoader<Sprite>(&Sprite::LoadFromResources);
}

} // namespace engine
