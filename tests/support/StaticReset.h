#pragma once
// One reset of every static of the layers a test executable links, run by the
// test main around each test (a gtest listener), so that no test starts from
// what the one before left: screen size, layer names, input, the preference
// store, timers, tweens, SDK state, the framework and game singletons.
//
// Each layer's statics are listed once, in LayerStatics.cpp of its test folder
// (tests/engine/LayerStatics.cpp, ...); a suite compiles the files of the layers
// it links, and their registrations run at start-up (these files are part of the
// executable, not of a static library).
// A test that tests a reset, or needs one halfway through, still calls it itself.
namespace testsupport {

class StaticReset {
public:
    using Function = void (*)();
    /// Adds `reset` (the statics of `layer`) to the resets run around each test.
    StaticReset(const char* layer, Function reset);

    /// Runs every registered reset, in registration order.
    static void ResetAll();
    /// The listener that the test main installs.
    static void InstallListener();
};

} // namespace testsupport
