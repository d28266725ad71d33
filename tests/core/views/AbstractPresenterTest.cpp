// AbstractPresenter: a model and its views are disposed as one group, whichever
// member starts, each member once.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/views/AbstractModel.h"
#include "core/views/AbstractPresenter.h"
#include "core/views/AbstractView.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"

using Tessel::Core::AbstractModel;
using Tessel::Core::AbstractPresenter;
using Tessel::Core::AbstractView;
using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

class TestModel : public AbstractModel {};
class TestView : public AbstractView {};
class NotAView : public engine::Behaviour {};

class TestPresenter : public AbstractPresenter {
public:
    template <class... Args> explicit TestPresenter(Args&&... args) : AbstractPresenter(std::forward<Args>(args)...) {}
};

class AbstractPresenterTest : public ::testing::Test {
protected:
    Ref<TestView> MakeView(const std::string& name) {
        GameObject& o = runtime.GetScene().CreateGameObject(name);
        TestView* view = o.AddComponent<TestView>();
        view->OnDispose().Subscribe([this, name] { fired.push_back(name); });
        return view;
    }
    std::shared_ptr<TestModel> MakeModel() {
        auto m = std::make_shared<TestModel>();
        m->OnDispose().Subscribe([this] { fired.push_back("model"); });
        return m;
    }

    engine::Runtime runtime;
    std::vector<std::string> fired;
};

} // namespace

TEST_F(AbstractPresenterTest, AnyMemberDisposesTheWholeGroupOnce) {
    const std::map<std::string, std::function<void(TestModel&, std::vector<Ref<TestView>>&, TestPresenter&)>> starters{
        {"model", [](TestModel& m, auto&, auto&) { m.Dispose(); }},
        {"view1", [](auto&, std::vector<Ref<TestView>>& v, auto&) { v[0]->Dispose(); }},
        {"view2", [](auto&, std::vector<Ref<TestView>>& v, auto&) { v[1]->Dispose(); }},
        {"view3", [](auto&, std::vector<Ref<TestView>>& v, auto&) { v[2]->Dispose(); }},
        {"presenter", [](auto&, auto&, TestPresenter& p) { p.Dispose(); }},
    };
    for (const auto& [name, start] : starters) {
        SCOPED_TRACE(name);
        fired.clear();
        auto model = MakeModel();
        std::vector<Ref<TestView>> views{MakeView("view1"), MakeView("view2"), MakeView("view3")};
        TestPresenter presenter(model, views[0], views[1], views[2]);

        start(*model, views, presenter);
        presenter.Dispose(); // disposing again changes nothing

        std::vector<std::string> once = fired;
        std::sort(once.begin(), once.end());
        EXPECT_EQ(once, (std::vector<std::string>{"model", "view1", "view2", "view3"}));
        EXPECT_TRUE(model->IsDisposed());
        for (auto& v : views) {
            ASSERT_TRUE(v);
            EXPECT_TRUE(v->IsDisposed());
            EXPECT_TRUE(v->GetGameObject().IsDestroyRequested());
        }
        runtime.RunFrame(1.0 / 60);
        for (auto& v : views) EXPECT_FALSE(v);
    }
}

TEST_F(AbstractPresenterTest, DisposingTheSecondViewStartsWithItThenModelThenTheOthersInOrder) {
    auto model = MakeModel();
    auto v1 = MakeView("view1"), v2 = MakeView("view2"), v3 = MakeView("view3");
    TestPresenter presenter(model, v1, v2, v3);

    v2->Dispose();
    EXPECT_EQ(fired, (std::vector<std::string>{"view2", "model", "view1", "view3"}));
}

