// The list of programs compiled ahead at start-up (RenderSystem::FIRST_FRAME_PROGRAMS)
// is exactly what the game's first frame draws with: a program missing from it keeps
// the first frame waiting for its compile, and one it lists that the frame does not
// use queues in front of those it does.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace {

std::vector<std::string> Listed() {
    auto text = engine::Resources::ReadText(engine::RenderSystem::FIRST_FRAME_PROGRAMS, ".json");
    EXPECT_TRUE(text) << "no " << engine::RenderSystem::FIRST_FRAME_PROGRAMS << ".json";
    std::vector<std::string> names;
    if (!text) return names;
    nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    EXPECT_TRUE(list.is_object() && list.contains("programs") && list["programs"].is_array());
    if (!list.is_object() || !list.contains("programs")) return names;
    for (const auto& program : list["programs"])
        names.push_back(
            engine::ProgramName(program.at("shader").get<std::string>(), program.value("variants", std::vector<std::string>())));
    return names;
}

class GLFirstFrameProgramsTest : public GameFixture {};

TEST_F(GLFirstFrameProgramsTest, TheWarmListIsWhatTheFirstFrameDrawsWith) {
    app.reset();
    scenario::GameSession::ResetGameStatics();
    engine::Application::Settings settings;
    app = std::make_unique<engine::Application>(settings);
    engine::DisplaySettings window;
    window.width = 540;
    window.height = 960;
    window.hidden = true;
    window.vsync = false;
    window.targetFrameRate = 0;
    auto display = engine::Display::Install(app->GetRuntime(), window);
    if (display->IsHeadless()) GTEST_SKIP() << "no GL context";
    Boot();
    Frames(1);
    std::vector<std::string> used = display->Rendering().GetRenderer().ProgramsUsed();
    std::vector<std::string> listed = Listed();
    ASSERT_FALSE(used.empty());
    for (const std::string& name : used)
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), name) != listed.end())
            << name << " is drawn in the first frame but not compiled ahead";
    for (const std::string& name : listed)
        EXPECT_TRUE(std::find(used.begin(), used.end(), name) != used.end())
            << name << " is compiled ahead but the first frame does not draw with it";
    // A shader that fails to build draws with the error program: never the intent.
    EXPECT_EQ(std::count(used.begin(), used.end(), "Hidden/Error"), 0);
}

} // namespace
