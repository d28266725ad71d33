#include "engine/data/DataDirectory.h"

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

namespace engine {
namespace {

const char* const VARIABLES[] = {"TUMBLELINE_DATA_DIR", "XDG_DATA_HOME", "HOME"};

struct Case {
    const char* name;
    const char* flag;
    const char* dataDirEnv; // nullptr: unset
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class ResolveDataDirectoryTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        for (const char* name : VARIABLES) {
            const char* value = std::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < saved.size(); ++i) Set(VARIABLES[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::optional<std::string>> saved;
};

TEST_P(ResolveDataDirectoryTest, PicksTheFirstUsableSource) {
    const Case& c = GetParam();
    Set("TUMBLELINE_DATA_DIR", c.dataDirEnv);
    Set("XDG_DATA_HOME", c.xdgDataHome);
    Set("HOME", c.home);
    EXPECT_EQ(ResolveDataDirectory(c.flag), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Sources, ResolveDataDirectoryTest,
                         ::testing::Values(Case{"FlagWins", "/flag", "/env", "/xdg", "/home/p", "/flag"},
                                           Case{"EnvironmentNext", "", "/env", "/xdg", "/home/p", "/env"},
                                           Case{"EmptyEnvironmentIgnored", "", "", "/xdg", "/home/p", "/xdg/tumbleline"},
                                           Case{"XdgDataHome", "", nullptr, "/xdg", "/home/p", "/xdg/tumbleline"},
                                           Case{"RelativeXdgIgnored", "", nullptr, "xdg", "/home/p",
                                                "/home/p/.local/share/tumbleline"},
                                           Case{"EmptyXdgIgnored", "", nullptr, "", "/home/p", "/home/p/.local/share/tumbleline"},
                                           Case{"Home", "", nullptr, nullptr, "/home/p", "/home/p/.local/share/tumbleline"},
                                           Case{"RelativeFlagKept", "saves", "/env", nullptr, "/home/p", "saves"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
