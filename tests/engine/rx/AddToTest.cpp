#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/rx/AddTo.h"
#include "engine/rx/Subject.h"

using namespace engine;

TEST(RxAddTo, SubscriptionEndsWithItsObjectEvenWhenTheHandleWasDropped) {
    Runtime runtime;
    rx::Subject<rx::Unit> subject;
    int calls = 0;
    GameObject& o = runtime.GetScene().CreateGameObject("Owner");
    rx::AddTo(subject.Subscribe([&] { ++calls; }), Ref<GameObject>(&o));
    subject.OnNext();
    Destroy(o);
    runtime.RunFrame(0.016);
    subject.OnNext();
    EXPECT_EQ(calls, 1);
}

TEST(RxAddTo, TyingToAGoneObjectDisposesAtOnce) {
    Runtime runtime;
    rx::Subject<rx::Unit> subject;
    int calls = 0;
    Ref<GameObject> gone(&runtime.GetScene().CreateGameObject("Gone"));
    DestroyImmediate(*gone);
    rx::AddTo(subject.Subscribe([&] { ++calls; }), gone);
    subject.OnNext();
    EXPECT_EQ(calls, 0);
}
