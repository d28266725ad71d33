// Shared main of the test executables: a quiet, device-free environment.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/data/Log.h"
#include "support/StaticReset.h"

int main(int argc, char** argv) {
    // Set here rather than through CTest: every test binary gets the same environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Release builds check for GL errors only when asked; tests always ask.
    setenv("TUMBLE_GL_CHECKS", "1", 1);
    // The terminal shows warnings and errors only; tests assert on captured lines.
    engine::Log::SetTerminalLevel(engine::LogLevel::Error);
    if (!std::getenv("TUMBLE_TEST_LOG")) engine::Log::SetTerminalEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::StaticReset::InstallListener();
    return RUN_ALL_TESTS();
}
