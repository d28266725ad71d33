#include "Scripts/GUI/GameScreenView.h"

#include <stdexcept>
#include <string>

#include "core/screens/ScreenLoader.h"

#include "engine/object/GameObject.h"
#include "engine/object/FieldVisitor.h"
#include "engine/rx/AddTo.h"
#include "engine/ui/Text.h"

GameScreenView* GameScreenView::Create() {
    auto* view = Tessel::Core::ScreenLoader::Load<GameScreenView>(TEMPLATE_PATH, SCREEN_SLOT);
    if (!view) throw std::runtime_error(std::string(TEMPLATE_PATH) + " has no GameScreenView");
    return view;
}

void GameScreenView::UpdateCoin(engine::rx::ReactiveProperty<int>& coin) {
    engine::Ref<engine::Text> label = textCoin;
    engine::rx::AddTo(coin.Subscribe([label](const int& value) {
        if (label) label->SetText(std::string("x").append(std::to_string(value)));
    }),
                      engine::Ref<engine::GameObject>(&GetGameObject()));
}

void GameScreenView::Reflect(engine::FieldVisitor& v) {
    AbstractView::Reflect(v);
    v("textCoin", textCoin);
}
