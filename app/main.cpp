// tumbleline: the game's executable. Parses the command line, opens the
// progress store and runs the game (headless until the window exists).
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "Scripts/GameRegistration.h"
#include "Scripts/GameView.h"
#include "Scripts/drawing/StrokeCode.h"
#include "Scripts/share/SharedPlay.h"
#include "engine/platform/Sharing.h"
#include "engine/object/Screen.h"
#include "engine/render/RenderSystem.h"
#include "Scripts/progress/RealPlayerDataManager.h"
#include "Scripts/progress/StageResultsManager.h"
#include "app/CommandLine.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Application.h"
#include "engine/loop/FrameProfile.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/PreferenceStoreFactory.h"
#include "engine/platform/TerminationSignal.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneTemplate.h"
#include "scenario/AttemptPool.h"
#include "scenario/AttemptRunner.h"
#include "scenario/LevelChecker.h"
#include "scenario/PanelBot.h"
#include "scenario/StrokeShapes.h"

// --stage and --check-levels take what the game itself can store.
static_assert(CommandLine::MAX_STAGE == Project::PlayerTransaction::MAX_STAGE);

namespace {

/// --profile: records from the first frame on and prints its line when the run ends.
struct ProfileReport {
    std::unique_ptr<engine::FrameProfile> profile;
    ~ProfileReport() {
        if (!profile) return;
        std::fputs(profile->WorstFrames(12).c_str(), stderr); // where the tail comes from
        std::fflush(stderr);
        std::printf("%s\n", profile->Summary().c_str());
        std::fflush(stdout);
    }
};

int CheckLevels(const CommandLine& cl) {
    int workers = cl.workers > 0 ? cl.workers : scenario::AttemptPool::DefaultWorkers();
    auto started = std::chrono::steady_clock::now();
    auto report = scenario::LevelChecker::Run(
        cl.checkFirst, cl.checkLast, scenario::StrokeShapes::Names(), cl.difficulty, workers,
        [&, lastShown = -1.0](size_t done, size_t total) mutable {
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (done < total && seconds - lastShown < 0.25) return; // a line a quarter second is plenty
            lastShown = seconds;
            std::fprintf(stderr, "\r[%zu/%zu] attempts, %.0f s, %d workers", done, total, seconds, workers);
            std::fflush(stderr);
        },
        {cl.windowWidth, cl.windowHeight});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "\nchecked stages %d-%d in %.1f s on %d workers\n", cl.checkFirst, cl.checkLast, seconds, workers);
    std::fputs(report.Table().c_str(), stdout);
    if (cl.difficulty > 0) {
        std::printf("\nwin share of %d random strokes per stage:\n", cl.difficulty);
        std::fputs(report.DifficultyTable().c_str(), stdout);
        // Each stage should bring its own idea: two that the same strokes win and lose are one.
        auto alike = report.AlikeStages(0.95);
        if (!alike.empty()) {
            std::printf("stages alike for more than 95 %% of the random strokes:");
            const size_t shown = 20;
            for (size_t i = 0; i < alike.size() && i < shown; ++i)
                std::printf(" %d~%d (%.1f%%)", alike[i].first, alike[i].second, 100 * alike[i].share);
            if (alike.size() > shown) std::printf(" and %zu more pairs", alike.size() - shown);
            std::printf("\n");
        }
        if (!cl.csvFile.empty()) {
            std::ofstream csv(cl.csvFile, std::ios::binary);
            csv << report.DifficultyCsv();
            if (!csv) {
                std::fprintf(stderr, "tumbleline: cannot write the CSV file \"%s\"\n", cl.csvFile.c_str());
                return 2;
            }
        }
    }
    if (!cl.winnersDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cl.winnersDir, ec);
        auto save = [&](int stage, const char* suffix,
                        const std::optional<std::pair<std::string, std::vector<glm::vec2>>>& stroke) {
            if (!stroke) return true;
            std::filesystem::path file =
                std::filesystem::path(cl.winnersDir) / ("stage" + std::to_string(stage) + suffix + ".json");
            std::ofstream out(file, std::ios::binary);
            out << scenario::StrokeShapes::ToJson(stroke->second);
            if (!out) {
                std::fprintf(stderr, "tumbleline: cannot write \"%s\"\n", file.string().c_str());
                return false;
            }
            std::fprintf(stderr, "stage %d: %s -> %s\n", stage, stroke->first.c_str(), file.string().c_str());
            return true;
        };
        // stageN.json wins the stage; stageN-stars.json wins it with every coin.
        for (int stage = cl.checkFirst; stage <= cl.checkLast; ++stage)
            if (!save(stage, "", report.WinningStroke(stage)) || !save(stage, "-stars", report.ThreeStarStroke(stage))) return 2;
    }
    auto starless = report.StagesWithoutThreeStars();
    if (!starless.empty()) {
        std::printf("stages no stroke wins with every coin:");
        for (int s : starless) std::printf(" %d", s);
        std::printf("\n");
    }
    auto errors = report.Errors();
    if (!errors.empty()) {
        // A stage that cannot even be set up says nothing about its difficulty: report why.
        std::printf("%zu stages could not be played:\n", errors.size());
        for (const auto& [stage, why] : errors) std::printf("stage %d: %s\n", stage, why.c_str());
        return 1;
    }
    auto trivial = report.TrivialStages();
    if (!trivial.empty()) {
        std::printf("stages every shape wins:");
        for (int s : trivial) std::printf(" %d", s);
        std::printf("\n");
    }
    auto unwinnable = report.UnwinnableStages();
    if (!unwinnable.empty()) {
        std::printf("%zu stages nothing wins:", unwinnable.size());
        for (int s : unwinnable) std::printf(" %d", s);
        std::printf("\n");
        return 1;
    }
    std::printf("every stage has a winning %s\n", cl.difficulty > 0 ? "shape or stroke" : "shape");
    return 0;
}

} // namespace

