#include "engine/data/JsonRecord.h"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct StageRecord {
    int best = 0;
    std::vector<int> scores;
    bool operator==(const StageRecord&) const = default;
    template <class V> void Reflect(V& v) {
        v("best", best);
        v("scores", scores);
    }
};

// Members declared out of alphabetical order, to show that order is kept.
struct PlayerRecord {
    int currentStage = 1;
    int numberOfCoins = 0;
    float volume = 1.0f;
    double playTime = 0.0;
    bool isMuted = false;
    std::string name = "player";
    std::vector<bool> unlocked;
    std::vector<std::string> tags;
    std::vector<std::vector<float>> strokes;
    StageRecord stage;
    std::vector<StageRecord> history;
    bool operator==(const PlayerRecord&) const = default;
    template <class V> void Reflect(V& v) {
        v("currentStage", currentStage);
        v("numberOfCoins", numberOfCoins);
        v("volume", volume);
        v("playTime", playTime);
        v("isMuted", isMuted);
        v("name", name);
        v("unlocked", unlocked);
        v("tags", tags);
        v("strokes", strokes);
        v("stage", stage);
        v("history", history);
    }
};

PlayerRecord Filled() {
    PlayerRecord r;
    r.currentStage = 12;
    r.numberOfCoins = -3;
    r.volume = 0.1f;
    r.playTime = 1234.5678901234;
    r.isMuted = true;
    r.name = "Zo\xc3\xab \"quoted\"\n";
    r.unlocked = {true, false, true};
    r.tags = {"a", ""};
    r.strokes = {{0.5f, -2.25f}, {}};
    r.stage = {7, {1, 2}};
    r.history = {{1, {}}, {2, {3}}};
    return r;
}

TEST(JsonRecord, WritesCompactMembersInDeclarationOrder) {
    EXPECT_EQ(JsonRecord::Write(PlayerRecord{}),
              R"({"currentStage":1,"numberOfCoins":0,"volume":1.0,"playTime":0.0,"isMuted":false,)"
              R"("name":"player","unlocked":[],"tags":[],"strokes":[],"stage":{"best":0,"scores":[]},"history":[]})");
    // Floats are written as the shortest text that reads back as the same float.
    EXPECT_EQ(JsonRecord::Write(Filled()),
              R"({"currentStage":12,"numberOfCoins":-3,"volume":0.1,"playTime":1234.5678901234,"isMuted":true,)"
              R"("name":"Zo)"
              "\xc3\xab"
              R"( \"quoted\"\n","unlocked":[true,false,true],"tags":["a",""],)"
              R"("strokes":[[0.5,-2.25],[]],"stage":{"best":7,"scores":[1,2]},)"
              R"("history":[{"best":1,"scores":[]},{"best":2,"scores":[3]}]})");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
    PlayerRecord read;
    std::string why;
    ASSERT_TRUE(JsonRecord::Read(JsonRecord::Write(Filled()), read, why)) << why;
    EXPECT_EQ(read, Filled());
}

TEST(JsonRecord, MissingMembersKeepTheirValueAndUnknownOnesAreIgnored) {
    PlayerRecord record = Filled();
    std::string why;
    ASSERT_TRUE(JsonRecord::Read(R"({"extra":{"x":[1]},"numberOfCoins":99,"stage":{"best":8}})", record, why)) << why;
    PlayerRecord expected = Filled();
    expected.numberOfCoins = 99;
    expected.stage.best = 8; // stage.scores kept
    EXPECT_EQ(record, expected);
}

TEST(JsonRecord, ListsTheMembersTheTextLacks) {
    PlayerRecord record;
    std::vector<std::string> missing;
    std::string why;
    ASSERT_TRUE(JsonRecord::Read(R"({"numberOfCoins":3,"stage":{"best":2},"history":[{}]})", record, missing, why)) << why;
    for (const char* member : {"currentStage", "stage.scores", "history[0].best"})
        EXPECT_NE(std::find(missing.begin(), missing.end(), member), missing.end()) << member;
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "numberOfCoins"), missing.end());
}

TEST(JsonRecord, AcceptsWholeNumbersAcrossTheIntRange) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {R"({"currentStage":2147483647})", INT_MAX},
        {R"({"currentStage":-2147483648})", INT_MIN},
        {R"({"currentStage":1e3})", 1000},
        {R"({"currentStage":-0})", 0},
    };
    for (const auto& c : cases) {
        PlayerRecord record;
        std::string why;
        EXPECT_TRUE(JsonRecord::Read(c.text, record, why)) << c.text << ": " << why;
        EXPECT_EQ(record.currentStage, c.expected) << c.text;
    }
}

struct BadText {
    const char* name;
    std::string text;
    std::vector<std::string> reasonParts;
};

class JsonRecordRejects : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonRecordRejects, WithAReasonAndTheRecordUntouched) {
    PlayerRecord record = Filled();
    std::string why;
    EXPECT_FALSE(JsonRecord::Read(GetParam().text, record, why));
    for (const auto& part : GetParam().reasonParts) EXPECT_NE(why.find(part), std::string::npos) << why;
    EXPECT_EQ(why.find("json.exception"), std::string::npos) << "a sentence, not the parser's tag: " << why;
    EXPECT_EQ(record, Filled());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonRecordRejects,
    ::testing::Values(
        BadText{"Empty", "", {"empty text"}}, BadText{"NotJson", "{oops", {"not JSON", "line 1"}},
        BadText{"TrailingGarbage", R"({"currentStage":2} x)", {"not JSON"}},
        BadText{"InvalidUtf8", "{\"name\":\"\xff\"}", {"not JSON"}}, BadText{"Array", "[1,2]", {"not an object", "array"}},
        BadText{"Number", "3", {"not an object"}},
        // Members that were read before the bad one must not leak into the record.
        BadText{"StringForInt", R"({"numberOfCoins":5,"currentStage":"3"})", {"\"currentStage\"", "integer", "string"}},
        BadText{"FractionForInt", R"({"currentStage":1.5})", {"\"currentStage\"", "1.5"}},
        BadText{"IntTooLarge", R"({"currentStage":2147483648})", {"\"currentStage\"", "range"}},
        BadText{"IntTooSmall", R"({"currentStage":-2147483649})", {"\"currentStage\"", "range"}},
        BadText{"NullForInt", R"({"currentStage":null})", {"\"currentStage\"", "null"}},
        BadText{"FloatOutOfRange", R"({"volume":1e39})", {"\"volume\"", "range"}},
        BadText{"NumberForBool", R"({"isMuted":1})", {"\"isMuted\"", "boolean"}},
        BadText{"NumberForString", R"({"name":5})", {"\"name\"", "string"}},
        BadText{"ObjectForVector", R"({"tags":{}})", {"\"tags\"", "array"}},
        BadText{"BadElement", R"({"tags":["a",2]})", {"\"tags[1]\""}},
        BadText{"BadNestedMember", R"({"stage":{"best":true}})", {"\"stage.best\""}},
        BadText{"BadMemberOfElement", R"({"history":[{"best":1},{"scores":[1,"x"]}]})", {"\"history[1].scores[1]\""}},
        BadText{"ArrayForRecord", R"({"stage":[]})", {"\"stage\"", "object"}},
        BadText{"NumberBeyondDouble", R"({"currentStage":1e400})", {"the number 1e400 is too large to read"}},
        BadText{"DeepNesting", std::string(10000, '[') + std::string(10000, ']'), {"not an object"}}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
