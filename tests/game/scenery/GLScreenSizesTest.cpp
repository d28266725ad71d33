// The game's main screens drawn by the GL renderer at the sizes players have:
// phones from 16:9 to 21:9 portrait, a 4:3 tablet and a landscape window, and a phone
// with a notch and a home bar held both ways. On each, the in-game, stage map, win and
// fail screens: what a player must see and press lies inside the screen's safe area
// (the whole screen without insets) without overlapping, and every text a player must read stands out
// from what is drawn behind it by at least 4.5:1. The frames are kept as test
// output (test-output/screens/ in the build folder) to look at.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GUIName.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/progress/PlayerDataManagerReference.h"
#include "Scripts/body/ModelView.h"
#include "Scripts/drawing/DrawView.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "panels/GUIManager.h"

namespace {

using Velkin::GUI::GUIHandlerBase;
using Velkin::GUI::GUIManager;

struct ScreenBox {
    std::string name;
    float left, bottom, right, top; ///< screen pixels, origin lower-left
};

ScreenBox BoxOf(const engine::Transform& transform, const std::string& name) {
    auto* rect = dynamic_cast<const engine::RectTransform*>(&transform);
    engine::Canvas* canvas = transform.GetGameObject().GetComponentInParent<engine::Canvas>();
    ScreenBox box{name, 1e9f, 1e9f, -1e9f, -1e9f};
    if (!rect || !canvas) return box;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    for (const glm::vec3& c : corners) {
        glm::vec2 p = engine::RectTransformUtility::WorldToScreenPoint(canvas->RootCanvas()->EventCamera(), c);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

double Luminance(const std::uint8_t* rgb) {
    auto channel = [](std::uint8_t v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
}

/// The contrast of a text against what is drawn behind it in `frame`: glyph pixels
/// are those of the text's own colour; the background is every pixel of its box
/// clearly of another colour and away from the glyphs' edges, and the figure is the
/// contrast that nine in ten of them reach (a stray confetti piece or coin edge does not decide it). Zero when
/// fewer than 10 glyph pixels are found (the text is not drawn as it should be).
double MeasuredContrast(const engine::RenderSystem::FrameImage& frame, const ScreenBox& box, const engine::Color& color) {
    const int x0 = std::max(0, static_cast<int>(box.left)), x1 = std::min(frame.width, static_cast<int>(box.right));
    const int y0 = std::max(0, static_cast<int>(box.bottom)), y1 = std::min(frame.height, static_cast<int>(box.top));
    const std::uint8_t text[3] = {static_cast<std::uint8_t>(std::lround(color.r * 255)),
                                  static_cast<std::uint8_t>(std::lround(color.g * 255)),
                                  static_cast<std::uint8_t>(std::lround(color.b * 255))};
    const double textLuminance = Luminance(text);
    auto distance = [&](int x, int y) {
        const std::uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - text[c]));
        return d;
    };
    // Pixels that are the text's colour or lie within two pixels of one that is near
    // it: glyphs and their anti-aliased edges, which are neither text nor background.
    const int width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) return 0;
    std::vector<char> nearText(static_cast<size_t>(width) * height, 0);
    int glyphs = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int d = distance(x, y);
            glyphs += d <= 40;
            if (d >= 90) continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int nx = x + dx - x0, ny = y + dy - y0;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height) nearText[static_cast<size_t>(ny) * width + nx] = 1;
                }
        }
    std::vector<double> ratios;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (nearText[static_cast<size_t>(y - y0) * width + (x - x0)]) continue;
            double l = Luminance(&frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4]);
            ratios.push_back((std::max(l, textLuminance) + 0.05) / (std::min(l, textLuminance) + 0.05));
        }
    if (glyphs < 10 || ratios.empty()) return 0;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
    return ratios[ratios.size() / 10];
}

class GLScreenSizesTest : public GameFixture {
protected:
    void SetUp() override {
        RegisterGuiScreens();
        GameFixture::SetUp();
    }
    void TearDown() override {
        display.reset();
        GameFixture::TearDown();
    }

    static GUIHandlerBase& Handler(int index) { return *GUIManager::instance().GetHandler<GUIHandlerBase>(index); }
    static engine::Transform& PanelPart(int index, const std::string& path) {
        engine::Transform* part = Handler(index).guiObject->GetTransform().Find(path);
        EXPECT_NE(part, nullptr) << path;
        return *part;
    }
    void RunUntilShowed(int index) {
        for (int i = 0; i < 120 && !Handler(index).IsShowed(); ++i) Frames(1);
        ASSERT_TRUE(Handler(index).IsShowed()) << "panel " << index;
        Frames(20); // element animations (the percentage, the stars) settle
    }

