#include "scenario/AttemptRunner.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "Scripts/drawing/DrawView.h"
#include "Scripts/share/SharedPlay.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "engine/data/Log.h"
#include "engine/loop/Application.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Time.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/WindowEventQueue.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneTemplate.h"
#include "engine/object/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace scenario {

namespace {
/// The first error line written on this thread while it lives: the level checker
/// plays attempts on several threads at once and has the terminal log off, so the
/// reason a stage could not be set up must travel with that stage's result.
class FirstErrorOnThisThread {
public:
    FirstErrorOnThisThread() : sink(std::make_shared<Sink>()) { engine::Log::AddSink(sink); }
    ~FirstErrorOnThisThread() { engine::Log::RemoveSink(sink); }
    FirstErrorOnThisThread(const FirstErrorOnThisThread&) = delete;
    FirstErrorOnThisThread& operator=(const FirstErrorOnThisThread&) = delete;

    std::string Text() const {
        std::lock_guard<std::mutex> lock(sink->mutex);
        return sink->first;
    }

private:
    struct Sink final : engine::LogSink {
        const std::thread::id thread = std::this_thread::get_id();
        std::mutex mutex;
        std::string first;
        void Write(engine::LogLevel level, const std::string& text) override {
            if (level != engine::LogLevel::Error || std::this_thread::get_id() != thread) return;
            std::lock_guard<std::mutex> lock(mutex);
            if (first.empty()) first = text;
        }
    };
    std::shared_ptr<Sink> sink;
};

uint32_t HashPose(const glm::vec3& position, const glm::quat& rotation) {
    const float values[7] = {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w};
    uint32_t hash = 2166136261u;
    unsigned char bytes[sizeof values];
    std::memcpy(bytes, values, sizeof values);
    for (unsigned char b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
}
} // namespace

std::string AttemptResult::Line() const {
    char text[160];
    std::snprintf(text, sizeof text, "stage=%d result=%s reason=%s time=%.2f coins=%d", stage, win ? "win" : "fail",
                  reason.c_str(), seconds, coins);
    return text;
}

std::optional<AttemptResult> AttemptRunner::Play(engine::Application& app, const std::vector<glm::vec2>& stroke,
                                                 std::optional<int> stage, const std::optional<FocusLoss>& focusLoss,
                                                 std::string& why) {
    FirstErrorOnThisThread firstError;
    if (stage) {
        app.LoadStartScene([&](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Check"); });
        app.RunFrames(1); // the launcher's scene starts its services (analytics) first
        Check::Game::GameCheck::PlayStage(*stage);
    } else {
        app.LoadStartScene([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Start"); });
    }
    auto result = DrawAndRun(app, stroke, focusLoss, why);
    if (!result && !firstError.Text().empty()) {
        // Name the cause itself: the level checker shows no log to look above in.
        const std::string seeAbove = " (see the errors above)";
        if (why.size() >= seeAbove.size() && why.compare(why.size() - seeAbove.size(), seeAbove.size(), seeAbove) == 0)
            why.resize(why.size() - seeAbove.size());
        why += ": " + firstError.Text();
    }
    return result;
}

std::optional<AttemptResult> AttemptRunner::PlayShared(engine::Application& app, const PlayedStroke& run, std::string& why) {
    SharedPlay::Watch(run);
    app.LoadStartScene([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Start"); });
    app.RunFrames(2);
    GameView* view = GameView::Instance();
    if (!view || !view->Context() || view->Courses().empty()) {
        why = "the shared run's stage could not be set up (see the errors above)";
        return std::nullopt;
    }
    engine::Ref<GameView> viewRef(view);
    // The stroke draws itself first, at its own pace.
    double stopAt = engine::Time::GameTime() + run.drawMillis / 1000.0 + 1.0;
    while (viewRef && !viewRef->isStartGame && engine::Time::GameTime() < stopAt && !app.GetRuntime().IsQuitRequested())
        app.RunFrames(1);
    return RunToEnd(app, viewRef.Get(), std::nullopt, why);
}

void AttemptRunner::LoseFocus(engine::Application& app, double seconds) {
    using T = engine::WindowEvent::Type;
    engine::WindowEventQueue::Main().Push({T::FocusLost});
    app.RunFrames(1); // dispatched at the end of this frame: paused from the next one
    long frames = std::lround(seconds / app.GetSettings().headlessFrameTime);
    engine::Log::Message("the bot: focus lost at ", engine::Time::GameTime(), " s of game time for ", frames, " frames");
    for (long i = 0; i < frames && !app.GetRuntime().IsQuitRequested(); ++i) app.RunFrames(1);
    engine::WindowEventQueue::Main().Push({T::FocusGained});
    app.RunFrames(1); // the last paused frame: resumed at its end
    engine::Log::Message("the bot: focus back at ", engine::Time::GameTime(), " s of game time");
}

std::vector<glm::dvec2> AttemptRunner::FingerPath(DrawView& draw, const std::vector<glm::vec2>& stroke) {
    // The bot's finger moves on the reference screen, where the level tables were
    // made: the area is laid out there for a moment to place the points through its
    // world corners, then each is sent from this screen's place for it, unrounded.
    // On the reference screen itself that is the identity, bit for bit.
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    engine::Screen::SetSize(DrawView::REFERENCE_WIDTH, DrawView::REFERENCE_HEIGHT);
    draw.FitArea();
    engine::Canvas::UpdateAllLayouts();
    glm::vec3 corners[4];
    draw.Area()->GetWorldCorners(corners); // lower-left, upper-left, upper-right, lower-right
    std::vector<glm::vec2> reference;
    reference.reserve(stroke.size());
    for (const glm::vec2& n : stroke) {
        glm::vec3 world = corners[0] + (corners[3] - corners[0]) * n.x + (corners[1] - corners[0]) * n.y;
        reference.push_back(engine::RectTransformUtility::WorldToScreenPoint(draw.UiCamera(), world));
    }
    engine::Screen::SetSize(width, height);
    draw.FitArea();
    engine::Canvas::UpdateAllLayouts();
    std::vector<glm::dvec2> path;
    path.reserve(reference.size());
    for (const glm::vec2& r : reference) path.push_back(draw.ReferenceToScreen(glm::dvec2(r)));
    return path;
}

GameView* AttemptRunner::Draw(engine::Application& app, const std::vector<glm::vec2>& stroke, std::string& why) {
    // Two frames: the boot makes the view before its first frame; canvases lay out on the next.
    app.RunFrames(2);
    GameView* view = GameView::Instance();
    if (!view || !view->Context()) {
        why = "no game view was made (see the errors above)";
        return nullptr;
    }
    if (view->Courses().empty() || !view->IsCourseComplete()) {
        why = "the stage's course could not be built (see the errors above)";
        return nullptr;
    }
    // The body is made from its template on the first stroke; a broken one would
    // leave the attempt waiting for a body that never comes.
    if (!engine::Resources::Load<engine::Prefab>(ModelView::TEMPLATE_PATH)) {
        why = std::string("the body's template \"") + ModelView::TEMPLATE_PATH + "\" could not be loaded (see the errors above)";
        return nullptr;
    }
    engine::Ref<GameView> viewRef(view);
    DrawView* draw = view->Drawing();
    if (!draw || !draw->Area()) {
        why = "the game view has no drawing area";
        return nullptr;
    }

    std::vector<glm::dvec2> path = FingerPath(*draw, stroke);
    engine::Log::Message("the bot draws on a ", engine::Screen::Width(), "x", engine::Screen::Height(), " screen");
    engine::InputQueue& input = engine::InputQueue::Main();
    if (!stroke.empty()) {
        glm::dvec2 first = path.front();
        input.Push(engine::InputEvent::PointerDown(first));
        app.RunFrames(1);
        // A stroke of one sample still needs a drag to start: wiggle past the drag threshold.
        if (stroke.size() == 1) {
            // 14 pixels of the reference screen, as everything the bot's finger does.
            glm::vec2 aside = glm::vec2(draw->ToReferenceScreen(first)) + glm::vec2(14.0f, 0.0f);
            input.Push(engine::InputEvent::PointerMove(draw->ReferenceToScreen(glm::dvec2(aside))));
            app.RunFrames(1);
            input.Push(engine::InputEvent::PointerMove(first));
            app.RunFrames(1);
        }
        for (size_t i = 1; i < stroke.size(); ++i) {
            input.Push(engine::InputEvent::PointerMove(path[i]));
            app.RunFrames(1);
        }
        input.Push(engine::InputEvent::PointerUp(path.back()));
        app.RunFrames(1);
    }
    if (!viewRef) why = "the game view went away while the bot drew";
    return viewRef.Get();
}

std::optional<AttemptResult> AttemptRunner::DrawAndRun(engine::Application& app, const std::vector<glm::vec2>& stroke,
                                                       const std::optional<FocusLoss>& focusLoss, std::string& why) {
    GameView* view = Draw(app, stroke, why);
    if (!view) return std::nullopt;
    return RunToEnd(app, view, focusLoss, why);
}

std::optional<AttemptResult> AttemptRunner::RunToEnd(engine::Application& app, GameView* view,
                                                     const std::optional<FocusLoss>& focusLoss, std::string& why) {
    if (!view) {
        why = "the game view went away";
        return std::nullopt;
    }
    engine::Ref<GameView> viewRef(view);
    double stopAt = engine::Time::GameTime() + TIMEOUT_SECONDS;
    bool isFocusLossDue = focusLoss.has_value();
    while (viewRef && !viewRef->isEndGame && engine::Time::GameTime() < stopAt && !app.GetRuntime().IsQuitRequested()) {
        if (isFocusLossDue && viewRef->RunSeconds() >= focusLoss->afterSeconds) {
            isFocusLossDue = false;
            LoseFocus(app, focusLoss->forSeconds);
            continue;
        }
        app.RunFrames(1);
    }

    AttemptResult result;
    if (!viewRef) {
        why = "the game view went away during the attempt";
        return std::nullopt;
    }
    if (!viewRef->isEndGame && app.GetRuntime().IsQuitRequested()) {
        // Closed or terminated before the attempt ended: it has no result to report.
        why = "the run was stopped before the attempt ended";
        return std::nullopt;
    }
    if (ModelView* body = viewRef->Model()) {
        glm::vec3 p = body->GetTransform().Position();
        result.poseHash = HashPose(p, body->GetTransform().Rotation());
        char hash[16];
        std::snprintf(hash, sizeof hash, "%08x", result.poseHash);
        engine::Log::Message("the attempt ended with the body at (", p.x, ", ", p.y, ", ", p.z, "), pose hash ", hash);
    }
    result.stage = viewRef->Context()->stage();
    result.coins = viewRef->Coin();
    result.coinTotal = viewRef->CoinTotal();
    std::string notShareable; // such an attempt simply has no code
    result.code = viewRef->ShareCode(notShareable).value_or("");
    if (viewRef->Drawing()) result.playedPoints = viewRef->Drawing()->PlayedPoints();
    result.seconds = viewRef->RunSeconds();
    switch (viewRef->LastEndReason()) {
    case GameView::EndReason::Goal:
        result.reason = "goal";
        result.win = true;
        break;
    case GameView::EndReason::Fall: result.reason = "fall"; break;
    case GameView::EndReason::Stuck: result.reason = "stuck"; break;
    case GameView::EndReason::Timeout:
    case GameView::EndReason::None: result.reason = "timeout"; break;
    }
    return result;
}

} // namespace scenario