namespace {

/// --show-progress and --reset-progress on their own: read or erase the stored records
/// and stop. Nothing when the run goes on to play.
std::optional<int> RunProgressCommand(const CommandLine& cl, const std::filesystem::path& dataDir) {
    if (!cl.showProgress && !(cl.resetProgress && !cl.headless && cl.frames < 0)) return std::nullopt;
    const char* key = Project::RealPlayerDataManager::SAVE_KEY;
    const char* resultsKey = Project::StageResultsManager::SAVE_KEY;
    auto store = engine::OpenPreferenceStore(dataDir);
    if (cl.resetProgress) {
        // A store that is not persistent (a folder that cannot be written) would forget the erase at once.
        if (!store->IsPersistent()) {
            std::fprintf(stderr, "tumbleline: progress cannot be erased: the data folder \"%s\" cannot be written\n",
                         dataDir.string().c_str());
            return 1;
        }
        store->DeleteKey(key);
        store->DeleteKey(resultsKey);
        std::fprintf(stderr, "tumbleline: progress erased\n");
    }
    if (cl.showProgress) {
        // The progress record on the first line, the best results on the second,
        // each exactly as stored.
        if (auto text = store->GetString(key))
            std::printf("%s\n", text->c_str());
        else
            std::fprintf(stderr, "tumbleline: no progress stored yet\n");
        if (auto text = store->GetString(resultsKey))
            std::printf("%s\n", text->c_str());
        else if (store->HasKey(key))
            std::fprintf(stderr, "tumbleline: no stage won yet (no stage results stored)\n");
    }
    return 0;
}

/// False, having said where it looked, when no asset folder was found (and none was given).
bool CheckAssetsFound(const CommandLine& cl) {
    if (!cl.assets.empty() || std::filesystem::is_directory(engine::Resources::Root())) return true;
    std::string looked;
    for (const auto& candidate : engine::Resources::DefaultRootCandidates()) {
        if (!looked.empty()) looked += ", ";
        looked += '"';
        looked += candidate.parent_path().string();
        looked += '"';
    }
    std::fprintf(stderr,
                 "tumbleline: the game's assets were not found (looked for a Resources/ folder in %s): "
                 "give --assets DIR or set TUMBLELINE_ASSETS\n",
                 looked.c_str());
    return false;
}

/// A shared run: from --play, or in the browser from the page's own address. False
/// (a usage error) when --play names a code that cannot be read; a page link that
/// cannot be read is said on the page and the stored stage plays.
bool ReadSharedRun(const CommandLine& cl, std::optional<PlayedStroke>& shared) {
    std::string playText = cl.play;
    bool isPlayFromPage = false;
    if (playText.empty()) {
        std::string page = engine::Sharing::PageAddress();
        if (page.find(StrokeCode::LINK_MARKER) != std::string::npos) playText = page, isPlayFromPage = true;
    }
    if (playText.empty()) return true;
    std::string why;
    auto decodeStart = std::chrono::steady_clock::now();
    shared = StrokeCode::Decode(playText, why);
    double decodeMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - decodeStart).count();
    if (shared)
        engine::Log::Message("shared link: stage ", shared->stage, ", ", shared->points.size(), " points, decoded in ",
                             decodeMicros, " us");
    if (!shared && !isPlayFromPage) {
        std::string shown = playText.size() > 64 ? playText.substr(0, 61) + "..." : playText;
        std::fprintf(stderr, "%s\n",
                     CommandLine::Refusal("--play", shown, "a stroke code or a link holding #play=CODE", why).c_str());
        return false;
    }
    if (!shared) {
        // The page plays the stored stage as usual and says why the link did not open.
        engine::Log::Error("the shared link cannot be opened: ", why);
        engine::Sharing::ShowNotice("This shared link cannot be opened: " + why);
    }
    return true;
}

