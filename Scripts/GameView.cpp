#include "Scripts/GameView.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Scripts/scenery/ConfettiView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/drawing/StrokeCode.h"
#include "Scripts/share/SharedPlay.h"
#include "Scripts/progress/TestPlayerDataManager.h"
#include "Scripts/GUI/UIMainGame.h"
#include "Scripts/GUIName.h"
#include "Scripts/body/ModelView.h"
#include "engine/object/Time.h"
#include "engine/platform/DeviceFeedback.h"
#include "engine/physics/PhysicsWorld.h"
#include "Scripts/progress/PlayerDataManagerReference.h"
#include "Scripts/progress/StageResultsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "panels/GUIManager.h"

using Tessel::Core::Sound::SoundManager;
using Velkin::GUI::GUIManager;

thread_local engine::Ref<GameView> GameView::instance;

namespace {
/// The last stroke played, shown as a ghost when its stage is tried again.
struct LastAttempt {
    int stage = 0;
    std::vector<glm::vec2> points;
};
LastAttempt& Last() {
    thread_local LastAttempt last;
    return last;
}
} // namespace

void GameView::ResetForTests() { Last() = LastAttempt{}; }

GameView* GameView::Create(engine::Transform* parent) {
    return engine::InstantiateTemplate<GameView>(TEMPLATE_PATH, parent, "GameView");
}

namespace {

// Short buzzes on a phone, as quiet as the sound: none when it is muted.
constexpr int COIN_VIBRATION_MS = 15;
constexpr int WIN_VIBRATION_MS = 60;
constexpr int FAIL_VIBRATION_MS = 120;
void Buzz(int milliseconds) {
    if (!SoundManager::MuteSound()) engine::DeviceFeedback::Vibrate(milliseconds);
}

} // namespace

void GameView::Awake() {
    playerDataManager = Project::PlayerDataManagerReference::GetInstance();
    stageResults = Project::PlayerDataManagerReference::GetStageResults();
    instance = engine::Ref<GameView>(this);
    if (resetButton) {
        engine::Ref<GameView> self(this);
        resetButton->onClick.AddListener([self] {
            if (self) self->ResetAll();
        });
    } else {
        engine::Log::Error("GameView: the template sets no resetButton");
    }
    int n = engine::Random::Range(1, 4);
    SoundManager::StopAllMusic();
    SoundManager::PlayLocalMusic("bgm" + std::to_string(n), false);
    SetUpLight();
    GUIManager& gui = GUIManager::instance();
    gui.ShowGUI(GUIName::GUI_UIMainGameHandler, {});
    // A new attempt starts clean: no result of the last one over it (a reset while
    // the win or fail panel is up), and its own count of coins from zero.
    gui.HideGUI(GUIName::GUI_UIWinHandler, {});
    gui.HideGUI(GUIName::GUI_UIFailHandler, {});
    if (auto* panel = gui.GetGUI<UIMainGame>(GUIName::GUI_UIMainGameHandler)) panel->UpdateCoin(coin.Value());
}

void GameView::SetUpLight() {
    engine::RenderSettings::SetSkybox(skybox);
    engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
    engine::RenderSettings::SetAmbientSkyColor(engine::Color::White() * 0.632f);
    engine::RenderSettings::SetAmbientEquatorColor(engine::Color::White() * 0.7735849f);
    engine::RenderSettings::SetAmbientGroundColor(engine::Color::White() * 0.4463553f);
}

