#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

namespace {
struct State {
    std::shared_ptr<Material> skybox;
    AmbientMode mode = AmbientMode::Skybox;
    Color sky{0.212f, 0.227f, 0.259f, 1.0f};
    Color equator{0.114f, 0.125f, 0.133f, 1.0f};
    Color ground{0.047f, 0.043f, 0.035f, 1.0f};
};
thread_local State state;
} // namespace

std::shared_ptr<Material> RenderSettings::Skybox() { return state.skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { state.skybox = std::move(material); }
AmbientMode RenderSettings::GetAmbientMode() { return state.mode; }
void RenderSettings::SetAmbientMode(AmbientMode mode) { state.mode = mode; }
Color RenderSettings::AmbientSkyColor() { return state.sky; }
void RenderSettings::SetAmbientSkyColor(const Color& c) { state.sky = c; }
Color RenderSettings::AmbientEquatorColor() { return state.equator; }
void RenderSettings::SetAmbientEquatorColor(const Color& c) { state.equator = c; }
Color RenderSettings::AmbientGroundColor() { return state.ground; }
void RenderSettings::SetAmbientGroundColor(const Color& c) { state.ground = c; }
void RenderSettings::Reset() { state = State{}; }

} // namespace engine
