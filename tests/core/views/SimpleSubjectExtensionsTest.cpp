// A button's clicks as callbacks and as a SimpleSubject.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/views/SimpleSubjectExtensions.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"

using Tessel::Core::SimpleSubjectExtensions;
using engine::Ref;

namespace {

class SimpleSubjectExtensionsTest : public ::testing::Test {
protected:
    Ref<engine::Button> MakeButton() { return runtime.GetScene().CreateGameObject("Button").AddComponent<engine::Button>(); }
    engine::Runtime runtime;
};

} // namespace

TEST_F(SimpleSubjectExtensionsTest, ClickCallbacksRunPerClickUntilTheirHandleIsDisposed) {
    using Subscriber = engine::rx::Disposable (*)(engine::Button&, std::function<void()>);
    const std::vector<std::pair<const char*, Subscriber>> cases{
        {"SimpleSubscribe", &SimpleSubjectExtensions::SimpleSubscribe},
        {"OnClickAsSimpleObservable", &SimpleSubjectExtensions::OnClickAsSimpleObservable},
    };
    for (const auto& [name, subscribe] : cases) {
        SCOPED_TRACE(name);
        auto button = MakeButton();
        int mine = 0, other = 0;
        auto handle = subscribe(*button, [&] { ++mine; });
        auto otherHandle = subscribe(*button, [&] { ++other; });
        button->Click();
        button->Click();
        handle->Dispose();
        button->Click();
        EXPECT_EQ(mine, 2);
        EXPECT_EQ(other, 3);
    }
}

TEST_F(SimpleSubjectExtensionsTest, ClickSubjectFiresPerClickUntilTheButtonsObjectIsDestroyed) {
    auto button = MakeButton();
    int clicks = 0;
    // The subject is not kept by the caller: the click stream holds it.
    auto handle = SimpleSubjectExtensions::OnClickAsSimpleSubject(*button)->Subscribe([&] { ++clicks; });
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->Click();
    EXPECT_EQ(clicks, 2);

    engine::Destroy(button->GetGameObject());
    runtime.RunFrame(1.0 / 60);
    EXPECT_FALSE(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SimpleSubjectExtensionsTest, ClickSubjectStopsAsSoonAsTheObjectIsTornDown) {
    // Destroy listeners run before the components go: a click made from one (by
    // another object's teardown) must already find the stream ended.
    auto button = MakeButton();
    int clicks = 0;
    auto subject = SimpleSubjectExtensions::OnClickAsSimpleSubject(*button);
    subject->Subscribe([&] { ++clicks; });
    button->GetGameObject().AddDestroyListener([&] {
        if (button) button->onClick.Invoke();
    });
    engine::DestroyImmediate(button->GetGameObject());
    EXPECT_EQ(clicks, 0);
}

TEST_F(SimpleSubjectExtensionsTest, ClickSubjectOfADetachedButtonNeverFires) {
    engine::GameObject detached("Detached");
    auto* button = detached.AddComponent<engine::Button>();
    int clicks = 0;
    auto subject = SimpleSubjectExtensions::OnClickAsSimpleSubject(*button);
    subject->Subscribe([&] { ++clicks; });
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 0);
}
