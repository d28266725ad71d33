#pragma once
// UIWin: the win panel. It shows how many of the stage's coins the attempt
// collected ("COINS 3/4", the count rolling up) and one to three stars from that
// share, and "NEW BEST" over them when the win beat the stage's stored stars or
// coins. Its button's click (bound in the template) starts the next attempt,
// which plays the stage the win has already stored, and hides the panel.
#include <string>

#include "engine/object/Ref.h"
#include "panels/GUIBase.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine
namespace Velkin::GUI {
class GUIAnimation;
}

class UIWin : public Velkin::GUI::GUIBase {
public:
    /// Three stars for every coin, two for at least half of them, one otherwise.
    /// A course without coins counts as all collected.
    static int StarsFor(int collected, int total);
    /// "★ ★ ☆" for two stars: filled stars first, always three in all.
    static std::string StarsText(int stars);

    void OnClickNextBtn();
    /// Writes the result into the panel: the stars, "/total", the count's roll-up
    /// target and whether "NEW BEST" shows.
    void ShowResult(int collected, int total, bool isNewBest = false);

    void Reflect(engine::FieldVisitor& visitor) override;

    // Fields set by the template.
    engine::Ref<Velkin::GUI::GUIAnimation> coinCount; ///< rolls its text from 0 up to the collected coins
    engine::Ref<engine::Text> coinTotal;              ///< "/4"
    engine::Ref<engine::Text> stars;
    engine::Ref<engine::GameObject> newBest; ///< the "NEW BEST" badge, shown only for a new best

protected:
    /// Reads the attempt's coins from the game view that just won.
    void OnBeginShowing() override;
};