void GameView::SetContext(const GameContext& context) {
    gameContext = context;
    engine::AnalyticsSdk::ProgressionEvent(engine::ProgressionStatus::Start, std::to_string(context.stage()));
    drawView = engine::Ref<DrawView>(GetComponentInChildren<DrawView>());
    if (drawView) {
        engine::Ref<GameView> self(this);
        drawView->onDrawPoints = [self](const std::vector<glm::vec2>& points, const glm::vec2& start) {
            if (self) self->OnDrawPoints(points, start);
        };
    } else {
        engine::Log::Error("GameView: no active DrawView among the view's descendants");
    }
    if (goalView) goalView->GetGameObject().SetActive(false);
    camera = engine::Ref<engine::Camera>(GetComponentInChildren<engine::Camera>());
    if (camera) {
        deltaCameraZ = camera->GetTransform().Position().z;
        deltaCameraY = camera->GetTransform().Position().y;
    } else {
        engine::Log::Error("GameView: no active camera among the view's descendants");
    }
    if (context.stage() >= 31) {
        for (int i = 0, n = GetMaxCourse(); i < n; ++i) SpawnDynamicCourse();
        isManualCourse = false;
    } else {
        SpawnManualCourse(context.stage());
        isManualCourse = true;
    }
    coinTotal = CountCoins(courseContainer.Get(), finalCourse ? finalCourse->Position().z : 0.0f, !finalCourse);
    if (drawView && Last().stage == context.stage()) drawView->ShowGhost(Last().points);
    // Every attempt simulates in a fresh physics world, so that the same stroke on
    // the same stage plays the same way whatever came before.
    if (auto* world = engine::PhysicsWorld::CurrentOrNull()) world->RequestRebuild();
}

int GameView::CountCoins(const engine::Transform* root, float goalZ, bool isEveryCoin) {
    if (!root) return 0;
    int count = root->GetGameObject().CompareTag("Coin") && (isEveryCoin || root->Position().z < goalZ) ? 1 : 0;
    for (const engine::Transform* child : root->Children()) count += CountCoins(child, goalZ, isEveryCoin);
    return count;
}

int GameView::GetMaxCourse() const { return std::min(Stage(), 4) + 4; }

void GameView::SpawnDynamicCourse() {
    int max = GetMaxCourse();
    CourseView* piece = (courseCount == 0 || courseCount == max - 1)
                            ? CourseView::CreateDynamicWithId(0, Stage(), courseContainer.Get())
                            : CourseView::CreateDynamic(Stage(), courseContainer.Get());
    if (!piece) {
        courseCount += 1; // the creator has reported the missing template
        missingCourses += 1;
        return;
    }
    piece->GetTransform().SetPosition({0.0f, currentCourseY, courseLength * static_cast<float>(courseCount)});
    courses.emplace_back(piece);
    currentCourseY += piece->NextCourseY();
    courseCount += 1;
    if (courseCount == max) {
        finalCourse = engine::Ref<engine::Transform>(&piece->GetTransform());
        if (goalView) {
            goalView->SetPosition(piece->GetTransform().Position());
            goalView->GetGameObject().SetActive(true);
        }
    }
}

void GameView::SpawnManualCourse(int stage) {
    engine::GameObject* layout = CourseView::CreateManual(stage, courseContainer.Get());
    if (!layout) {
        missingCourses += 1;
        return;
    }
    auto pieces = layout->GetComponentsInChildren<CourseView>();
    for (size_t i = 0; i < pieces.size(); ++i) {
        CourseView* piece = pieces[i];
        currentCourseY += piece->NextCourseY();
        courses.emplace_back(piece);
        if (i + 1 == pieces.size()) {
            finalCourse = engine::Ref<engine::Transform>(&piece->GetTransform());
            if (goalView) {
                goalView->SetPosition(piece->GetTransform().Position());
                goalView->GetGameObject().SetActive(true);
            }
        }
    }
}

