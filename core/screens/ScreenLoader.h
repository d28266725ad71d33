#pragma once
// ScreenLoader: 2D screens on one shared canvas, made on first use from the
// template "Tessel/Canvas" with a LimitedCanvas (black bars beyond the maximum
// aspect ratio), a camera that clears the background, and an optional background
// from "Tessel/Background" in slot 1.
//
//   auto* screen = Tessel::Core::ScreenLoader::Load<GameScreenView>("Prefabs/Game/GameScreenView", 3);
//
// The loaders raise (std::runtime_error) when a template is missing, naming it.
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Color.h"
#include "engine/object/GameObject.h"

namespace engine {
class Camera;
class Canvas;
} // namespace engine

namespace Tessel::Core {

class LimitedCanvas;

class ScreenLoader {
public:
    static constexpr const char* CANVAS_PATH = "Tessel/Canvas";
    static constexpr const char* BACKGROUND_PATH = "Tessel/Background";

    /// Makes the shared canvas; throws when "Tessel/Canvas" is missing.
    static void SetUpCanvas();
    /// Instantiates the template at `path` into `slot` (clamped to 0 .. 9) of the shared
    /// canvas (set up first when absent) and returns its component T (null without one).
    /// Throws "<path> doesn't exist" for a missing template.
    template <class T> static T* Load(const std::string& path, int slot) {
        engine::GameObject& instance = LoadObject(path, slot);
        return instance.GetComponent<T>();
    }
    static engine::GameObject& LoadObject(const std::string& path, int slot);
    /// Removes the shared canvas and background; the next Load makes a new canvas.
    static void Reset2D();

    /// The shared canvas's canvas; null (and an error) before set-up.
    static engine::Canvas* GetCanvas();
    static engine::Camera* GetCamera();
    static LimitedCanvas* GetLimitedCanvas();
    static engine::GameObject* Background();
    static void SetCameraBackgroundColor(const engine::Color& color);
    /// Copied into the canvas at its next set-up only.
    static void SetMaxAspectRatio(float ratio) { maxAspectRatio = ratio; }
    static glm::vec2 CanvasRefRez();
    static glm::vec2 CanvasSize();
    static glm::vec3 CanvasScale();

    static void ResetForTests();

private:
    // Per thread, like the canvas it is copied into: each checker worker plays its own game.
    static thread_local inline float maxAspectRatio = 3.0f;
};

} // namespace Tessel::Core
