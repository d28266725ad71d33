// The render studio's placement, naming, orbit, spin and model clearing, and the
// one-shot capture's size, colour and the active render texture it leaves alone.
#include <gtest/gtest.h>

#include "core/studio/RenderStudio.h"
#include "core/studio/SimpleCameraCapture.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/render/LayerMask.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace {

class RenderStudioTest : public ::testing::Test {
protected:
    void Frame() { runtime.RunFrame(1.0 / 60); }

    engine::Runtime runtime;
    // Declared after the runtime because its initializer uses it. Members are destroyed in reverse
    // order, so rendering also goes before the runtime it was installed on.
    std::unique_ptr<engine::RenderSystem> rendering = engine::RenderSystem::Install(runtime);
};

// Studios stand 1000 units apart along x, at y = -1000. The first is made when none exist and gets
// x = 0, the second when one exists and gets x = 1000.
TEST_F(RenderStudioTest, StudiosStandInARowFarBelowAndAreFoundByLabel) {
    EXPECT_EQ(RenderStudio::List(), nullptr);
    EXPECT_EQ(RenderStudio::GetStudio("shop"), nullptr);
    RenderStudio* shop = RenderStudio::Create("shop", nullptr);
    RenderStudio* prize = RenderStudio::Create("prize", std::make_shared<engine::RenderTexture>(256, 128));
    EXPECT_EQ(shop->GetTransform().Position(), glm::vec3(0, -1000, 0));
    EXPECT_EQ(prize->GetTransform().Position(), glm::vec3(1000, -1000, 0));
    EXPECT_EQ(shop->GetGameObject().Name(), "RenderStudio - shop");
    EXPECT_EQ(RenderStudio::GetStudio("prize"), prize);
    EXPECT_EQ(RenderStudio::GetStudio("Prize"), nullptr) << "exact match";
    // Given no texture, the studio makes its own, 1000 wide with 32 depth bits; a texture passed
    // in is kept at its own size.
    EXPECT_EQ(shop->renderTexture->Width(), 1000);
    EXPECT_EQ(shop->renderTexture->DepthBits(), 32);
    EXPECT_EQ(prize->renderTexture->Width(), 256);
    EXPECT_FALSE(shop->renderCamera->Enabled());
    // The camera sits on the inner axis, which is a child of the outer one, so turning either axis
    // moves the camera.
    EXPECT_EQ(&shop->renderCamera->GetGameObject(), shop->innerAxis.Get());
    EXPECT_EQ(shop->innerAxis->GetTransform().Parent(), &shop->outerAxis->GetTransform());

    // Destroyed at once, without waiting for a frame, so the list is already shorter on the next
    // line. One studio is left, which gives the next one x = 1 × 1000.
    engine::Scene::Current().DestroyImmediate(shop->GetGameObject());
    ASSERT_EQ(RenderStudio::List()->size(), 1u);
    EXPECT_EQ(RenderStudio::Create("again", nullptr)->GetTransform().Position(), glm::vec3(1000, -1000, 0))
        << "the place comes from the count at creation";
}

// The settings are changed while the camera is running and a frame is run before they are read
// back. The camera orbits the container, and the spin turns the container and not the camera.
TEST_F(RenderStudioTest, TheOrbitDistanceAndSpinFollowTheSettings) {
    RenderStudio* studio = RenderStudio::Create("orbit", nullptr);
    auto texture = studio->StartCamera();
    EXPECT_EQ(texture, studio->renderTexture);
    EXPECT_TRUE(studio->renderCamera->Enabled());
    EXPECT_EQ(studio->renderCamera->TargetTexture(), texture);
    glm::vec3 centre = studio->container->GetTransform().Position();
    glm::vec3 eye = studio->renderCamera->GetTransform().Position();
    EXPECT_NEAR(eye.z - centre.z, 1.0f, 1e-5f) << "distance -1: one unit in front, looking away";

    studio->SetDistance(5);
    studio->SetAngle(0, 30);
    studio->SetFieldOfView(30);
    studio->SetTurnSpeed(2);
    Frame();
    eye = studio->renderCamera->GetTransform().Position();
    EXPECT_NEAR(glm::distance(eye, centre), 5.0f, 1e-4f);
    glm::vec3 toCentre = glm::normalize(centre - eye);
    // A dot product of unit vectors above 0.999 means the view is within about 2.6 degrees of the
    // centre.
    EXPECT_GT(glm::dot(toCentre, studio->renderCamera->GetTransform().Forward()), 0.999f) << "looking at the centre";
    EXPECT_EQ(studio->renderCamera->fieldOfView, 30.0f);
    // With the frame above this makes 60 frames, and 60 × 2 = 120 degrees. The speed counts per
    // frame, not per second.
    for (int i = 0; i < 59; ++i) Frame();
    EXPECT_NEAR(studio->container->GetTransform().LocalEulerAngles().y, 120.0f, 1e-2f) << "2 degrees a frame";
    EXPECT_GE(rendering->GetRenderer().Stats().cameras, 1) << "it renders while started";
    studio->StopCamera();
    Frame();
    // The statistics come from the last frame, so one has to run after the stop before they show
    // no camera.
    EXPECT_EQ(rendering->GetRenderer().Stats().cameras, 0);

    engine::LayerMask::SetLayerName(12, "Studio");
    studio->SetLayer("Studio");
    // The mask is replaced, not added to: only bit 12 is set, so the studio's camera sees that
    // layer alone.
    EXPECT_EQ(studio->renderCamera->cullingMask, 1 << 12);
    engine::ScopedLogCapture capture;
    studio->SetLayer("NoSuchLayer");
    EXPECT_EQ(studio->renderCamera->cullingMask, 1 << 12) << "an unknown name leaves the mask";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "no layer named \"NoSuchLayer\""), 1);
}

