// Canvas placement and layout, the canvas scaler, and screen points converted into
// UI rectangles through a camera or an overlay.
#include <gtest/gtest.h>

#include "engine/object/RectTransform.h"
#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

class CanvasTest : public ::testing::Test {
protected:
    RectTransform& MakeRect(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 anchorMin = glm::vec2(0.5f),
                            glm::vec2 anchorMax = glm::vec2(0.5f), glm::vec2 pivot = glm::vec2(0.5f),
                            glm::vec2 position = glm::vec2(0.0f)) {
        auto& rect = static_cast<RectTransform&>(runtime.GetScene().CreateGameObject(name, parent, true).GetTransform());
        rect.sizeDelta = size;
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        return rect;
    }

    Canvas& MakeCanvas(RenderMode mode, Camera* camera, float planeDistance = 100.0f) {
        RectTransform& root = MakeRect("Canvas", nullptr, glm::vec2(100.0f));
        auto* canvas = root.GetGameObject().AddComponent<Canvas>();
        canvas->renderMode = mode;
        canvas->worldCamera = camera;
        canvas->planeDistance = planeDistance;
        root.GetGameObject().AddComponent<CanvasScaler>(); // 1080 x 1920, match 0.5
        return *canvas;
    }

    Camera& MakeCamera(bool orthographic) {
        GameObject& o = runtime.GetScene().CreateGameObject("UICamera");
        o.GetTransform().SetPosition({2, 3, -10});
        o.GetTransform().SetEulerAngles({20, 10, 0});
        auto* camera = o.AddComponent<Camera>();
        camera->orthographic = orthographic;
        return *camera;
    }

    Runtime runtime;
};

TEST_F(CanvasTest, CameraCanvasMapsCanvasUnitsOntoTheCamerasPixels) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera& camera = MakeCamera(ortho);
        Canvas& canvas = MakeCanvas(RenderMode::ScreenSpaceCamera, &camera, 5.0f);
        auto& root = *canvas.GetRectTransform();
        RectTransform& area = MakeRect("Area", &root, {400, 300});
        canvas.UpdateLayout();

        EXPECT_EQ(root.sizeDelta, glm::vec2(1080, 1920)) << "540 x 960 pixels at 0.5 pixel per unit";
        glm::vec3 corners[4];
        root.GetWorldCorners(corners);
        const glm::vec2 expected[4] = {{0, 0}, {0, 960}, {540, 960}, {540, 0}};
        for (int i = 0; i < 4; ++i) {
            glm::vec3 s = camera.WorldToScreenPoint(corners[i]);
            EXPECT_NEAR(s.x, expected[i].x, 0.01f) << "corner " << i;
            EXPECT_NEAR(s.y, expected[i].y, 0.01f) << "corner " << i;
            EXPECT_NEAR(s.z, 5.0f, 1e-4f) << "the canvas lies planeDistance in front";
        }

        glm::vec2 local{-1.0f};
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {270, 480}, &camera, local));
        EXPECT_NEAR(local.x, 0.0f, 1e-2f);
        EXPECT_NEAR(local.y, 0.0f, 1e-2f);
        // The area's top edge is 150 units = 75 pixels above the centre; its right edge 200 units = 100 pixels.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {370, 555}, &camera, local));
        EXPECT_NEAR(local.x, 200.0f, 0.05f);
        EXPECT_NEAR(local.y, 150.0f, 0.05f) << "+H/2 at the top edge";
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {270, 700}, &camera, local));
        EXPECT_NEAR(local.y, 440.0f, 0.1f) << "points outside the rectangle convert too";

        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(area, {369, 554}, &camera));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(area, {270, 560}, &camera));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(area, {375, 480}, &camera));

        glm::vec2 screen = RectTransformUtility::WorldToScreenPoint(&camera, area.TransformPoint({-200, -150, 0}));
        EXPECT_NEAR(screen.x, 170.0f, 0.01f);
        EXPECT_NEAR(screen.y, 405.0f, 0.01f);

        runtime.GetScene().DestroyImmediate(canvas.GetGameObject());
        runtime.GetScene().DestroyImmediate(camera.GetGameObject());
    }
}

TEST_F(CanvasTest, OverlayCanvasIsScreenSpaceAndFollowsTheScreenSize) {
    Canvas& canvas = MakeCanvas(RenderMode::ScreenSpaceOverlay, nullptr);
    // A corner button: 140 units square, 40 units in from the top-right corner.
    RectTransform& button = MakeRect("Reset", canvas.GetRectTransform(), {140, 140}, {1, 1}, {1, 1}, {1, 1}, {-40, -40});
    canvas.UpdateLayout();

    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {520, 940}, nullptr, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-3f) << "the pivot is the top-right corner, 20 px in";
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {451, 871}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {449, 900}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {500, 945}, nullptr));

    Screen::SetSize(1080, 1920); // scale 1
    canvas.UpdateLayout();
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {901, 1741}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {899, 1800}, nullptr));

    // A camera canvas without a camera acts as an overlay.
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.UpdateLayout();
    EXPECT_EQ(canvas.EventCamera(), nullptr);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {901, 1741}, nullptr));
}

