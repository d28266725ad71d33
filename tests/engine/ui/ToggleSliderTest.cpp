// Toggles and sliders driven through pointer events, as a player would.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputSystem.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// 540 x 960 pixels, canvases 1080 x 1920 units: a unit is half a pixel, the
// canvas centre is the screen point (270, 480).
constexpr glm::vec2 CENTRE{270, 480};

class ToggleSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        InputSystem::Install(runtime);
        EventSystem::Install(runtime);
        runtime.GetScene().CreateGameObject("EventSystem").AddComponent<EventSystem>();
        GameObject& cam = runtime.GetScene().CreateGameObject("UICamera");
        cam.GetTransform().SetPosition({0, 1, -10});
        auto* camera = cam.AddComponent<Camera>();
        GameObject& root = runtime.GetScene().CreateGameObject("Canvas", nullptr, true);
        canvas = root.AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        canvas->planeDistance = 5.0f;
        root.AddComponent<CanvasScaler>();
    }

    void Frame() { runtime.RunFrame(1.0 / 60.0); }
    void Push(const InputEvent& e) {
        InputQueue::Main().Push(e);
        Frame();
    }
    void Click(glm::vec2 at) {
        Push(InputEvent::PointerDown(at));
        Push(InputEvent::PointerUp(at));
    }

    Runtime runtime;
    Canvas* canvas = nullptr;
};

TEST_F(ToggleSliderTest, AToggleFlipsOnEachClickAndShowsItsCheckMark) {
    GameObject& box = runtime.GetScene().CreateGameObject("Box", &canvas->GetTransform(), true);
    static_cast<RectTransform&>(box.GetTransform()).sizeDelta = {200, 200};
    box.AddComponent<Image>();
    GameObject& check = runtime.GetScene().CreateGameObject("Check", &box.GetTransform(), true);
    auto* mark = check.AddComponent<Image>();
    mark->raycastTarget = false;
    auto* toggle = box.AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Frame();

    Click(CENTRE);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(mark->Enabled()) << "the check mark follows the state";
    Click(CENTRE + glm::vec2(40, 40)); // still inside its 100 px
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->Enabled());
    Click(CENTRE + glm::vec2(60, 0)); // outside
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    toggle->interactable = false;
    Click(CENTRE);
    EXPECT_TRUE(toggle->IsOn()) << "not interactable";
    toggle->interactable = true;
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(heard.size(), 2u) << "no event without a change, none when silent";
    EXPECT_FALSE(mark->Enabled());
}

// A slider 400 units (200 px) wide from a template: its handle's parent is the
// slide area; the handle is what the pointer presses.
const char* SLIDER = R"({"name": "Volume", "rectTransform": {"sizeDelta": [400, 40]},
  "components": [{"type": "Image"}, {"type": "Slider", "minValue": 10, "maxValue": 20, "value": 15,
                  "fillRect": {"ref": "Fill Area/Fill", "component": "RectTransform"},
                  "handleRect": {"ref": "Handle Slide Area/Handle", "component": "RectTransform"}}],
  "children": [
    {"name": "Fill Area", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [{"name": "Fill", "rectTransform": {"sizeDelta": [0, 0]}, "components": [{"type": "Image", "raycastTarget": false}]}]},
    {"name": "Handle Slide Area", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [{"name": "Handle", "rectTransform": {"sizeDelta": [40, 40]}, "components": [{"type": "Image"}]}]}]})";

TEST_F(ToggleSliderTest, ASliderFollowsAPressAndADragAlongItsRectangle) {
    std::string why;
    auto prefab = Prefab::FromText(SLIDER, "Volume.json", why);
    ASSERT_TRUE(prefab) << why;
    auto* slider = prefab->Instantiate(&canvas->GetTransform()).GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Frame();
    RectTransform* handle = slider->handleRect.Get();
    ASSERT_NE(handle, nullptr);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.5f) << "the handle sits at the starting value";
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);

    Push(InputEvent::PointerDown(CENTRE + glm::vec2(50, 0))); // three quarters along
    EXPECT_FLOAT_EQ(slider->Value(), 17.5f);
    for (float x : {60.0f, 80.0f, 150.0f}) Push(InputEvent::PointerMove(CENTRE + glm::vec2(x, 5)));
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f) << "dragged past the end: the maximum";
    Push(InputEvent::PointerMove(CENTRE + glm::vec2(-100, 0)));
    Push(InputEvent::PointerUp(CENTRE + glm::vec2(-100, 0)));
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_NEAR(handle->anchorMin.x, 0.0f, 1e-6f);
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.0f, 1e-6f);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard.front(), 17.5f);
    EXPECT_FLOAT_EQ(heard.back(), 10.0f);

    // Whole numbers and a reversed direction.
    heard.clear();
    slider->SetWholeNumbers(true);
    slider->direction = SliderDirection::RightToLeft;
    Push(InputEvent::PointerDown(CENTRE + glm::vec2(-44, 0))); // 0.28 along from the left: 0.72 from the right
    Push(InputEvent::PointerUp(CENTRE + glm::vec2(-44, 0)));
    EXPECT_FLOAT_EQ(slider->Value(), 17.0f) << "17.2, rounded";
    EXPECT_NEAR(handle->anchorMin.x, 1.0f - 0.7f, 1e-6f) << "measured from the right";

    slider->interactable = false;
    Push(InputEvent::PointerDown(CENTRE));
    Push(InputEvent::PointerUp(CENTRE));
    EXPECT_FLOAT_EQ(slider->Value(), 17.0f);
    slider->SetValue(99.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f) << "code is clamped too";
}

} // namespace
