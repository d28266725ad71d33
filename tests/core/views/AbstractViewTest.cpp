// AbstractView: OnDispose fires once while the whole object tree still stands;
// the tree is gone after the frame.
#include <gtest/gtest.h>

#include "core/views/AbstractView.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"

using Tessel::Core::AbstractView;

namespace {

class TestView : public AbstractView {};

class AbstractViewTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Scene& scene = runtime.GetScene();
};

} // namespace

TEST_F(AbstractViewTest, OnDisposeSeesTheTreeThenItGoesAtTheEndOfTheFrame) {
    engine::GameObject& root = scene.CreateGameObject("View");
    engine::GameObject& child = scene.CreateGameObject("Child", &root.GetTransform());
    engine::Ref<TestView> view = root.AddComponent<TestView>();
    engine::Ref<engine::GameObject> rootRef = &root, childRef = &child;

    int calls = 0;
    bool sawTree = false, sawRequest = false;
    engine::Ref<engine::GameObject> successor;
    view->OnDispose().Subscribe([&] {
        ++calls;
        sawTree = rootRef && childRef && view && childRef->GetTransform().Parent() == &rootRef->GetTransform();
        sawRequest = rootRef->IsDestroyRequested();
        successor = &scene.CreateGameObject("Next"); // the boot builds the next view here
    });

    view->Dispose();
    view->Dispose();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawTree);
    EXPECT_TRUE(sawRequest);
    EXPECT_TRUE(view->IsDisposed());
    EXPECT_TRUE(rootRef && childRef);

    runtime.RunFrame(1.0 / 60);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(view);
    EXPECT_TRUE(successor);
    EXPECT_EQ(calls, 1);
}

TEST_F(AbstractViewTest, SubscriberMayDestroyTheViewAtOnce) {
    engine::GameObject& root = scene.CreateGameObject("View");
    engine::Ref<TestView> view = root.AddComponent<TestView>();
    int later = 0;
    view->OnDispose().Subscribe([&] { scene.DestroyImmediate(root); });
    view->OnDispose().Subscribe([&] { ++later; });

    view->Dispose();
    EXPECT_FALSE(view);
    EXPECT_EQ(later, 1); // the delivery in progress finishes
    runtime.RunFrame(1.0 / 60);
}
