// The event system end to end: raw pointer events through the input queue, hit
// tests on camera canvases, and the handlers that receive clicks and drags.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/object/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRegistration.h"

using namespace engine;

namespace {

// The screen is 540 x 960 pixels and every canvas 1080 x 1920 units: one unit is half
// a pixel, and the canvas centre (0, 0) is the screen point (270, 480).
constexpr glm::vec2 CENTRE{270, 480};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputSystem::Install(runtime);
        EventSystem::Install(runtime);
        GameObject& events = runtime.GetScene().CreateGameObject("EventSystem");
        events.AddComponent<EventSystem>();
        events.AddComponent<StandaloneInputModule>();
        GameObject& cam = runtime.GetScene().CreateGameObject("UICamera");
        cam.GetTransform().SetPosition({0, 1, -10});
        camera = cam.AddComponent<Camera>();
        canvas = &MakeCanvas("Canvas");
    }

    Canvas& MakeCanvas(const std::string& name) {
        GameObject& o = runtime.GetScene().CreateGameObject(name, nullptr, true);
        auto* c = o.AddComponent<Canvas>();
        c->renderMode = RenderMode::ScreenSpaceCamera;
        c->worldCamera = camera;
        c->planeDistance = 5.0f;
        o.AddComponent<CanvasScaler>();
        return *c;
    }
    /// A UI element with an Image, `size` canvas units, centred at `offset` units from the parent's centre.
    GameObject& MakeElement(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 offset = glm::vec2(0)) {
        GameObject& o = runtime.GetScene().CreateGameObject(name, &parent, true);
        auto& rect = static_cast<RectTransform&>(o.GetTransform());
        rect.sizeDelta = size;
        rect.anchoredPosition = offset;
        o.AddComponent<Image>();
        return o;
    }
    Button& MakeButton(const std::string& name, Transform& parent, glm::vec2 size, int& clicks) {
        auto* button = MakeElement(name, parent, size).AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return *button;
    }

    void Push(const InputEvent& e) { InputQueue::Main().Push(e); }
    void Frame() { runtime.RunFrame(1.0 / 60.0); }
    void Click(glm::vec2 at) {
        Push(InputEvent::PointerDown(at));
        Frame();
        Push(InputEvent::PointerUp(at));
        Frame();
    }

    Runtime runtime;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

struct Journal {
    std::vector<std::string> calls;
    std::vector<PointerEventData> data;
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& c : calls) n += c == name;
        return n;
    }
};

void Record(EventTrigger& trigger, Journal& journal) {
    auto add = [&journal](Event<const PointerEventData&>& event, std::string name) {
        event.AddListener([&journal, name](const PointerEventData& e) {
            journal.calls.push_back(name);
            journal.data.push_back(e);
        });
    };
    add(trigger.pointerDown, "down");
    add(trigger.pointerUp, "up");
    add(trigger.pointerClick, "click");
    add(trigger.beginDrag, "beginDrag");
    add(trigger.drag, "drag");
    add(trigger.endDrag, "endDrag");
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnceWhereverItIsReleased) {
    GameObject& area = MakeElement("Area", canvas->GetTransform(), {400, 400}); // 200 x 200 px
    Journal journal;
    Record(*area.AddComponent<EventTrigger>(), journal);

    Push(InputEvent::PointerDown(CENTRE));
    Frame();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"down"}));

    for (float dx : {5.0f, 10.0f}) { // not more than the 10 px threshold
        Push(InputEvent::PointerMove(CENTRE + glm::vec2(dx, 0)));
        Frame();
    }
    EXPECT_EQ(journal.Count("beginDrag"), 0);

    Push(InputEvent::PointerMove(CENTRE + glm::vec2(11, 0)));
    Frame();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"down", "beginDrag", "drag"}));
    EXPECT_TRUE(journal.data.back().dragging);

    Push(InputEvent::PointerMove(CENTRE + glm::vec2(150, 0))); // off the area: the drag goes on
    Frame();
    Frame(); // held still: no drag event
    Push(InputEvent::PointerUp(CENTRE + glm::vec2(180, 10)));
    Frame();
    Frame();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"down", "beginDrag", "drag", "drag", "drag", "up", "endDrag"}))
        << "the release's own move drags once more; off the area: up and end drag, no click";
    const PointerEventData& end = journal.data.back();
    EXPECT_EQ(end.pressPosition, CENTRE);
    EXPECT_EQ(end.position, CENTRE + glm::vec2(180, 10));
    EXPECT_EQ(end.pointerDrag.Get(), &area);
    EXPECT_EQ(end.pointerId, 0);
    EXPECT_EQ(end.pointerCurrentRaycast.Get(), nullptr);

    // A flick pushed within one frame still begins and ends one drag.
    journal.calls.clear();
    Push(InputEvent::PointerDown(CENTRE));
    Push(InputEvent::PointerMove(CENTRE + glm::vec2(0, 40)));
    Push(InputEvent::PointerUp(CENTRE + glm::vec2(0, 60)));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(journal.Count("beginDrag"), 1);
    EXPECT_EQ(journal.Count("endDrag"), 1);
    EXPECT_EQ(journal.Count("click"), 1) << "released over the trigger that took the press and the drag";
}