    /// Checks one screen: boxes inside and apart, texts readable; keeps the frame.
    void CheckScreen(const std::string& screen, const std::vector<ScreenBox>& apart,
                     const std::vector<std::pair<engine::Transform*, std::string>>& texts) {
        SCOPED_TRACE(screen);
        display->Rendering().SetKeepFrames(true); // read back only the frames looked at
        Frames(1);
        display->Rendering().SetKeepFrames(false);
        engine::Canvas::UpdateAllLayouts();
        const auto& frame = display->Rendering().LastFrame();
        ASSERT_EQ(frame.width, engine::Screen::Width());
        const engine::Rect safe = engine::Screen::SafeArea();
        for (const ScreenBox& b : apart) {
            EXPECT_GE(b.left, safe.x - 0.5f) << b.name;
            EXPECT_GE(b.bottom, safe.y - 0.5f) << b.name;
            EXPECT_LE(b.right, safe.x + safe.width + 0.5f) << b.name;
            EXPECT_LE(b.top, safe.y + safe.height + 0.5f) << b.name;
        }
        for (size_t i = 0; i < apart.size(); ++i)
            for (size_t j = i + 1; j < apart.size(); ++j) {
                const ScreenBox &a = apart[i], &b = apart[j];
                bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
                EXPECT_FALSE(overlap) << a.name << " and " << b.name << " overlap";
            }
        for (const auto& [transform, name] : texts) {
            auto* text = transform->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr) << name;
            double contrast = MeasuredContrast(frame, BoxOf(*transform, name), text->color);
            EXPECT_GE(contrast, 4.5) << "\"" << text->GetText() << "\" (" << name << ") against what is behind it";
        }
        engine::Texture2D image(frame.width, frame.height);
        image.MutablePixels() = frame.rgba;
        std::filesystem::create_directories(OutputFolder());
        std::string why;
        EXPECT_TRUE(image.EncodeToPngFile((OutputFolder() / (screen + ".png")).string(), why)) << why;
    }
    static std::filesystem::path OutputFolder() { return std::filesystem::path(TUMBLE_TEST_OUTPUT_DIR) / "screens"; }

    std::unique_ptr<engine::Display> display;
};