TEST_F(CanvasTest, LayoutIsTopDownAndKeepsPositionsSetThroughTheTransform) {
    Canvas& canvas = MakeCanvas(RenderMode::ScreenSpaceOverlay, nullptr); // 1080 x 1920 units
    RectTransform& panel = MakeRect("Panel", canvas.GetRectTransform(), {-100, -200}, {0, 0}, {1, 1});
    RectTransform& bar = MakeRect("Bar", &panel, {0, 100}, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10});
    bar.GetGameObject().SetActive(false); // inactive elements are laid out too
    canvas.UpdateLayout();

    EXPECT_EQ(panel.GetRect().width, 980.0f);
    EXPECT_EQ(panel.GetRect().height, 1720.0f);
    EXPECT_EQ(bar.GetRect().width, 980.0f);
    EXPECT_EQ(glm::vec2(bar.LocalPosition()), glm::vec2(0, 850)) << "10 units below the panel's top edge";

    bar.SetLocalPosition({30, 800, 0}); // an animation moving the element
    canvas.UpdateLayout();
    EXPECT_EQ(glm::vec2(bar.LocalPosition()), glm::vec2(30, 800));
    EXPECT_EQ(bar.anchoredPosition, glm::vec2(30, -60));

    bar.anchoredPosition = {0, -10};
    canvas.UpdateLayout();
    EXPECT_EQ(glm::vec2(bar.LocalPosition()), glm::vec2(0, 850));

    Screen::SetSize(1080, 2160); // a taller screen: the bar stays 10 units under the top
    canvas.UpdateLayout();
    float canvasHeight = canvas.GetRectTransform()->sizeDelta.y;
    EXPECT_FLOAT_EQ(bar.LocalPosition().y, (canvasHeight - 200) / 2 - 10);
}

TEST_F(CanvasTest, ScalerBlendsWidthAndHeightInLogSpace) {
    CanvasScaler scaler; // reference 1080 x 1920
    struct Case {
        glm::vec2 pixels;
        ScreenMatchMode mode;
        float match;
        float scale;
    } cases[] = {
        {{540, 960}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
        {{540, 960}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.5f},
        {{1080, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {{1080, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.5625f},
        {{1080, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.75f},   // geometric mean
        {{1080, 1080}, ScreenMatchMode::MatchWidthOrHeight, 7.0f, 0.5625f}, // clamped to 1
        {{1080, 1080}, ScreenMatchMode::Expand, 0.5f, 0.5625f},
        {{1080, 1080}, ScreenMatchMode::Shrink, 0.5f, 1.0f},
        // The short side against the reference's: a phone turned either way gets one scale.
        {{1170, 2532}, ScreenMatchMode::ShortSide, 0.5f, 1.0833333f},
        {{2532, 1170}, ScreenMatchMode::ShortSide, 0.5f, 1.0833333f},
        {{2532, 1170}, ScreenMatchMode::Expand, 0.5f, 0.609375f}, // what Expand does turned: half the size
        {{540, 540}, ScreenMatchMode::ShortSide, 0.5f, 0.5f},
        {{1170, 2532}, ScreenMatchMode::ExpandTurned, 0.5f, 1.0833333f}, // portrait: Expand
        {{1536, 2048}, ScreenMatchMode::ExpandTurned, 0.5f, 1.0666667f}, // a tablet: Expand, by the height
        {{2532, 1170}, ScreenMatchMode::ExpandTurned, 0.5f, 1.0833333f}, // turned: the portrait size
        {{2048, 1536}, ScreenMatchMode::ExpandTurned, 0.5f, 1.0666667f}, // turned and squat: the turned reference fits
    };
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.pixels), c.scale, 1e-5f)
            << c.pixels.x << "x" << c.pixels.y << " mode " << int(c.mode) << " match " << c.match;
    }
    scaler.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    EXPECT_EQ(scaler.ScaleFactorFor({1080, 1080}), 2.0f);
    // The scale is remembered between calls: a changed reference must still count.
    scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler.screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_NEAR(scaler.ScaleFactorFor({1080, 1080}), 0.5625f, 1e-5f);
    scaler.referenceResolution = {540, 540};
    EXPECT_NEAR(scaler.ScaleFactorFor({1080, 1080}), 2.0f, 1e-5f);
}

} // namespace

namespace {

// Which canvas is a root and which scaler counts follow the components as they
// come and go: a canvas under another lays out through it until that one goes.
TEST_F(CanvasTest, RootsAndScalersFollowTheComponentsThatComeAndGo) {
    Screen::SetSize(540, 960); // half the reference: scale 0.5 with a scaler
    Canvas& outer = MakeCanvas(RenderMode::ScreenSpaceOverlay, nullptr);
    RectTransform& panel = MakeRect("Panel", outer.GetRectTransform(), {50, 50});
    auto* inner = panel.GetGameObject().AddComponent<Canvas>();
    EXPECT_TRUE(outer.IsRootCanvas());
    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(inner->RootCanvas(), &outer);
    ASSERT_EQ(Canvas::RootCanvasesInDrawOrder().size(), 1u);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().front(), &outer);
    EXPECT_FLOAT_EQ(outer.ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(inner->ScaleFactor(), 1.0f) << "no scaler on the inner canvas's object";

    runtime.GetScene().DestroyImmediate(*outer.GetComponent<CanvasScaler>());
    EXPECT_FLOAT_EQ(outer.ScaleFactor(), 1.0f);
    runtime.GetScene().DestroyImmediate(outer);
    EXPECT_TRUE(inner->IsRootCanvas());
    EXPECT_EQ(inner->RootCanvas(), inner);
    ASSERT_EQ(Canvas::RootCanvasesInDrawOrder().size(), 1u);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().front(), inner);
}

} // namespace