TEST_F(EventSystemTest, DraggingFromAButtonHandsTheDragToTheAreaAboveAndCancelsTheClick) {
    GameObject& list = MakeElement("List", canvas->GetTransform(), {800, 800});
    Journal journal;
    Record(*list.AddComponent<EventTrigger>(), journal);
    int clicks = 0;
    Button& item = MakeButton("Item", list.GetTransform(), {200, 200}, clicks);

    Push(InputEvent::PointerDown(CENTRE));
    Frame();
    EXPECT_TRUE(item.IsPressed());
    EXPECT_EQ(journal.Count("down"), 0) << "the button takes the press";
    Push(InputEvent::PointerMove(CENTRE + glm::vec2(0, 30)));
    Frame();
    EXPECT_EQ(journal.Count("beginDrag"), 1);
    EXPECT_FALSE(item.IsPressed()) << "the drag took the pointer from the button";
    Push(InputEvent::PointerUp(CENTRE)); // back over the button
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal.Count("endDrag"), 1);
}

TEST_F(EventSystemTest, ClicksGoToTheTopmostRaycastTarget) {
    int backClicks = 0, frontClicks = 0;
    MakeButton("Back", canvas->GetTransform(), {400, 400}, backClicks);
    MakeButton("Front", canvas->GetTransform(), {200, 200}, frontClicks); // later sibling: drawn on top

    Click(CENTRE);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Click(CENTRE + glm::vec2(75, 0)); // outside Front's 100 px, inside Back's 200 px
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 1);

    // A canvas with a higher sorting order is above, though earlier in the hierarchy;
    // its plain image blocks the buttons below.
    Canvas& popup = MakeCanvas("Popup");
    popup.GetTransform().SetSiblingIndex(0);
    popup.sortingOrder = 1;
    Image* veil = MakeElement("Veil", popup.GetTransform(), {1080, 1920}).GetComponent<Image>();
    EXPECT_EQ(EventSystem::Raycast(CENTRE), &veil->GetGameObject());
    Click(CENTRE);
    EXPECT_EQ(frontClicks, 1);

    veil->raycastTarget = false;
    Click(CENTRE);
    EXPECT_EQ(frontClicks, 2);
    veil->raycastTarget = true;
    popup.sortingOrder = -1;
    Click(CENTRE);
    EXPECT_EQ(frontClicks, 3);
}

TEST_F(EventSystemTest, HiddenOrMissedButtonsGetNoClick) {
    GameObject& panel = runtime.GetScene().CreateGameObject("Panel", &canvas->GetTransform(), true);
    static_cast<RectTransform&>(panel.GetTransform()).sizeDelta = {1080, 1920};
    int clicks = 0;
    MakeButton("Ok", panel.GetTransform(), {200, 200}, clicks);
    int bareClicks = 0;
    GameObject& bare = runtime.GetScene().CreateGameObject("Bare", &canvas->GetTransform(), true);
    static_cast<RectTransform&>(bare.GetTransform()).anchoredPosition = {0, 600};
    bare.AddComponent<Button>()->onClick.AddListener([&] { ++bareClicks; });
    // A hidden full-screen veil on top: inactive, it must not block anything.
    MakeElement("Veil", canvas->GetTransform(), {1080, 1920}).SetActive(false);

    panel.SetActive(false);
    Click(CENTRE);
    EXPECT_EQ(clicks, 0) << "the panel is hidden";
    Click(CENTRE + glm::vec2(0, 300));
    EXPECT_EQ(bareClicks, 0) << "a button without a graphic cannot be hit";
    Click({5, 5}); // on nothing at all

    panel.SetActive(true);
    Click(CENTRE);
    EXPECT_EQ(clicks, 1);

    Push(InputEvent::PointerDown(CENTRE));
    Frame();
    panel.SetActive(false); // hidden while pressed
    Push(InputEvent::PointerUp(CENTRE));
    Frame();
    panel.SetActive(true);
    Frame();
    EXPECT_EQ(clicks, 1);

    Push(InputEvent::PointerDown(CENTRE + glm::vec2(0, 200))); // pressed beside it, released on it
    Frame();
    Push(InputEvent::PointerUp(CENTRE));
    Frame();
    EXPECT_EQ(clicks, 1);

    // A disabled canvas below the root hides what is under it from hit tests.
    auto* nested = panel.AddComponent<Canvas>();
    nested->SetEnabled(false);
    Click(CENTRE);
    EXPECT_EQ(clicks, 1) << "under a disabled nested canvas";
    nested->SetEnabled(true);
    Click(CENTRE);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClicksPushedWithinOneFrameEachGoThroughOnce) {
    int clicks = 0;
    MakeButton("Ok", canvas->GetTransform(), {200, 200}, clicks);
    for (int i = 0; i < 2; ++i) {
        Push(InputEvent::PointerDown(CENTRE));
        Push(InputEvent::PointerUp(CENTRE));
    }
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(clicks, 2);
}

