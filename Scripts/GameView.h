#pragma once
// GameView: one attempt at one stage. Made from the template
// "Prefabs/Game/GameView" by GameFactory; disposed by ResetAll, after which the
// boot makes the next one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/course/CourseView.h"
#include "Scripts/GameContext.h"
#include "Scripts/progress/StageResults.h"
#include "core/views/AbstractView.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Button.h"

namespace engine {
class Material;
}
class ConfettiView;
struct PlayedStroke;
class DrawView;
class ModelView;
namespace Project {
class PlayerDataManager;
class StageResultsManager;
} // namespace Project

class GameView : public Tessel::Core::AbstractView {
public:
    static inline const char* TEMPLATE_PATH = "Prefabs/Game/GameView";
    /// Game seconds a run may last: a body that keeps rocking without getting anywhere
    /// never counts as stuck, and the player should not wait on it for ever.
    static constexpr double RUN_TIME_LIMIT = 60.0;

    /// Loads the template and instantiates it under `parent` (null: a scene root);
    /// the creation step runs inside. Null (and an error) when the template is missing.
    static GameView* Create(engine::Transform* parent);
    /// The most recently created game view (null once it is destroyed).
    static GameView* Instance() { return instance.Get(); }

    /// Set-up for one stage; called once, right after Create.
    void SetContext(const GameContext& context);
    /// Restart: clears the course generator and disposes this view.
    void ResetAll();
    /// The body's coin report: counts it, plays the coin sound, updates the panel, destroys the coin.
    void OnCollectCoin(engine::GameObject& coinObj);
    /// The body's stall report: the attempt fails.
    void OnModelFreezeZ();

    /// How the attempt ended (for bots, tools and logs; the game's flow never reads it).
    enum class EndReason { None, Goal, Fall, Stuck, Timeout };
    EndReason LastEndReason() const { return endReason; }
    /// Game seconds simulated from the start of the run (the first accepted stroke)
    /// to its end, or to now: the run's physics steps times the fixed step.
    double RunSeconds() const;
    ModelView* Model() const { return modelView.Get(); }
    DrawView* Drawing() const { return drawView.Get(); }
    const std::vector<engine::Ref<CourseView>>& Courses() const { return courses; }
    /// Every piece the stage asks for was made (a piece whose template cannot be
    /// loaded is reported by its creator and leaves a course nobody can finish).
    bool IsCourseComplete() const { return missingCourses == 0; }

    const std::optional<GameContext>& Context() const { return gameContext; }
    int Coin() const { return coin.Value(); }
    /// The coins the attempt can collect (the win panel's "COINS 3/4"): those on the course
    /// before the goal line when it was laid out. The attempt ends as the body's middle
    /// reaches the line, so a coin beyond it can never be taken.
    int CoinTotal() const { return coinTotal; }
    /// What this attempt's win changed in the stage's best result (all false before a win).
    const Project::StageResults::Change& ResultChange() const { return resultChange; }

    /// The share code of this attempt's stroke; none (and `why` says so) before the
    /// stroke or when the stroke cannot be put in a code.
    std::optional<std::string> ShareCode(std::string& why) const;
    /// Plays `run` (a shared stroke of this view's stage) instead of the player: its
    /// stroke is drawn at the pace it was drawn, then the attempt runs, on a
    /// separate record. Call right after SetContext.
    void WatchSharedRun(const PlayedStroke& run);
    bool IsSharedRun() const { return isSharedRun; }
    /// A win or loss here moves the player's stored progress neither way.
    void UseSeparateRecord();
    bool IsOnSeparateRecord() const { return isOnSeparateRecord; }

    /// Forgets the stroke shown as the next retry's ghost (tests).
    static void ResetForTests();

    void Reflect(engine::FieldVisitor& visitor) override;

    // Fields set by the template.
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Transform> courseContainer;
    engine::Ref<engine::Transform> goalView;
    std::shared_ptr<engine::Material> skybox;
    engine::Ref<ConfettiView> confetti;

    // Run state.
    std::shared_ptr<Project::PlayerDataManager> playerDataManager;
    std::shared_ptr<Project::StageResultsManager> stageResults;
    float courseLength = 10;
    int courseCount = 0;
    bool isStartGame = false;
    engine::Ref<engine::Camera> camera;
    float deltaCameraZ = 0;
    float deltaCameraY = 0;
    float currentCourseY = 0;
    engine::rx::ReactiveProperty<int> coin{0};
    std::optional<GameContext> gameContext;
    engine::Ref<engine::Transform> finalCourse;
    bool isEndGame = false;
    bool isOnCourse = true;
    bool isManualCourse = false;

    engine::Ref<DrawView> drawView;
    engine::Ref<ModelView> modelView;
    std::vector<engine::Ref<CourseView>> courses;
    int missingCourses = 0; ///< pieces (or a whole layout) that could not be made

protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    /// A view that goes mid-attempt (a reset) lets the screen sleep again.
    void OnDestroy() override;
    void SetUpLight();

private:
    void OnDrawPoints(const std::vector<glm::vec2>& points, const glm::vec2& start);
    void StartGame();
    void EndGame(bool bFinish);
    void SpawnDynamicCourse();
    void SpawnManualCourse(int stage);
    int GetMaxCourse() const;
    int Stage() const { return gameContext ? gameContext->stage() : 0; }
    /// Scene objects tagged "Coin" at or below `root` whose world z is short of `goalZ`
    /// (every one with `isEveryCoin`: a course without a goal).
    static int CountCoins(const engine::Transform* root, float goalZ, bool isEveryCoin);

    EndReason endReason = EndReason::None;
    int coinTotal = 0;
    Project::StageResults::Change resultChange;
    long runSteps = 0;
    bool isSharedRun = false;
    bool isOnSeparateRecord = false;
    static thread_local engine::Ref<GameView> instance;
};