TEST_F(AbstractPresenterTest, FiveViewConstructorLeavesOutAnAbsentView) {
    auto model = MakeModel();
    auto v1 = MakeView("view1"), v2 = MakeView("view2"), v4 = MakeView("view4"), v5 = MakeView("view5");
    // Any component of a view's object stands for the view.
    Ref<Component> v4Transform = &v4->GetTransform();
    TestPresenter presenter(model, v1, v2, nullptr, v4Transform, v5);

    const auto& views = presenter.Views();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_TRUE(views[0] == Ref<Component>(v1));
    EXPECT_TRUE(views[1] == Ref<Component>(v2));
    EXPECT_TRUE(views[2] == v4Transform);
    EXPECT_TRUE(views[3] == Ref<Component>(v5));
    EXPECT_EQ(presenter.Model(), model);

    v4->Dispose(); // bound through its Transform
    EXPECT_EQ(fired, (std::vector<std::string>{"view4", "model", "view1", "view2", "view5"}));
}

TEST_F(AbstractPresenterTest, DestroyedOptionalViewIsLeftOutAndFirstViewIsRequired) {
    auto model = MakeModel();
    auto v1 = MakeView("view1"), gone = MakeView("gone");
    runtime.GetScene().DestroyImmediate(gone->GetGameObject());

    TestPresenter presenter(model, v1, gone);
    EXPECT_EQ(presenter.Views().size(), 1u);
    EXPECT_THROW(TestPresenter(model, gone, v1), std::invalid_argument);
}

TEST_F(AbstractPresenterTest, ComponentWithoutAViewIsNotBoundButItsObjectGoesWithTheGroup) {
    auto model = MakeModel();
    auto view = MakeView("view");
    GameObject& plain = runtime.GetScene().CreateGameObject("plain");
    Ref<NotAView> other = plain.AddComponent<NotAView>();
    Ref<Component> gone = MakeView("gone");
    runtime.GetScene().DestroyImmediate(gone->GetGameObject());
    TestPresenter presenter(model, std::vector<Ref<Component>>{other, gone, view});

    runtime.GetScene().DestroyImmediate(plain); // not bound: the group stays
    EXPECT_TRUE(fired.empty());

    GameObject& plain2 = runtime.GetScene().CreateGameObject("plain2");
    Ref<NotAView> other2 = plain2.AddComponent<NotAView>();
    TestPresenter presenter2(MakeModel(), std::vector<Ref<Component>>{other2});
    presenter2.Dispose();
    EXPECT_TRUE(plain2.IsDestroyRequested());

    presenter.Dispose(); // skips the destroyed members
    EXPECT_EQ(fired, (std::vector<std::string>{"model", "model", "view"}));
}

TEST_F(AbstractPresenterTest, DestroyingThePresenterUnbindsTheGroup) {
    auto model = MakeModel();
    auto v1 = MakeView("view1"), v2 = MakeView("view2");
    auto presenter = std::make_unique<TestPresenter>(model, v1, v2);
    presenter.reset();

    v1->Dispose();
    EXPECT_EQ(fired, (std::vector<std::string>{"view1"}));
    EXPECT_FALSE(model->IsDisposed());
    EXPECT_FALSE(v2->IsDisposed());
}

TEST_F(AbstractPresenterTest, PresenterDestroyedMidDisposalStillFinishesTheGroup) {
    for (bool startWithPresenter : {true, false}) {
        SCOPED_TRACE(startWithPresenter ? "presenter" : "view1");
        auto model = std::make_shared<TestModel>();
        std::unique_ptr<TestPresenter> presenter;
        // Subscribed before the presenter binds, so it runs before the presenter's own handler.
        model->OnDispose().Subscribe([&] { presenter.reset(); });
        auto v1 = MakeView("view1"), v2 = MakeView("view2");
        presenter = std::make_unique<TestPresenter>(model, v1, v2);

        if (startWithPresenter) {
            TestPresenter* raw = presenter.get();
            raw->Dispose();
        } else {
            v1->Dispose();
        }
        EXPECT_EQ(presenter, nullptr);
        EXPECT_TRUE(model->IsDisposed());
        EXPECT_TRUE(v1->IsDisposed());
        EXPECT_TRUE(v2->IsDisposed());
    }
}
