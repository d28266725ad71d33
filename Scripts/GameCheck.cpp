/*
 * Starts a chosen stage and chains its restarts: each view's disposal calls InstantiateStage again
 * with the same number.
 */
#include "Scripts/GameCheck.h"

#include "Scripts/GameFactory.h"
#include "Scripts/GameView.h"
#include "engine/object/Scene.h"
#include "engine/rx/AddTo.h"
#include "engine/ui/EventSystem.h"

namespace Check::Game {

void GameCheck::PlayStage(int stage) { InstantiateStage(stage); }

void GameCheck::InstantiateStage(int stage) {
    engine::Scene& scene = engine::Scene::Current();
    // The reset button needs an event system to receive clicks. A replay finds the one made
    // earlier and adds no second.
    if (!scene.FindObjectOfType<engine::EventSystem>(true)) {
        engine::GameObject& events = scene.CreateGameObject("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::StandaloneInputModule>();
    }
    auto* view = dynamic_cast<GameView*>(GameFactory::Instantiate(GameContext(stage)));
    if (!view) return;
    // The callback captures only the stage number, and each new view gets its own subscription.
    engine::rx::AddTo(view->OnDispose().Subscribe([stage] { InstantiateStage(stage); }),
                      engine::Ref<engine::GameObject>(&view->GetGameObject()));
}

} // namespace Check::Game
