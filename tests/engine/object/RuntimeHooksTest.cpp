// Phase hooks that change the hook lists while a pass runs: removing themselves or
// a later hook, adding hooks to the running phase or to a later one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"

using namespace engine;

namespace {

TEST(RuntimeHooksTest, ChangesDuringAPassTakeEffectAsTheyWouldBetweenPasses) {
    Runtime runtime;
    std::vector<std::string> calls;
    int self = 0, later = 0;
    self = runtime.AddPhaseHook(FramePhase::Input, [&] {
        calls.push_back("self");
        runtime.RemovePhaseHook(self);
        runtime.RemovePhaseHook(later); // not yet called in this pass: it is not
        runtime.AddPhaseHook(FramePhase::Input, [&] { calls.push_back("added-input"); });
        runtime.AddPhaseHook(FramePhase::EndOfFrame, [&] { calls.push_back("added-end"); });
    });
    later = runtime.AddPhaseHook(FramePhase::Input, [&] { calls.push_back("later"); });
    runtime.AddPhaseHook(FramePhase::Input, [&] { calls.push_back("kept"); });

    runtime.RunFrame(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept", "added-end"}))
        << "the new Input hook waits for the next frame; the EndOfFrame one runs in this one";
    calls.clear();
    runtime.RunFrame(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "added-input", "added-end"}));
}

} // namespace
