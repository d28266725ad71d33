// SimpleSubject: synchronous delivery and per-handle unsubscription.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/views/SimpleSubject.h"

using Tessel::Core::ISimpleObservable;
using Tessel::Core::SimpleSubject;

TEST(SimpleSubjectTest, DeliversToEverySubscriberInOrderBeforeOnNextReturns) {
    SimpleSubject subject;
    std::vector<std::string> calls;
    ISimpleObservable& observable = subject;
    auto a = observable.Subscribe([&] { calls.push_back("a"); });
    auto b = observable.Subscribe([&] { calls.push_back("b"); });

    subject.OnNext();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    subject.OnNext();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST(SimpleSubjectTest, DisposingOneHandleStopsOnlyThatAction) {
    SimpleSubject subject;
    int first = 0, second = 0, third = 0;
    auto a = subject.Subscribe([&] { ++first; });
    auto b = subject.Subscribe([&] { ++second; });
    auto c = subject.Subscribe([&] { ++third; });
    subject.OnNext();

    b->Dispose();
    subject.OnNext();
    b->Dispose(); // a second dispose is harmless
    subject.OnNext();

    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 3);
}

TEST(SimpleSubjectTest, HandlesMayOutliveTheSubject) {
    int calls = 0;
    engine::rx::Disposable handle;
    {
        SimpleSubject subject;
        handle = subject.Subscribe([&] { ++calls; });
        subject.OnNext();
    }
    ASSERT_NE(handle, nullptr);
    handle->Dispose();
    EXPECT_EQ(calls, 1);
}
