#pragma once
// CommonListElement: the parts of one list row or cell, wired in its template so
// that code fills it without searching.
//
//   {"type": "CommonListElement", "id": 3,
//    "texts": [{"ref": "Title", "component": "Text"}], "buttons": [{"ref": "Play", "component": "Button"}]}
//   element->text()->SetText("Stage 3");
//   element->button()->onClick.AddListener([] { ... });
//   element->toggles[0]->onValueChanged.AddListener([](bool on) { ... });
//   element->rawImages[0]->texture = thumbnail;
#include <vector>

#include "core/utilities/CommonContainer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Tessel::Core::UI {

class CommonListElement : public engine::Behaviour {
public:
    int id = 0;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::GameObject>> sceneObjects;
    std::vector<engine::Ref<engine::Toggle>> toggles;
    std::vector<engine::Ref<engine::Slider>> sliders;
    std::vector<engine::Ref<engine::RawImage>> rawImages;
    std::vector<engine::Ref<CommonContainer>> containers;
    std::vector<engine::Ref<CommonListElement>> elements;
    std::vector<engine::Ref<CommonListElement>> templates;

    /// The first entry of buttons / texts / images; null when the list is empty.
    engine::Button* button() const { return buttons.empty() ? nullptr : buttons.front().Get(); }
    engine::Text* text() const { return texts.empty() ? nullptr : texts.front().Get(); }
    engine::Image* image() const { return images.empty() ? nullptr : images.front().Get(); }

    void Reflect(engine::FieldVisitor& visitor) override;
};

} // namespace Tessel::Core::UI
