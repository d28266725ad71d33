#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::rx {
namespace {

TEST(RxDisposable, ActionRunsOnceEvenWhenDisposedFromInsideItself) {
    int runs = 0;
    Disposable handle;
    handle = MakeDisposable([&] {
        ++runs;
        handle->Dispose();
    });
    handle->Dispose();
    handle->Dispose();
    EXPECT_EQ(runs, 1);
}

TEST(RxDisposable, ActionCapturesAreReleasedAfterRunning) {
    auto payload = std::make_shared<int>(0);
    Disposable handle = MakeDisposable([payload] {});
    EXPECT_EQ(payload.use_count(), 2);
    handle->Dispose();
    EXPECT_EQ(payload.use_count(), 1);
}

class RxComposite : public ::testing::Test {
protected:
    Disposable Recording(const std::string& name) {
        return MakeDisposable([this, name] { log.push_back(name); });
    }
    std::vector<std::string> log;
    CompositeDisposable group;
};

TEST_F(RxComposite, DisposesEveryMemberOnceInInsertionOrder) {
    group.Add(Recording("a"));
    group.Add(nullptr);
    group.Add(Recording("b"));
    group.Add(Recording("c"));
    EXPECT_EQ(group.Count(), 3u);

    group.Dispose();
    group.Dispose();

    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(group.IsDisposed());
    EXPECT_EQ(group.Count(), 0u);
}

TEST_F(RxComposite, AddAfterDisposeDisposesAtOnce) {
    group.Dispose();
    group.Add(Recording("late"));
    EXPECT_EQ(log, std::vector<std::string>{"late"});
    EXPECT_EQ(group.Count(), 0u);
}

TEST_F(RxComposite, RemoveDisposesOnlyThatMember) {
    Disposable b = Recording("b");
    group.Add(Recording("a"));
    group.Add(b);

    EXPECT_TRUE(group.Remove(b));
    EXPECT_FALSE(group.Remove(b));
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    EXPECT_EQ(group.Count(), 1u);

    group.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(RxComposite, ClearDisposesMembersButStaysUsable) {
    group.Add(Recording("a"));
    group.Clear();
    group.Add(Recording("b"));
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_FALSE(group.IsDisposed());
    EXPECT_EQ(group.Count(), 1u);
}

TEST_F(RxComposite, MemberMayChangeTheGroupWhileItIsBeingDisposed) {
    Disposable second = Recording("second");
    group.Add(MakeDisposable([&] {
        log.push_back("first");
        group.Remove(second);          // already taken out: still disposed once, in order
        group.Add(Recording("added")); // the group is disposed: runs at once
    }));
    group.Add(second);
    group.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added", "second"}));
}

TEST_F(RxComposite, NestedGroupIsDisposedWithItsParent) {
    auto child = std::make_shared<CompositeDisposable>();
    child->Add(Recording("child member"));
    group.Add(child);
    group.Dispose();
    EXPECT_TRUE(child->IsDisposed());
    EXPECT_EQ(log, std::vector<std::string>{"child member"});
}

} // namespace
} // namespace engine::rx