/// The bot's stroke from --stroke or --stroke-file (none without them). False (a usage
/// error, said) when the shape or the file is refused.
bool ReadBotStroke(const CommandLine& cl, std::optional<std::vector<glm::vec2>>& stroke) {
    if (!cl.stroke.empty()) {
        stroke = scenario::StrokeShapes::Get(cl.stroke);
        if (!stroke) {
            std::string names;
            for (const auto& name : scenario::StrokeShapes::Names()) names += (names.empty() ? "" : ", ") + name;
            std::fprintf(stderr, "%s\n", CommandLine::Refusal("--stroke", cl.stroke, "one of " + names).c_str());
            return false;
        }
    } else if (!cl.strokeFile.empty()) {
        std::string why;
        stroke = scenario::StrokeShapes::FromFile(cl.strokeFile, why);
        if (!stroke) {
            std::string accepted = "a regular file of at most " + std::to_string(scenario::StrokeShapes::MAX_FILE_BYTES) +
                                   " bytes holding a JSON array of [x, y] pairs";
            std::fprintf(stderr, "%s\n", CommandLine::Refusal("--stroke-file", cl.strokeFile, accepted, why).c_str());
            return false;
        }
    }
    return true;
}

engine::Application::Settings MakeSettings(const CommandLine& cl, const std::filesystem::path& dataDir) {
    engine::Application::Settings settings;
    settings.headless = cl.headless;
    settings.display.width = cl.windowWidth;
    settings.display.height = cl.windowHeight;
    settings.display.fullscreen = cl.fullscreen;
    settings.display.renderScale = cl.renderScale;
    settings.display.offscreen = cl.offscreen;
    settings.frames = cl.frames;
    settings.dataDirectory = dataDir;
    settings.randomSeed = cl.seed;
    settings.audioOut = cl.audioOut;
    return settings;
}

/// The exit status of a run stopped by a signal (128 + its number), if it was.
std::optional<int> SignalStatus() {
    if (int sig = engine::TerminationSignal::Received()) return 128 + sig;
    return std::nullopt;
}

