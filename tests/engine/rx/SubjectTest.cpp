#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine::rx {
namespace {

// Subscribers named "a", "b", ... that log "name:value" and may run an extra
// action on each value.
class RxSubject : public ::testing::Test {
public:
    void Add(const std::string& name, std::function<void(int)> extra = {}) {
        handles[name] = subject.Subscribe([this, name, extra](const int& value) {
            log.push_back(name + ":" + std::to_string(value));
            if (extra) extra(value);
        });
    }
    Subject<int> subject;
    std::map<std::string, Disposable> handles;
    std::vector<std::string> log;
};

TEST_F(RxSubject, DeliversSynchronouslyInSubscriptionOrder) {
    Add("a");
    Add("b");
    subject.OnNext(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(RxSubject, DisposingAHandleStopsOnlyThatSubscriber) {
    Add("a");
    Add("b");
    handles["a"]->Dispose();
    handles["a"]->Dispose();
    subject.OnNext(1);
    EXPECT_EQ(log, std::vector<std::string>{"b:1"});
    EXPECT_TRUE(subject.HasObservers());
    handles["b"]->Dispose();
    EXPECT_FALSE(subject.HasObservers());
}

struct ReentrancyCase {
    const char* name;
    std::function<void(RxSubject&)> onBReceivingOne; // what subscriber "b" does on value 1
    std::vector<std::string> expected;               // the log after OnNext(1), OnNext(2)
};

void PrintTo(const ReentrancyCase& c, std::ostream* out) { *out << c.name; }

class RxSubjectReentrancy : public RxSubject, public ::testing::WithParamInterface<ReentrancyCase> {};

// Subscribers a, b, c; b acts while the value 1 is being delivered.
TEST_P(RxSubjectReentrancy, DeliveryStaysConsistent) {
    const ReentrancyCase& c = GetParam();
    Add("a");
    Add("b", [this, &c](int value) {
        if (value == 1) c.onBReceivingOne(*this);
    });
    Add("c");
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rx, RxSubjectReentrancy,
    ::testing::Values(
        ReentrancyCase{"DisposesItself", [](RxSubject& s) { s.handles["b"]->Dispose(); }, {"a:1", "b:1", "c:1", "a:2", "c:2"}},
        ReentrancyCase{"DisposesALaterOne", [](RxSubject& s) { s.handles["c"]->Dispose(); }, {"a:1", "b:1", "a:2", "b:2"}},
        ReentrancyCase{
            "DisposesAnEarlierOne", [](RxSubject& s) { s.handles["a"]->Dispose(); }, {"a:1", "b:1", "c:1", "b:2", "c:2"}},
        ReentrancyCase{"SubscribesANewOne", [](RxSubject& s) { s.Add("d"); }, {"a:1", "b:1", "c:1", "a:2", "b:2", "c:2", "d:2"}},
        ReentrancyCase{"SendsANestedValue",
                       [](RxSubject& s) { s.subject.OnNext(9); },
                       {"a:1", "b:1", "a:9", "b:9", "c:9", "c:1", "a:2", "b:2", "c:2"}},
        ReentrancyCase{"DisposesAllAndResubscribes",
                       [](RxSubject& s) {
                           for (auto& entry : s.handles) entry.second->Dispose();
                           s.Add("a");
                       },
                       {"a:1", "b:1", "a:2"}}),
    [](const ::testing::TestParamInfo<ReentrancyCase>& info) { return std::string(info.param.name); });

TEST(RxSubjectLifetime, HandlesOutliveTheSubject) {
    auto subject = std::make_unique<Subject<int>>();
    auto payload = std::make_shared<int>(0);
    Disposable handle = subject->Subscribe([payload](const int&) {});
    subject.reset();
    EXPECT_EQ(payload.use_count(), 1) << "the subject owns its callbacks";
    handle->Dispose(); // must be a safe no-op
}

TEST(RxSubjectLifetime, SubscriberMayDestroyTheSubjectDuringDelivery) {
    auto subject = std::make_unique<Subject<int>>();
    std::vector<std::string> log;
    Disposable first = subject->Subscribe([&](const int&) {
        log.push_back("first");
        subject.reset();
    });
    Disposable second = subject->Subscribe([&](const int&) { log.push_back("second"); });
    subject->OnNext(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    first->Dispose();
    second->Dispose();
}

TEST(RxSubjectLifetime, DisposingReleasesTheCallback) {
    Subject<int> subject;
    auto payload = std::make_shared<int>(0);
    Disposable handle = subject.Subscribe([payload](const int&) {});
    handle->Dispose();
    EXPECT_EQ(payload.use_count(), 1);
}

TEST(RxSubjectCompletion, CompletesOnceAndIgnoresLaterValues) {
    Subject<int> subject;
    std::vector<std::string> log;
    subject.Subscribe([&](const int& v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("done"); });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnCompleted();
    subject.OnNext(2);
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_TRUE(subject.IsCompleted());

    Disposable late = subject.Subscribe([&](const int&) { log.push_back("late value"); }, [&] { log.push_back("late done"); });
    ASSERT_NE(late, nullptr);
    late->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "done", "late done"}));
}

TEST(RxSubjectUnit, ParameterlessSubscribeAndOnNext) {
    Subject<Unit> clicked;
    int clicks = 0;
    Disposable handle = clicked.Subscribe([&] { ++clicks; });
    clicked.OnNext();
    clicked.OnNext(Unit{});
    handle->Dispose();
    clicked.OnNext();
    EXPECT_EQ(clicks, 2);
}

TEST(RxReactiveProperty, SubscribeGetsCurrentValueThenOnlyChanges) {
    ReactiveProperty<int> coin{3};
    std::vector<int> seen;
    Disposable handle = coin.Subscribe([&](const int& v) { seen.push_back(v); });
    coin.SetValue(4);
    coin.SetValue(4);
    coin.SetValue(5);
    handle->Dispose();
    coin.SetValue(6);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(coin.Value(), 6);
    EXPECT_FALSE(coin.HasObservers());
}

TEST(RxReactiveProperty, ChangeMadeDuringTheFirstCallIsNotLost) {
    ReactiveProperty<int> property{0};
    std::vector<int> seen;
    property.Subscribe([&](const int& v) {
        seen.push_back(v);
        if (v == 0) property.SetValue(1);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(RxReactiveProperty, FirstAndLaterCallsShareTheCallbackState) {
    ReactiveProperty<int> property{0};
    std::vector<int> callNumbers;
    property.Subscribe([&callNumbers, calls = 0](const int&) mutable { callNumbers.push_back(++calls); });
    property.SetValue(1);
    EXPECT_EQ(callNumbers, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace engine::rx
