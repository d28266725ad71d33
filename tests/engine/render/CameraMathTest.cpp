// Camera conversions: the screen convention (origin lower-left, y up, looking
// along +z), round trips between screen and world for both projections, the
// "point N units in front under the pointer" case, rays and target sizes.
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraMathTest : public ::testing::Test {
protected:
    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler) {
        GameObject& o = runtime.GetScene().CreateGameObject("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return *o.AddComponent<Camera>();
    }

    Runtime runtime;
};

TEST_F(CameraMathTest, UnrotatedCameraSeesPlusXRightAndPlusYUp) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.fieldOfView = 90.0f; // half height = distance
    const float aspect = 540.0f / 960.0f;
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {270, 480, 5}, 1e-3f, "centre");
    ExpectNear(camera.WorldToScreenPoint({0, 5, 5}), {270, 960, 5}, 1e-3f, "+y is the top edge");
    ExpectNear(camera.WorldToScreenPoint({5 * aspect, 0, 5}), {540, 480, 5}, 1e-3f, "+x is the right edge");
    ExpectNear(camera.WorldToScreenPoint({-5 * aspect, -5, 5}), {0, 0, 5}, 1e-3f, "lower-left is the origin");

    camera.orthographic = true;
    camera.orthographicSize = 2.0f;
    ExpectNear(camera.WorldToScreenPoint({2 * aspect, 2, 7}), {540, 960, 7}, 1e-3f, "orthographic corner");
    ExpectNear(camera.ScreenToWorldPoint({0, 480, 3}), {-2 * aspect, 0, 3}, 1e-5f, "orthographic edge");
}

TEST_F(CameraMathTest, ScreenAndWorldRoundTripForBothProjections) {
    Camera& camera = MakeCamera({1, 7, -9}, {28, -15, 5});
    camera.fieldOfView = 60.0f;
    const std::vector<glm::vec3> screenPoints = {{270, 480, 5}, {0, 0, 0.5f}, {540, 960, 40}, {33, 900, 12}, {500, 20, 250}};
    for (bool ortho : {false, true}) {
        camera.orthographic = ortho;
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        for (const glm::vec3& s : screenPoints) {
            glm::vec3 world = camera.ScreenToWorldPoint(s);
            ExpectNear(camera.WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z / 10), "screen -> world -> screen");
            // z is the distance along the forward axis.
            EXPECT_NEAR(glm::dot(world - camera.GetTransform().Position(), camera.GetTransform().Forward()), s.z, 1e-3f);
            ExpectNear(camera.ViewportToWorldPoint(camera.ScreenToViewportPoint(s)), world, 1e-3f, "through the viewport");

            // The ray through the point passes through it at every depth.
            Ray ray = camera.ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            glm::vec3 toPoint = world - ray.origin;
            ExpectNear(glm::cross(ray.direction, toPoint), glm::vec3(0), 2e-3f * std::max(1.0f, s.z / 10), "ray hits the point");
            EXPECT_GE(glm::dot(ray.direction, camera.GetTransform().Forward()), 0.0f);
        }
    }
}

TEST_F(CameraMathTest, PointerAtDepthFiveIsFiveUnitsInFrontUnderThePointer) {
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    ExpectNear(camera.ScreenToWorldPoint({270, 480, 5}), {0, 0, -5}, 1e-5f, "screen centre");
    // A quarter of the height above the centre is half the orthographic size up.
    ExpectNear(camera.ScreenToWorldPoint({270, 720, 5}), {0, 4, -5}, 1e-5f, "pointer above the centre");

    camera.orthographic = false;
    camera.fieldOfView = 90.0f;
    ExpectNear(camera.ScreenToWorldPoint({270, 960, 5}), {0, 5, -5}, 1e-4f, "perspective: top edge at depth 5");
}

TEST_F(CameraMathTest, TargetSizeReplacesTheScreen) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(camera.PixelWidth(), 540);
    EXPECT_EQ(camera.PixelHeight(), 960);
    Screen::SetSize(800, 600);
    EXPECT_FLOAT_EQ(camera.Aspect(), 800.0f / 600.0f) << "follows the screen";

    camera.SetTargetSize(256, 128);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    camera.fieldOfView = 90.0f;
    ExpectNear(camera.WorldToScreenPoint({10, 5, 5}), {256, 128, 5}, 1e-3f, "target pixels");
    camera.ClearTargetSize();
    EXPECT_EQ(camera.PixelWidth(), 800);
}

TEST_F(CameraMathTest, AllCamerasAreSortedByDepthAndSkipDisabledOnes) {
    Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
    a.depth = 2;
    b.depth = -1;
    c.depth = 0;
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&b, &c, &a}));
    c.SetEnabled(false);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&b, &a}));
    // Equal depths keep the hierarchy's order, not the order they were (re)enabled in.
    c.depth = -1;
    b.SetEnabled(false);
    c.SetEnabled(true);
    b.SetEnabled(true);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&b, &c, &a}));
    EXPECT_EQ(Camera::Main(), &a) << "no tagged camera: the first in the hierarchy";
}

} // namespace
