#include "engine/render/Renderer.h"

#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
thread_local Renderer* currentRenderer = nullptr;
}

Renderer::~Renderer() {
    RenderTexture::ForgetRenderer(this);
    if (currentRenderer == this) currentRenderer = nullptr;
}

Renderer* Renderer::Current() { return currentRenderer; }
void Renderer::SetCurrent(Renderer* renderer) { currentRenderer = renderer; }

std::string ProgramName(const std::string& shader, const std::vector<std::string>& variants) {
    std::string name = shader;
    for (const std::string& key : variants) name += "+" + key;
    return name;
}

} // namespace engine