// The attempt is judged once per physics step, not per frame: the step sequence
// after the stroke is the same at any frame rate, so a run ends on the same step
// with the same pose on a 60 Hz desktop, a 120 Hz phone and a headless bot.
// Passed pieces are deactivated at once (destroyed at the end of the frame) so
// that the simulation loses them on the same step too.
void GameView::FixedUpdate() {
    if (!isStartGame || isEndGame || courses.empty() || !modelView) return;
    // Pieces may have gone with a destroyed parent; forget them.
    while (!courses.empty() && !courses.front()) courses.erase(courses.begin());
    if (courses.empty()) return;
    glm::vec3 body = modelView->GetTransform().Position();

    CourseView* first = courses.front().Get();
    if (body.z > first->GetTransform().Position().z + 2 * courseLength) {
        first->GetGameObject().SetActive(false);
        engine::Destroy(first->GetGameObject());
        courses.erase(courses.begin());
        if (!isManualCourse && courseCount < GetMaxCourse()) SpawnDynamicCourse();
    }

    if (finalCourse && body.z >= finalCourse->Position().z) {
        endReason = EndReason::Goal;
        EndGame(true);
        return;
    }

    for (auto& ref : courses) {
        CourseView* piece = ref.Get();
        if (!piece) continue;
        glm::vec3 x = piece->GetTransform().Position();
        if (x.z - courseLength * 0.5f < body.z && body.z <= x.z + courseLength * 0.5f) {
            if (body.y + modelView->ModelHeight() < x.y - 1.0f) isOnCourse = false;
            break;
        }
    }
    if (!isOnCourse) {
        endReason = EndReason::Fall;
        EndGame(false);
        return;
    }
    if (runSteps >= std::lround(RUN_TIME_LIMIT / engine::Time::FixedDeltaTime())) {
        endReason = EndReason::Timeout;
        EndGame(false);
    }
    ++runSteps;
}

void GameView::LateUpdate() {
    if (!isStartGame || isEndGame || !camera || !modelView) return;
    glm::vec3 body = modelView->GetTransform().Position();
    glm::vec3 current = camera->GetTransform().Position();
    // The offsets are the camera's own y and z from SetContext. A camera that began at y 5, z -8
    // stands at y 6, z 22 when the body is at y 1, z 30; its x never follows.
    float y = isOnCourse ? body.y + deltaCameraY : current.y;
    camera->GetTransform().SetPosition({current.x, y, body.z + deltaCameraZ});
}

void GameView::OnDrawPoints(const std::vector<glm::vec2>& points, const glm::vec2&) {
    if (points.size() < 2) return;
    bool isNew = false;
    if (!modelView) {
        // The run simulates in a world built when the body appears: statics and the
        // body in creation order, however long the stroke took to draw.
        if (auto* world = engine::PhysicsWorld::CurrentOrNull()) world->RequestRebuild();
        modelView = engine::Ref<ModelView>(ModelView::Create(&GetTransform()));
        if (!modelView) return; // the creator has reported why
        engine::Ref<GameView> self(this);
        modelView->SetContext(
            [self](engine::GameObject& coin) {
                if (self) self->OnCollectCoin(coin);
            },
            [self] {
                if (self) self->OnModelFreezeZ();
            });
        isNew = true;
    }
    modelView->ApplyPoints(points, true);
    modelView->GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    modelView->ResetForce();
    if (isNew) StartGame();
    if (drawView) {
        if (!isSharedRun) Last() = LastAttempt{Stage(), drawView->PlayedPoints()};
        drawView->GetGameObject().SetActive(false);
    }
}

std::optional<std::string> GameView::ShareCode(std::string& why) const {
    if (!modelView) {
        why = "no stroke has been played yet";
        return std::nullopt;
    }
    PlayedStroke stroke;
    stroke.stage = Stage();
    if (drawView) {
        stroke.points = drawView->PlayedPoints();
        stroke.drawMillis = drawView->PlayedDrawMillis();
    }
    if (!StrokeCode::IsEncodable(stroke, why)) return std::nullopt;
    return StrokeCode::Encode(stroke);
}

void GameView::UseSeparateRecord() {
    if (isOnSeparateRecord) return;
    playerDataManager = std::make_shared<Project::TestPlayerDataManager>();
    // The stage map's best results stay the player's own as well.
    stageResults = std::make_shared<Project::StageResultsManager>(Project::StageResultsManager::TEST_SAVE_KEY, true);
    isOnSeparateRecord = true;
}

void GameView::WatchSharedRun(const PlayedStroke& run) {
    UseSeparateRecord();
    isSharedRun = true;
    engine::Log::Message("watching a shared run of stage ", run.stage, ": ", run.points.size(), " points drawn in ",
                         run.drawMillis, " ms");
    if (!drawView) return;
    drawView->ShowGhost({});
    drawView->Replay(run.points, run.drawMillis);
}

