#pragma once
// Plays attempt after attempt the way a player would: after each attempt's end
// the bot waits for the result panel (win or fail) to finish showing and presses
// its button through pointer events at the button's place on the screen, which
// starts the next attempt; then it draws the stroke again.
//
//   std::string why;
//   bool ok = scenario::PanelBot::PlayAttempts(app, stroke, std::nullopt, 3,
//       [](const scenario::AttemptResult& r) { std::printf("%s\n", r.Line().c_str()); }, std::nullopt, why);
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "scenario/AttemptRunner.h"

namespace engine {
class Application;
class Button;
} // namespace engine

namespace scenario {

class PanelBot {
public:
    /// Game seconds the bot waits for a result panel to finish showing.
    static constexpr double PANEL_TIMEOUT_SECONDS = 5.0;

    /// The button of the result panel that is shown (the win panel first), or null.
    static engine::Button* ShownResultButton();
    /// The in-game panel's button (its reset), or null before that panel is made.
    static engine::Button* InGameButton();
    /// The screen pixel at the centre of the button's rectangle (laid out now), seen
    /// through its canvas's camera (none for an overlay); nullopt for a button without a
    /// rectangle or canvas.
    static std::optional<glm::vec2> ScreenPoint(const engine::Button& button);
    /// Presses and releases the pointer over `button`, one frame each. False with `why`
    /// set when something else lies on top of it there.
    static bool Press(engine::Application& app, const engine::Button& button, std::string& why);

    /// Runs frames until a result panel has shown and presses its button; after an
    /// attempt that ended without a result (a timeout) it presses the in-game reset
    /// button instead. False with `why` set when no new attempt started.
    static bool StartNextAttempt(engine::Application& app, std::string& why);

    /// `attempts` attempts in a row: the first as AttemptRunner::Play (the stored stage,
    /// or `stage` on the test store), each later one after StartNextAttempt. Calls
    /// `onResult` after each attempt. False with `why` set when one could not be played.
    /// `focusLoss` happens in every attempt.
    static bool PlayAttempts(engine::Application& app, const std::vector<glm::vec2>& stroke, std::optional<int> stage,
                             int attempts, const std::function<void(const AttemptResult&)>& onResult,
                             const std::optional<FocusLoss>& focusLoss, std::string& why);
};

} // namespace scenario
