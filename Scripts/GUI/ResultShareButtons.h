#pragma once
// ResultShareButtons: the sharing part of the win and fail panels.
//
// After the player's own attempt the panel shows its button (NEXT or RETRY) and
// SHARE, which hands the attempt's link (the page's address with "#play=<code>")
// to the social layer's sharing manager; when the link went to the clipboard a
// short "LINK COPIED" shows. After a shared run the panel says "SHARED RUN" and
// shows TRY IT (the same stage for the player, on a separate record) and CONTINUE
// (back to the player's stored stage) instead. The buttons are bound in the
// panel templates to the three click handlers.
#include <optional>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class ResultShareButtons : public engine::Behaviour {
public:
    static constexpr const char* SHARED_TITLE = "SHARED RUN";
    static constexpr const char* COPIED_TEXT = "LINK COPIED";
    /// How long the "LINK COPIED" note stays, in real seconds.
    static constexpr double NOTICE_SECONDS = 2.0;

    void OnClickShareBtn();
    void OnClickTryBtn();
    void OnClickContinueBtn();

    /// The link SHARE hands on for the current attempt; none (and `why` says so) when there is none.
    static std::optional<std::string> AttemptLink(std::string& why);

    void Reflect(engine::FieldVisitor& visitor) override;

    // Fields set by the template.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> mainButton; ///< NEXT or RETRY
    engine::Ref<engine::GameObject> shareButton;
    engine::Ref<engine::GameObject> tryButton;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::Text> notice; ///< "LINK COPIED", shown for a moment

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    /// Shows the buttons that fit the attempt the panel reports on.
    void Refresh();
    void ShowNotice(const std::string& text);
    /// Leaves the panel as its own button does: the next view is made, the panel hides.
    void Leave();

    double noticeUntil = -1;
};
