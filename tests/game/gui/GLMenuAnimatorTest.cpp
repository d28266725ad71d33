// The main menu's star is posed by an animator running its controller asset
// (Animators/MenuStar): two screenshots half a pulse apart show it at its
// smallest and at its largest, and clearing the controller's parameter brings it
// to rest at its own size.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Scripts/GameRegistration.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/object/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/render/GlTestWorld.h"

using namespace testsupport;

namespace {

const engine::Color GOLD(1.0f, 0.8f, 0.1f, 1.0f);

/// Pixels of the star's gold along the screen row through its centre.
int StarWidth(const GlTestWorld& world, int y) {
    int count = 0;
    for (int x = 0; x < engine::Screen::DEFAULT_WIDTH; ++x) count += Near(world.Pixel(x, y), GOLD, 0.05f);
    return count;
}

/// With TUMBLE_SHOT_DIR set, the last frame goes there as a PNG, to look at the pair.
void SaveFrame(GlTestWorld& world, const std::string& name) {
    const char* folder = std::getenv("TUMBLE_SHOT_DIR");
    if (!folder || !*folder) return;
    const auto& frame = world.Rendering().LastFrame();
    engine::Texture2D image(frame.width, frame.height);
    image.MutablePixels() = frame.rgba;
    std::string why;
    EXPECT_TRUE(image.EncodeToPngFile((std::filesystem::path(folder) / name).string(), why)) << why;
}

TEST(GLMenuAnimator, TheStarPulsesByItsControllerInAScreenshotPair) {
    RegisterGameTypes();
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    engine::AnimationSystem::Install(world.Runtime());
    world.MakeCamera({0, 0, -10});
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/GUI/UIMainMenu");
    ASSERT_TRUE(prefab);
    engine::GameObject* menu = engine::Instantiate(prefab, nullptr);
    ASSERT_NE(menu, nullptr);
    engine::Transform* star = menu->GetTransform().Find("SafeArea/Title/Star");
    ASSERT_NE(star, nullptr);
    auto* animator = star->GetGameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->HasController()) << "the template names its controller asset";
    EXPECT_EQ(animator->CurrentStateName(), "Pulse");

    // The star's row and size on the screen, at half a pixel a canvas unit (the
    // panel's 1080x1920 layout on the 540x960 screen).
    auto* starRect = engine::AsRectTransform(star);
    ASSERT_NE(starRect, nullptr);
    engine::Canvas::UpdateAllLayouts();
    glm::vec3 corners[4];
    starRect->GetWorldCorners(corners);
    const int row = static_cast<int>((corners[0].y + corners[1].y) * 0.5f);
    const float size = starRect->sizeDelta.x * 0.5f; // pixels at rest
    world.Frame();                                   // 1/60 s into the pulse: scale 0.6
    SaveFrame(world, "menu-star-small.png");
    int small = StarWidth(world, row);
    for (int i = 0; i < 29; ++i) world.Frame(); // half a second: the peak, scale 1.2
    SaveFrame(world, "menu-star-large.png");
    int large = StarWidth(world, row);
    EXPECT_NEAR(small, 0.6f * size, 3);
    EXPECT_NEAR(large, 1.2f * size, 3);
    EXPECT_NEAR(star->LocalScale().x, 1.2f, 1e-3f);

    animator->SetBool("isPulsing", false);
    for (int i = 0; i < 30; ++i) world.Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
    EXPECT_NEAR(StarWidth(world, row), size, 3) << "at rest: its own size";
}

} // namespace