TEST_F(GLScreenSizesTest, InGameMapWinAndFailScreensFitAndReadAtEverySize) {
    struct Size {
        int width, height;
        engine::ScreenInsets insets{};
    };
    for (Size size : {Size{360, 640}, Size{540, 960}, Size{1080, 2400}, Size{1536, 2048}, Size{1280, 400},
                      Size{1170, 2532, {132, 0, 102, 0}}, Size{2532, 1170, {0, 141, 63, 141}}}) {
        const bool hasInsets = size.insets != engine::ScreenInsets{};
        const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height) + (hasInsets ? "_notch" : "");
        SCOPED_TRACE(tag);
        TearDown();
        SetUp();
        engine::Screen::SetSafeAreaInsets(size.insets);
        engine::DisplaySettings settings;
        settings.width = size.width;
        settings.height = size.height;
        settings.hidden = true;
        settings.vsync = false;
        settings.targetFrameRate = 0;
        display = engine::Display::Install(app->GetRuntime(), settings);
        if (display->IsHeadless()) GTEST_SKIP() << "no GL context";
        ASSERT_EQ(engine::Screen::Width(), size.width);

        app->LoadStartScene([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Check"); });
        Frames(1);
        Check::Game::GameCheck::PlayStage(3);
        RunUntilShowed(GUIName::GUI_UIMainGameHandler);
        const int game = GUIName::GUI_UIMainGameHandler, win = GUIName::GUI_UIWinHandler, fail = GUIName::GUI_UIFailHandler;
        engine::Transform* caption = GameView::Instance()->Drawing()->GetTransform().Find("Canvas/DrawArea/Tutorial/Caption");
        ASSERT_NE(caption, nullptr);
        CheckScreen("ingame_" + tag,
                    {BoxOf(PanelPart(game, "SafeArea/CoinChip"), "coin chip"),
                     BoxOf(PanelPart(game, "SafeArea/StageChip"), "stage chip"),
                     BoxOf(PanelPart(game, "SafeArea/ResetButton"), "reset button"),
                     BoxOf(PanelPart(game, "SafeArea/MapButton"), "map button"), BoxOf(*caption, "drawing caption")},
                    {{&PanelPart(game, "SafeArea/CoinChip/Count"), "coin count"},
                     {&PanelPart(game, "SafeArea/StageChip/Label"), "stage"},
                     {caption, "drawing caption"}});

        // The stage map of a player on stage 12 with stars on the stages before, opened
        // by the in-game panel's button: the cells tile the grid without overlapping,
        // each large enough to tap.
        Project::PlayerDataManagerReference::GetInstance()->data.currentStage = 12;
        for (int stage = 1; stage < 12; ++stage)
            Project::PlayerDataManagerReference::GetStageResults()->data.RecordWin(stage, 1 + stage % 3, stage, 10.0);
        PanelPart(game, "SafeArea/MapButton").GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
        const int map = GUIName::GUI_UIMainMenuHandler;
        RunUntilShowed(map);
        std::vector<ScreenBox> mapBoxes = {BoxOf(PanelPart(map, "SafeArea/Title"), "map title"),
                                           BoxOf(PanelPart(map, "SafeArea/CloseButton"), "close"),
                                           BoxOf(PanelPart(map, "SafeArea/Pager/PageLabel"), "page label")};
        const float shortSide = static_cast<float>(std::min(size.width, size.height));
        for (int stage = 1; stage <= 30; ++stage) {
            ScreenBox cell = BoxOf(PanelPart(map, "SafeArea/Grid/Cell" + std::to_string(stage)), "cell " + std::to_string(stage));
            EXPECT_GE(std::min(cell.right - cell.left, cell.top - cell.bottom), std::max(48.0f, 0.1f * shortSide)) << cell.name;
            mapBoxes.push_back(cell);
        }
        CheckScreen("map_" + tag, mapBoxes,
                    {{&PanelPart(map, "SafeArea/Title"), "map title"},
                     {&PanelPart(map, "SafeArea/Pager/PageLabel"), "page label"},
                     {&PanelPart(map, "SafeArea/Grid/Cell3/Number"), "a reached stage"},
                     {&PanelPart(map, "SafeArea/Grid/Cell3/Stars"), "its stars"},
                     {&PanelPart(map, "SafeArea/Grid/Cell12/Number"), "the current stage"}});
        Handler(map).Hide({});
        Frames(30);

        // A win: the body put on the goal.
        GameView* view = GameView::Instance();
        view->Drawing()->onDrawPoints({{0, 0}, {0.5f, 0}}, {0, 0});
        ModelView* body = view->Model();
        ASSERT_NE(body, nullptr);
        body->isStartGame = false;
        body->GetRigidbody()->SetIsKinematic(true);
        body->GetTransform().SetPosition({0, 1, view->finalCourse->Position().z});
        RunUntilShowed(win);
        CheckScreen("win_" + tag,
                    {BoxOf(PanelPart(win, "Card/Title"), "win title"), BoxOf(PanelPart(win, "Card/Stars"), "stars"),
                     BoxOf(PanelPart(win, "Card/NextButton"), "next"), BoxOf(PanelPart(win, "Card/ShareButton"), "share")},
                    {{&PanelPart(win, "Card/Title"), "win title"},
                     {&PanelPart(win, "Card/CoinsLabel"), "coins label"},
                     {&PanelPart(win, "Card/NextButton/Face/Label"), "next label"}});

        // A fail on the next attempt.
        GameView::Instance()->ResetAll();
        Frames(2);
        GameView::Instance()->OnModelFreezeZ();
        RunUntilShowed(fail);
        CheckScreen("fail_" + tag,
                    {BoxOf(PanelPart(fail, "Card/Title"), "fail title"), BoxOf(PanelPart(fail, "Card/Hint"), "hint"),
                     BoxOf(PanelPart(fail, "Card/RetryButton"), "retry"), BoxOf(PanelPart(fail, "Card/ShareButton"), "share")},
                    {{&PanelPart(fail, "Card/Title"), "fail title"},
                     {&PanelPart(fail, "Card/Stage"), "stage"},
                     {&PanelPart(fail, "Card/Hint"), "hint"},
                     {&PanelPart(fail, "Card/RetryButton/Face/Label"), "retry label"}});
    }
}

} // namespace
