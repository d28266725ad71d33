#include "engine/loop/Application.h"

#include <chrono>

#include "engine/EngineRegistration.h"
#include "engine/audio/AudioDevice.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/Screen.h"
#include "engine/object/Time.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/WindowEventQueue.h"
#include "engine/ui/EventSystem.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/PreferenceStoreFactory.h"
#include "engine/data/Random.h"
#include "engine/data/MemoryPreferenceStore.h"
#include "engine/rx/TimerQueue.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {
thread_local Application* currentApplication = nullptr;
}

Application::Application(Settings s) : settings(std::move(s)) {
    RegisterEngineTypes();
    runtime = std::make_unique<Runtime>();

    if (settings.dataDirectory.empty())
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
    else
        PreferenceStore::Install(OpenPreferenceStore(settings.dataDirectory));

    SocialSdk::ResetForTests();
    AnalyticsSdk::ResetForTests();
    SocialSdk::SetEventLogDirectory(settings.dataDirectory);
    AnalyticsSdk::SetEventLogDirectory(settings.dataDirectory);
    rx::TimerQueue::ResetForTests();
    tween::TweenRunner::ResetForTests();

    InputSystem::ResetForTests();
    InputSystem::Install(*runtime);
    EventSystem::Install(*runtime);
    physics = PhysicsWorld::Install(*runtime);
    WindowEventQueue::Main().ResetForTests();
    if (!settings.headless)
        display = Display::Install(*runtime, settings.display);
    else
        Screen::SetSize(settings.display.width, settings.display.height); // the screen a headless run plays on
    // Window events pushed by bots and tests (a window pumps its own at the same
    // point): after the frame, before the audio device follows a pause.
    runtime->AddPhaseHook(FramePhase::EndOfFrame,
                          [rt = runtime.get()] { WindowEventQueue::Main().Dispatch(*rt, InputQueue::Main()); });
    // A game that fell back to headless (no display) opens no sound device either.
    bool windowed = display && !display->IsHeadless();
    bool isVisibleWindow = windowed && !settings.display.offscreen && !settings.display.hidden;
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    unsigned seed = RandomSeedFor(settings.randomSeed, isVisibleWindow, static_cast<unsigned long long>(ticks));
    Random::InitState(seed);
    if (isVisibleWindow && !settings.randomSeed)
        Log::Message("random seed ", seed, " from the clock (--seed ", seed, " replays it)");
    AudioSettings audioSettings;
    audioSettings.output = windowed ? AudioSettings::Output::Device : AudioSettings::Output::Null;
    audioSettings.recordFile = settings.audioOut;
    audio = AudioSystem::Install(*runtime, audioSettings);

    runtime->AddPhaseHook(FramePhase::Input, [] {
        SocialSdk::Update();
        AnalyticsSdk::Update();
    });
    runtime->AddPhaseHook(FramePhase::AfterUpdate, [] { rx::TimerQueue::Main().Tick(Time::DeltaTime()); });
    runtime->AddPhaseHook(FramePhase::Tweens, [] { tween::TweenRunner::Main().Update(Time::DeltaTime()); });
    AnimationSystem::Install(*runtime);

    previous = currentApplication;
    currentApplication = this;
}

Application::~Application() {
    runtime.reset(); // the scene goes first: its objects may still reach the services
    display.reset(); // GL objects go while the context lives
    physics.reset();
    audio.reset();
    rx::TimerQueue::ResetForTests();
    tween::TweenRunner::ResetForTests();
    if (currentApplication == this) currentApplication = previous;
}

unsigned Application::RandomSeedFor(unsigned asked, bool isVisibleWindow, unsigned long long clockTicks) {
    if (asked) return asked;
    if (!isVisibleWindow) return Random::DEFAULT_SEED;
    // Fold the clock's ticks into 32 bits with a 64-bit mix, so that launches a few
    // ticks apart still get unrelated seeds.
    unsigned long long z = clockTicks + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    auto seed = static_cast<unsigned>(z ^ (z >> 32));
    return seed ? seed : Random::DEFAULT_SEED;
}

void Application::LoadStartScene(const std::function<void(Scene&)>& buildStartScene) {
    runtime->GetScene().Load("Start", buildStartScene);
}

void Application::RunFrames(int count) {
    for (int i = 0; i < count && !runtime->IsQuitRequested(); ++i) runtime->RunFrame(settings.headlessFrameTime);
}

void Application::RunUntilQuiet(double maxSeconds) {
    double start = Time::UnscaledTime();
    while (audio->Device().PlayingVoiceCount() > 0 && Time::UnscaledTime() - start < maxSeconds && !runtime->IsQuitRequested())
        runtime->RunFrame(settings.headlessFrameTime);
}

int Application::Run(const std::function<void(Scene&)>& buildStartScene) {
    LoadStartScene(buildStartScene);
    // A window runs on the wall clock; headless runs (and a window that could not open) on the virtual one.
    bool realtime = display && !display->IsHeadless();
    auto frameTime = [&] { return realtime ? display->NextFrameDelta() : settings.headlessFrameTime; };
    if (realtime && display->IsFrameLoopExternal()) {
        // The browser calls each frame; this does not return, and the page never quits.
        int frame = 0;
        display->HandOverFrameLoop([this, frame]() mutable {
            if ((settings.frames >= 0 && frame >= settings.frames) || runtime->IsQuitRequested()) return false;
            runtime->RunFrame(display->NextFrameDelta());
            ++frame;
            return true;
        });
    }
    for (int i = 0; (settings.frames < 0 || i < settings.frames) && !runtime->IsQuitRequested(); ++i)
        runtime->RunFrame(frameTime());
    runtime->Shutdown();
    return 0;
}

} // namespace engine
