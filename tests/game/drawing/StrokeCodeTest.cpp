// The share code: what goes in comes out on the grid, and anything malformed is
// refused with one line that says why.
#include <gtest/gtest.h>

#include "Scripts/drawing/StrokeCode.h"

namespace {

PlayedStroke Sample(int stage = 12) {
    // Raised points as the drawing surface hands them on: an arc across the area.
    PlayedStroke s;
    s.stage = stage;
    s.drawMillis = 733;
    for (int i = 0; i < 40; ++i) {
        float t = static_cast<float>(i) / 39.0f;
        s.points.push_back({-1.4f + 2.8f * t, 0.9f - 1.6f * (t - 0.5f) * (t - 0.5f) * 4.0f + 0.0003f * i});
    }
    return s;
}

TEST(StrokeCode, DecodesExactlyTheQuantisedPointsStageAndTime) {
    PlayedStroke s = Sample();
    std::string code = StrokeCode::Encode(s);
    std::string error;
    auto back = StrokeCode::Decode(code, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->stage, 12);
    EXPECT_EQ(back->drawMillis, 733);
    EXPECT_EQ(back->points, StrokeCode::Quantise(s.points));
    EXPECT_NE(back->points, s.points) << "the sample lies off the grid: quantising must move it";
    // On the grid, quantising again changes nothing, and so does another round trip.
    EXPECT_EQ(StrokeCode::Quantise(back->points), back->points);
    EXPECT_EQ(StrokeCode::Encode(*back), code);
    for (size_t i = 0; i < s.points.size(); ++i) {
        EXPECT_LE(std::abs(back->points[i].x - s.points[i].x), 0.5f / StrokeCode::GRID);
        EXPECT_LE(std::abs(back->points[i].y - s.points[i].y), 0.5f / StrokeCode::GRID);
    }
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
    EXPECT_LE(code.size(), 300u) << "a smooth 40-point stroke fits a short link";
}

TEST(StrokeCode, ALinkIsReadFromItsPlayMarkerAndTheEdgesOfThePlaneAreKept) {
    PlayedStroke s;
    s.stage = 1000000;
    s.points = {{-8.0f, 8.0f}, {8.0f, -8.0f}, {0.0f, 0.0f}};
    std::string code = StrokeCode::Encode(s);
    std::string link = StrokeCode::Link("https://example.org/play/index.html#old", code);
    EXPECT_EQ(link, "https://example.org/play/index.html#play=" + code);
    std::string error;
    auto back = StrokeCode::Decode(link, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->points, s.points);
    EXPECT_EQ(back->stage, 1000000);
}

TEST(StrokeCode, MalformedCodesAreRefusedWithTheirReason) {
    const std::string good = StrokeCode::Encode(Sample());
    std::string flipped = good;
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A'; // one bit of one sextet
    PlayedStroke stage0 = Sample(0), stageHuge = Sample(10000000), outside = Sample(), many = Sample(), tooMany = Sample();
    outside.points[7] = {9.0f, 0.5f};
    many.points.assign(1000000, {0.0f, 0.0f});
    tooMany.points.assign(StrokeCode::MAX_POINTS + 1, {0.0f, 0.0f});
    PlayedStroke onePoint = Sample();
    onePoint.points.resize(1);
    struct Case {
        const char* what;
        std::string code;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "stroke code: empty"},
        {"a link with nothing after the marker", "https://example.org/#play=", "stroke code: empty"},
        {"truncated", good.substr(0, good.size() - 3), "truncated"},
        {"cut to a few characters", good.substr(0, 6), "truncated"},
        {"one bit flipped", flipped, "bad check value"},
        {"another format version", StrokeCode::Encode(Sample(), 2), "format version 2, this game reads version 1"},
        {"stage 0", StrokeCode::Encode(stage0), "stage 0 is out of range (1 to 1000000)"},
        {"stage ten million", StrokeCode::Encode(stageHuge), "stage 10000000 is out of range"},
        {"a million points", StrokeCode::Encode(many), "more than the 32768 a code may have"},
        {"one point too many", StrokeCode::Encode(tooMany), "4097 points; a code holds 2 to 4096"},
        {"one point", StrokeCode::Encode(onePoint), "1 points; a code holds 2 to 4096"},
        {"a point beyond the plane", StrokeCode::Encode(outside), "point 8 (9.0000, 0.5000) lies outside the drawing plane"},
        {"standard base64", good.substr(0, 8) + "+/" + good.substr(10), "'+' at position 9 is not URL-safe base64"},
        {"padding", good + "==", "'=' at position"},
        {"a space", good.substr(0, 4) + " " + good.substr(4), "byte 0x20 at position 5 is not URL-safe base64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(StrokeCode::Decode(c.code, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.rfind("stroke code: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(StrokeCode, WhatCannotBeSharedIsSaidBeforeEncoding) {
    std::string why;
    EXPECT_TRUE(StrokeCode::IsEncodable(Sample(), why)) << why;
    PlayedStroke outside = Sample();
    outside.points[0].y = -8.01f;
    EXPECT_FALSE(StrokeCode::IsEncodable(outside, why));
    EXPECT_EQ(why, "the stroke leaves the drawing plane");
    PlayedStroke tooMany = Sample();
    tooMany.points.assign(StrokeCode::MAX_POINTS + 1, {0.0f, 0.0f});
    EXPECT_FALSE(StrokeCode::IsEncodable(tooMany, why));
    EXPECT_NE(why.find("more than the 4096"), std::string::npos) << why;
}

} // namespace