// A drawing surface as a template binds its methods to the area's drag events.
class DragProbe : public Behaviour {
public:
    int begins = 0, ends = 0, taps = 0;
    int beganInFrame = -1, updateSawDragInFrame = -1;
    glm::vec2 tapPosition{0};
    bool isDrawing = false;

    void BeginDrag() {
        ++begins;
        isDrawing = true;
        beganInFrame = Time::FrameCount();
    }
    void EndDrag() {
        ++ends;
        isDrawing = false;
    }
    void Tapped(const PointerEventData& e) {
        ++taps;
        tapPosition = e.position;
    }

protected:
    void Update() override {
        if (isDrawing && updateSawDragInFrame < 0) updateSawDragInFrame = Time::FrameCount();
    }
};

TEST_F(EventSystemTest, TemplateBindingsCallMethodsWithAndWithoutTheEventData) {
    RegisterEngineTypes();
    RegisterUiComponents();
    ComponentRegistry::Instance()
        .Register<DragProbe>("DragProbe")
        .Method("BeginDrag", &DragProbe::BeginDrag)
        .Method("EndDrag", &DragProbe::EndDrag)
        .Method("Tapped", &DragProbe::Tapped);
    canvas->GetGameObject().SetActive(false); // the template brings its own canvas and camera

    std::string why;
    auto prefab = Prefab::FromText(R"({
      "name": "DrawView", "components": [{"type": "DragProbe"}],
      "children": [
        {"name": "UICamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "depth": 1}]},
        {"name": "Canvas", "rectTransform": {},
         "components": [{"type": "Canvas", "renderMode": 1, "planeDistance": 5,
                         "worldCamera": {"ref": "UICamera", "component": "Camera"}},
                        {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
         "children": [
           {"name": "Area", "rectTransform": {"sizeDelta": [400, 400], "anchoredPosition": [0, 200]},
            "components": [{"type": "Image", "color": [1, 1, 1, 0]},
                           {"type": "EventTrigger",
                            "beginDrag": [{"target": {"ref": "", "component": "DragProbe"}, "method": "BeginDrag"}],
                            "endDrag": [{"target": {"ref": "", "component": "DragProbe"}, "method": "EndDrag"}],
                            "pointerClick": [{"target": {"ref": "", "component": "DragProbe"}, "method": "Tapped"}]}]}
         ]}
      ]})",
                                   "DrawView.json", why);
    ASSERT_TRUE(prefab) << why;
    GameObject& view = prefab->Instantiate();
    auto* probe = view.GetComponent<DragProbe>();
    ASSERT_NE(probe, nullptr);

    const glm::vec2 areaCentre = CENTRE + glm::vec2(0, 100); // 200 units up = 100 px
    Push(InputEvent::PointerDown(areaCentre));
    Frame();
    Push(InputEvent::PointerMove(areaCentre + glm::vec2(-20, 20)));
    Frame();
    EXPECT_EQ(probe->begins, 1);
    EXPECT_EQ(probe->updateSawDragInFrame, probe->beganInFrame) << "Update sees a drag in the frame it begins";
    Push(InputEvent::PointerUp(areaCentre + glm::vec2(-40, 20)));
    Frame();
    EXPECT_EQ(probe->ends, 1);
    EXPECT_EQ(probe->taps, 1) << "released over the area that was pressed";
    EXPECT_EQ(probe->tapPosition, areaCentre + glm::vec2(-40, 20));

    Click(CENTRE - glm::vec2(0, 20)); // below the area
    EXPECT_EQ(probe->taps, 1);
}

} // namespace
