// The render registry in runs that never render (headless): renderers made and
// destroyed attempt after attempt must not leave a slot each behind.
#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

TEST(RenderRegistryTest, ListsStayBoundedWhenNothingRendersThem) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    GameObject& kept = scene.CreateGameObject("Kept");
    kept.AddComponent<MeshRenderer>();
    const size_t before = RenderRegistry::Renderables().size();
    for (int i = 0; i < 10000; ++i) {
        GameObject& made = scene.CreateGameObject("Made");
        made.AddComponent<MeshRenderer>();
        DestroyImmediate(made);
    }
    EXPECT_LE(RenderRegistry::Renderables().size(), before + 64);
    int live = 0;
    for (Renderable* r : RenderRegistry::Renderables()) live += r ? 1 : 0;
    EXPECT_GE(live, 1) << "the one still alive stays listed";
}

// Each member's slot must follow it through compaction: a stale slot would, when
// its member goes, blank another member's entry.
TEST(RenderRegistryTest, AMemberLeavesItsOwnEntryAfterTheListWasCompacted) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    RenderRegistry::Compact();
    const size_t base = RenderRegistry::Renderables().size();
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    GameObject& c = scene.CreateGameObject("C");
    Renderable* rb = b.AddComponent<MeshRenderer>();
    a.AddComponent<MeshRenderer>();
    c.AddComponent<MeshRenderer>();
    rb->SetEnabled(false);
    rb->SetEnabled(true); // rejoins at the end: [a, c, b]
    DestroyImmediate(a);
    RenderRegistry::Compact(); // [c, b]
    DestroyImmediate(c);
    RenderRegistry::Compact();
    ASSERT_EQ(RenderRegistry::Renderables().size(), base + 1);
    EXPECT_EQ(RenderRegistry::Renderables().back(), rb);
    DestroyImmediate(b);
    RenderRegistry::Compact();
    EXPECT_EQ(RenderRegistry::Renderables().size(), base);
}

} // namespace
} // namespace engine
