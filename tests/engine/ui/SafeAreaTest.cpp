// The screen's safe area (the insets a notch or a home bar take) and the SafeArea
// element that keeps a canvas's buttons inside it while its backgrounds fill the screen.
#include <gtest/gtest.h>

#include "engine/object/RectTransform.h"
#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SafeArea.h"

using namespace engine;

namespace {

TEST(ScreenSafeAreaTest, IsTheScreenLessItsInsetsAndNeverEmpty) {
    struct Case {
        int width, height;
        ScreenInsets insets;
        Rect expected;
    } cases[] = {
        {540, 960, {}, {0, 0, 540, 960}},
        {1170, 2532, {132, 0, 102, 0}, {0, 102, 1170, 2298}},
        {2532, 1170, {0, 141, 63, 141}, {141, 63, 2250, 1107}},
        {100, 100, {-5, 10, -1, 20}, {20, 0, 70, 100}},   // negative insets count as none
        {100, 100, {150, 0, 50, 0}, {0, 24.75f, 100, 1}}, // more than the screen: shrunk in proportion, a pixel left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeAreaInsets(c.insets);
        Rect r = Screen::SafeArea();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
    // The insets stay when the screen turns.
    Screen::SetSafeAreaInsets({132, 0, 102, 0});
    Screen::SetSize(2532, 1170);
    EXPECT_FLOAT_EQ(Screen::SafeArea().height, 1170 - 234);
}

class SafeAreaTest : public ::testing::Test {
protected:
    RectTransform& MakeRect(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 position) {
        auto& rect = static_cast<RectTransform&>(runtime.GetScene().CreateGameObject(name, parent, true).GetTransform());
        rect.sizeDelta = size;
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        return rect;
    }

    /// A panel as the game's are: a root canvas scaled by the short side, a backdrop
    /// stretched over it, and in a SafeArea a 140-unit button 40 units in from the top
    /// right corner and a label along the bottom edge.
    void MakePanel(RenderMode mode, Camera* camera) {
        RectTransform& root =
            MakeRect("Panel", nullptr, glm::vec2(100.0f), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {});
        canvas = root.GetGameObject().AddComponent<Canvas>();
        canvas->renderMode = mode;
        canvas->worldCamera = camera;
        canvas->planeDistance = 5.0f;
        root.GetGameObject().AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::ShortSide;
        backdrop = &MakeRect("Backdrop", &root, {}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {});
        area = &MakeRect("SafeArea", &root, {}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {});
        area->GetGameObject().AddComponent<SafeArea>();
        button = &MakeRect("Button", area, {140, 140}, {1, 1}, {1, 1}, {1, 1}, {-40, -40});
        label = &MakeRect("Label", area, {400, 80}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0});
    }

    /// The screen box (pixels, lower-left origin) of `rect`: left, bottom, right, top.
    glm::vec4 ScreenBox(const RectTransform& rect) const {
        glm::vec3 corners[4];
        rect.GetWorldCorners(corners);
        glm::vec2 lo = RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), corners[0]);
        glm::vec2 hi = RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), corners[2]);
        return {lo.x, lo.y, hi.x, hi.y};
    }

    Runtime runtime;
    Canvas* canvas = nullptr;
    RectTransform *backdrop = nullptr, *area = nullptr, *button = nullptr, *label = nullptr;
};

TEST_F(SafeAreaTest, ButtonsSitInsideTheSafeAreaAndBackdropsFillTheScreen) {
    GameObject& cameraObject = runtime.GetScene().CreateGameObject("UICamera");
    Camera* camera = cameraObject.AddComponent<Camera>();
    struct Case {
        const char* name;
        int width, height;
        ScreenInsets insets;
        RenderMode mode;
    } cases[] = {
        {"no insets", 540, 960, {}, RenderMode::ScreenSpaceOverlay},
        {"a notch and a home bar", 1170, 2532, {132, 0, 102, 0}, RenderMode::ScreenSpaceOverlay},
        {"turned: the notch on the left", 2532, 1170, {0, 0, 63, 141}, RenderMode::ScreenSpaceOverlay},
        {"through a camera", 1170, 2532, {132, 0, 102, 0}, RenderMode::ScreenSpaceCamera},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeAreaInsets(c.insets);
        MakePanel(c.mode, camera);
        canvas->UpdateLayout();
        const float scale = canvas->ScaleFactor();
        const Rect safe = Screen::SafeArea();
        const glm::vec4 b = ScreenBox(*button), l = ScreenBox(*label), bg = ScreenBox(*backdrop);
        const float tolerance = 0.05f;
        EXPECT_NEAR(b.z, safe.x + safe.width - 40 * scale, tolerance);
        EXPECT_NEAR(b.w, safe.y + safe.height - 40 * scale, tolerance);
        EXPECT_NEAR(b.z - b.x, 140 * scale, tolerance);
        EXPECT_NEAR(l.y, safe.y, tolerance);
        EXPECT_NEAR((l.x + l.z) * 0.5f, safe.x + safe.width * 0.5f, tolerance);
        EXPECT_NEAR(bg.x, 0, tolerance);
        EXPECT_NEAR(bg.y, 0, tolerance);
        EXPECT_NEAR(bg.z, c.width, tolerance);
        EXPECT_NEAR(bg.w, c.height, tolerance);
        runtime.GetScene().DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(SafeAreaTest, ASlideThroughTheLocalPositionIsKeptUntilTheInsetsChange) {
    Screen::SetSize(1170, 2532);
    Screen::SetSafeAreaInsets({132, 0, 102, 0});
    MakePanel(RenderMode::ScreenSpaceOverlay, nullptr);
    canvas->UpdateLayout();
    const glm::vec4 resting = ScreenBox(*button);
    // A panel's entrance moves the whole safe area by its local position, frame by frame.
    area->SetLocalPosition(area->LocalPosition() + glm::vec3(0, -300, 0));
    canvas->UpdateLayout();
    EXPECT_NEAR(ScreenBox(*button).w, resting.w - 300 * canvas->ScaleFactor(), 0.05f);
    area->SetLocalPosition(area->LocalPosition() + glm::vec3(0, 300, 0));
    canvas->UpdateLayout();
    EXPECT_NEAR(ScreenBox(*button).w, resting.w, 0.05f);
    // New insets (the phone turned, a bar appeared) are followed in the same layout.
    Screen::SetSafeAreaInsets({200, 0, 102, 0});
    canvas->UpdateLayout();
    EXPECT_NEAR(ScreenBox(*button).w, 2532 - 200 - 40 * canvas->ScaleFactor(), 0.05f);
}

} // namespace