void GameView::StartGame() {
    SoundManager::PlayLocalSound("jump");
    isStartGame = true;
    runSteps = 0;
    // The player watches the body roll without touching the screen.
    engine::DeviceFeedback::KeepScreenOn(true);
    if (modelView) modelView->isStartGame = true;
}

void GameView::OnCollectCoin(engine::GameObject& coinObj) {
    // The body may roll on behind the result panel; what it touches then no longer counts.
    if (isEndGame) return;
    SoundManager::PlayLocalSound("coin");
    Buzz(COIN_VIBRATION_MS);
    coin.SetValue(coin.Value() + 1);
    // The in-game panel was shown when this view was made; it is missing only when its template is broken.
    if (auto* panel = GUIManager::instance().GetGUI<UIMainGame>(GUIName::GUI_UIMainGameHandler)) panel->UpdateCoin(coin.Value());
    engine::Destroy(coinObj);
}

void GameView::OnModelFreezeZ() {
    if (endReason == EndReason::None) endReason = EndReason::Stuck;
    EndGame(false);
}

void GameView::EndGame(bool bFinish) {
    isEndGame = true;
    engine::DeviceFeedback::KeepScreenOn(false);
    Buzz(bFinish ? WIN_VIBRATION_MS : FAIL_VIBRATION_MS);
    {
        // The same words as the bot's result line, for a player's (or a page's) log.
        const char* reason = endReason == EndReason::Goal ? "goal" : endReason == EndReason::Fall ? "fall" : "stuck";
        char line[160];
        std::snprintf(line, sizeof line, "stage=%d result=%s reason=%s time=%.2f coins=%d", Stage(), bFinish ? "win" : "fail",
                      reason, RunSeconds(), coin.Value());
        engine::Log::Message("the attempt ended: ", line, isSharedRun ? " (a shared run)" : "");
    }
    SoundManager::StopAllMusic();
    if (modelView) modelView->isEndGame = true;
    std::string stage = std::to_string(Stage());
    if (bFinish) {
        // The player's try of a shared stage is done once won: NEXT goes back to the stored stage.
        if (SharedPlay::CurrentMode() == SharedPlay::Mode::Try && !isSharedRun) SharedPlay::Continue();
        SoundManager::PlayLocalSound("win");
        if (confetti) confetti->PlayConfetti();
        engine::AnalyticsSdk::ProgressionEvent(engine::ProgressionStatus::Complete, stage);
        // A stage replayed from the map leaves the player where they were. The last
        // stage there is stays: a record beyond it would not be read back.
        int& current = playerDataManager->data.currentStage;
        if (Stage() >= current && current < Project::PlayerTransaction::MAX_STAGE) current += 1;
        playerDataManager->Save();
        // Both records are stored before the panel shows what they hold.
        resultChange = stageResults->RecordWin(Stage(), Project::StageResults::StarsFor(coin.Value(), coinTotal), coin.Value(),
                                               RunSeconds());
        GUIManager::instance().ShowGUI(GUIName::GUI_UIWinHandler, {});
    } else {
        SoundManager::PlayLocalSound("fail");
        engine::AnalyticsSdk::ProgressionEvent(engine::ProgressionStatus::Fail, stage);
        GUIManager::instance().ShowGUI(GUIName::GUI_UIFailHandler, {});
    }
}

double GameView::RunSeconds() const { return static_cast<double>(runSteps) * engine::Time::FixedDeltaTime(); }

void GameView::OnDestroy() {
    if (isStartGame && !isEndGame) engine::DeviceFeedback::KeepScreenOn(false);
}

void GameView::ResetAll() {
    CourseView::ClearRandom();
    // The next view is made inside Dispose and this one is destroyed only at the end
    // of the frame: leave the simulation now, or the fixed steps still to come in
    // this frame would let the ended attempt's body take the new course's coins.
    GetGameObject().SetActive(false);
    Dispose();
}

void GameView::Reflect(engine::FieldVisitor& v) {
    AbstractView::Reflect(v);
    v("resetButton", resetButton);
    v("courseContainer", courseContainer);
    v("goalView", goalView);
    v("skybox", skybox);
    v("confetti", confetti);
    v("courseLength", courseLength);
}
