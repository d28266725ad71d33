// AbstractModel: one notification, then the model's subscriptions end.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/views/AbstractModel.h"
#include "engine/rx/Disposable.h"

using Tessel::Core::AbstractModel;

namespace {

class PlainModel : public AbstractModel {};

// Not idempotent on purpose: shows every Dispose call that reaches it.
struct CountingDisposable : engine::rx::IDisposable {
    explicit CountingDisposable(std::vector<std::string>& events) : events(events) {}
    void Dispose() override { events.push_back("disposable"); }
    std::vector<std::string>& events;
};

} // namespace

TEST(AbstractModelTest, FiresOnceThenEndsItsDisposablesOnce) {
    auto model = std::make_shared<PlainModel>();
    std::vector<std::string> events;
    model->OnDispose().Subscribe([&] { events.push_back("OnDispose"); });
    model->disposables.Add(std::make_shared<CountingDisposable>(events));

    EXPECT_FALSE(model->IsDisposed());
    model->Dispose();
    model->Dispose();

    EXPECT_TRUE(model->IsDisposed());
    EXPECT_EQ(events, (std::vector<std::string>{"OnDispose", "disposable"}));
}

TEST(AbstractModelTest, SubscriberMayReleaseTheLastOwner) {
    auto model = std::make_shared<PlainModel>();
    std::weak_ptr<PlainModel> watch = model;
    std::vector<std::string> events;
    model->disposables.Add(std::make_shared<CountingDisposable>(events));
    model->OnDispose().Subscribe([&] { model.reset(); });

    PlainModel* raw = model.get(); // `model` is reset during the call
    raw->Dispose();

    EXPECT_EQ(events, (std::vector<std::string>{"disposable"}));
    EXPECT_TRUE(watch.expired());
}