/// The bot's attempts (or the demo), one result line each; then the screenshots still
/// due and the last sound of a recording. The run's exit status.
int RunBot(engine::Application& app, const CommandLine& cl, const std::vector<glm::vec2>& stroke, std::optional<int> stage,
           const std::function<void(const scenario::AttemptResult&)>& printResult) {
    engine::Display* display = app.GetDisplay();
    if (cl.stage > 0) stage = cl.stage;
    std::optional<scenario::FocusLoss> focusLoss;
    if (cl.focusLossAfter >= 0) focusLoss = scenario::FocusLoss{cl.focusLossAfter, cl.focusLossFor};
    std::string why;
    bool ok = scenario::PanelBot::PlayAttempts(app, stroke, stage, cl.attempts, printResult, focusLoss, why);
    // Shots due after the attempt ended: keep the last view on screen until they are taken.
    if (ok && display) {
        auto& shots = display->Rendering().Screenshots();
        const int waitFrames = static_cast<int>(60 * CommandLine::MAX_SCREENSHOT_SECONDS);
        for (int i = 0; i < waitFrames && !shots.AllTaken() && !app.GetRuntime().IsQuitRequested(); ++i) app.RunFrames(1);
        for (const auto& shot : shots.Shots())
            if (!shot.isTaken) {
                why =
                    "no screenshot written to \"" + shot.path + "\": the run ended before " + std::to_string(shot.seconds) + " s";
                ok = false;
            }
    }
    // Let the last sting finish in a recording.
    if (ok && app.Audio().IsRecording()) app.RunUntilQuiet(5.0);
    app.GetRuntime().Shutdown();
    if (auto status = SignalStatus()) {
        std::fprintf(stderr, "tumbleline: stopped by signal %d\n", *status - 128);
        return *status;
    }
    if (!ok) {
        std::fprintf(stderr, "tumbleline: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string why;
    auto cl = CommandLine::Parse(argc, argv, why);
    if (!cl) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("%s\n", CommandLine::VersionLine());
        return 0;
    }
    if (!cl->CheckPaths(why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }

    std::shared_ptr<engine::FileLogSink> fileLog;
    if (!cl->logFile.empty()) {
        fileLog = std::make_shared<engine::FileLogSink>(cl->logFile);
        if (!fileLog->IsOpen()) {
            std::fprintf(stderr, "%s\n", CommandLine::Refusal("--log-file", cl->logFile, "a file that can be written").c_str());
            return 2;
        }
        engine::Log::AddSink(fileLog);
    }
    if (!cl->assets.empty()) engine::Resources::SetRoot(std::filesystem::path(cl->assets) / "Resources");

    std::filesystem::path dataDir = engine::ResolveDataDirectory(cl->dataDir);
    if (auto status = RunProgressCommand(*cl, dataDir)) return *status;
    if (!CheckAssetsFound(*cl)) return 2;
    if (cl->checkFirst > 0) {
        // The checker reports in its table; the game's own lines would drown it.
        engine::Log::SetTerminalEnabled(false);
        return CheckLevels(*cl);
    }
    std::optional<PlayedStroke> shared;
    if (!ReadSharedRun(*cl, shared)) return 2;
    std::optional<std::vector<glm::vec2>> stroke;
    if (!ReadBotStroke(*cl, stroke)) return 2;

    RegisterGameTypes();
    // A run that becomes the no-display demo says so in one line of its own: the display's
    // fallback warning and the game's diagnostic lines stay in the log file.
    bool isDemoPossible = !cl->headless && !cl->offscreen && !stroke && cl->frames < 0;
    if (isDemoPossible) engine::Log::SetTerminalLevel(engine::LogLevel::Error);
    engine::Screen::SetSafeAreaInsets({cl->safeArea.top, cl->safeArea.right, cl->safeArea.bottom, cl->safeArea.left});
    engine::Application app(MakeSettings(*cl, dataDir));
    bool isDemo = isDemoPossible && app.GetDisplay() && app.GetDisplay()->IsHeadless();
    if (isDemoPossible && !isDemo) engine::Log::SetTerminalLevel(engine::LogLevel::Message);
    ProfileReport profileReport;
    if (cl->profile) profileReport.profile = std::make_unique<engine::FrameProfile>(app.GetRuntime());
    if (cl->mute) {
        Tessel::Core::Sound::SoundManager::SetMuteMusic(true);
        Tessel::Core::Sound::SoundManager::SetMuteSound(true);
    }
    if (cl->resetProgress) {
        engine::PreferenceStore::Current().DeleteKey(Project::RealPlayerDataManager::SAVE_KEY);
        engine::PreferenceStore::Current().DeleteKey(Project::StageResultsManager::SAVE_KEY);
    }
    engine::Display* display = app.GetDisplay();
    std::optional<int> demoStage;
    if (display) {
        auto& shots = display->Rendering().Screenshots();
        for (const auto& [file, seconds] : cl->screenshots) shots.Add(file, seconds);
        // Shot times count from the attempt's game view.
        shots.SetOriginSource([] { return GameView::Instance() ? GameView::Instance()->GetInstanceID() : 0; });
        // No display: the same game headless, with the bot playing a demo attempt.
        // It plays the stored stage on the test record, as --stage does: a demo
        // nobody watches must not move the player's progress on. The real store
        // loads as at a game's start (a first run stores its fresh record).
        if (display->IsHeadless() && !stroke && cl->frames < 0) {
            std::fprintf(stderr, "tumbleline: no display: running headless, the bot plays a demo attempt\n");
            stroke = scenario::StrokeShapes::Get("circle");
            demoStage = Project::RealPlayerDataManager().data.currentStage;
        }
    }
    auto printResult = [&](const scenario::AttemptResult& r) {
        std::fflush(stderr);
        if (cl->printCode) std::printf("%s\n", r.code.c_str());
        std::printf("%s\n", r.Line().c_str());
        std::fflush(stdout);
    };
    if (shared && (!display || display->IsHeadless())) {
        std::string why;
        auto result = scenario::AttemptRunner::PlayShared(app, *shared, why);
        if (result) printResult(*result);
        app.GetRuntime().Shutdown();
        if (!result) {
            std::fprintf(stderr, "tumbleline: %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    if (shared) SharedPlay::Watch(*shared);
    if (stroke) return RunBot(app, *cl, *stroke, demoStage, printResult);
    int status = app.Run([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Start"); });
    if (auto signalled = SignalStatus()) return *signalled;
    return status;
}