TEST_F(RenderStudioTest, ModelsGoInTheContainerAndClearOneByOne) {
    RenderStudio* studio = RenderStudio::Create("models", nullptr);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& model = runtime.GetScene().CreateGameObject("Model");
        // A world position far from the studio makes the check below meaningful: had it been kept,
        // the local position would not be (0, i, 0).
        model.GetTransform().SetPosition({50, 50, 50});
        studio->AddObject(model, {0, i, 0}, {0, 90, 0});
        EXPECT_EQ(model.GetTransform().LocalPosition(), glm::vec3(0, i, 0)) << "the world position is not kept";
        EXPECT_NEAR(model.GetTransform().LocalEulerAngles().y, 90, 1e-3f);
    }
    engine::GameObject& holder = runtime.GetScene().CreateGameObject("Shop");
    holder.GetTransform().SetPosition({3, 0, 0});
    glm::vec3 before = studio->GetTransform().Position();
    // Here the world position is kept, the opposite of AddObject. The holder stands at x = 3, so
    // keeping the local position would have shifted the studio by 3.
    studio->AddTo(holder);
    EXPECT_EQ(studio->GetTransform().Position(), before);

    engine::ScopedLogCapture capture;
    studio->ClearModels();
    // One message is logged for each model removed, and the number in it changes, so "model count
    // 2" turns up once.
    EXPECT_EQ(capture.Count(engine::LogLevel::Message, "model count "), 3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Message, "model count 2"), 1);
    // The emptied container is checked after a frame, which gives the removal time to finish.
    Frame();
    EXPECT_EQ(studio->container->GetTransform().ChildCount(), 0);
}

TEST_F(RenderStudioTest, CaptureRendersOneSquareFrameAndLeavesTheActiveTextureAlone) {
    engine::RenderTexture other(8, 8);
    // A texture that isn't the capture's own is made active, so the check after the capture can
    // tell that it was put back or never replaced.
    engine::RenderTexture::SetActive(&other);
    SimpleCameraCapture capture;
    capture.SetBackgroundColor(engine::Color(0, 0, 1, 1))
        .SetClearFlags(engine::CameraClearFlags::SolidColor)
        .SetPosition({0, 2, -6}, false)
        .SetRotation({10, 0, 0}, false)
        .SetCullingMask({"Default", "UI"})
        .SetCameraRenderMode(true, 3);
    // Layer names become bits: "Default" is layer 0 and "UI" is layer 5, so the mask is 1 + 32 =
    // 33.
    EXPECT_EQ(capture.camera->cullingMask, (1 << 0) | (1 << 5));
    EXPECT_TRUE(capture.camera->orthographic);
    auto shot = capture.Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 1024);
    EXPECT_EQ(shot->Height(), 1024);
    EXPECT_EQ(shot->GetPixel(512, 512), engine::Color(0, 0, 1, 1)) << "the capture camera's background";
    EXPECT_EQ(engine::RenderTexture::Active(), &other);
    // After a capture the camera is off and has no target, so it takes no part in ordinary frames.
    EXPECT_FALSE(capture.camera->Enabled());
    EXPECT_EQ(capture.camera->TargetTexture(), nullptr);

    // The size is read at each capture, so a change applies to the next shot without a new capture
    // object.
    capture.renderTextureSize = 64;
    EXPECT_EQ(capture.Capture()->Width(), 64);
    // The active texture is a local of this test, so it is cleared before that local goes out of
    // scope.
    engine::RenderTexture::SetActive(nullptr);
    capture.Dispose();
    Frame();
    EXPECT_EQ(runtime.GetScene().Find("SimpleCameraCapture"), nullptr);
}

} // namespace
