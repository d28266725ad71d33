#include "support/StaticReset.h"

#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

std::vector<StaticReset::Function>& Resets() {
    static std::vector<StaticReset::Function> resets;
    return resets;
}

class ResetAroundEachTest final : public ::testing::EmptyTestEventListener {
    // Before the fixture is made, so that its constructor and SetUp see fresh
    // statics; and after it is gone, so that no static outlives the test's world.
    void OnTestStart(const ::testing::TestInfo&) override { StaticReset::ResetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { StaticReset::ResetAll(); }
};

} // namespace

StaticReset::StaticReset(const char*, Function reset) { Resets().push_back(reset); }

void StaticReset::ResetAll() {
    for (Function reset : Resets()) reset();
}

void StaticReset::InstallListener() { ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEachTest); }

} // namespace testsupport
