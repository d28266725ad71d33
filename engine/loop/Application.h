#pragma once
// Application: the composition root of one running game. It makes the runtime,
// installs the engine services (preference store, SDK layers, timers, tweens)
// on the runtime's frame phases, loads the start scene and runs the main loop.
//
//   engine::Application app(settings);
//   int code = app.Run([](engine::Scene& scene) { /* build the start scene */ });
//
// Headless runs use a virtual clock (a fixed frame time), so they are deterministic.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/object/Runtime.h"
#include "engine/platform/Display.h"

namespace engine {

class PhysicsWorld;
class AudioSystem;

class Application {
public:
    struct Settings {
        bool headless = true;
        /// The window of a run that is not headless (size, fullscreen, offscreen driver, vsync, cap).
        DisplaySettings display;
        /// Frames to run before quitting; negative: until a quit is requested.
        int frames = -1;
        /// Where the preference store and event files live; empty: in memory only.
        std::filesystem::path dataDirectory;
        /// Real seconds a headless frame takes on the virtual clock.
        double headlessFrameTime = 1.0 / 60.0;
        /// Seed of the global random generator; 0: the fixed default, or the clock
        /// when the game plays in a visible window (see RandomSeedFor).
        unsigned randomSeed = 0;
        /// Non-empty: record the mix into this WAV file.
        std::filesystem::path audioOut;
    };

    explicit Application(Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The seed a run uses: the one asked for; else, in a visible window, one made
    /// from `clockTicks` (every launch looks different); else the fixed default, so
    /// that headless and offscreen runs replay exactly. Never 0.
    static unsigned RandomSeedFor(unsigned asked, bool isVisibleWindow, unsigned long long clockTicks);

    Runtime& GetRuntime() { return *runtime; }
    Scene& GetScene() { return runtime->GetScene(); }
    const Settings& GetSettings() const { return settings; }
    AudioSystem& Audio() { return *audio; }
    /// The window and renderer; null in headless runs.
    Display* GetDisplay() { return display.get(); }

    /// Loads the start scene with `buildStartScene`, then runs frames until the frame
    /// limit or a quit request. Returns the process exit code.
    int Run(const std::function<void(Scene&)>& buildStartScene);
    /// Loads the start scene without running frames (tests drive frames themselves).
    void LoadStartScene(const std::function<void(Scene&)>& buildStartScene);
    /// Runs `count` frames of the virtual clock.
    void RunFrames(int count);
    /// Runs frames until no voice plays any more, at most `maxSeconds` of frame
    /// time: lets a recording end with the last sound's tail.
    void RunUntilQuiet(double maxSeconds);

private:
    Settings settings;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Display> display;
    Application* previous = nullptr;
};

} // namespace engine
