#pragma once
// StageLabel: writes the stage of the current game view into a text,
// prefix + number + suffix ("STAGE 12"). Panels carry it beside their content.
//
//   {"type": "StageLabel", "text": {"ref": "Stage/Label", "component": "Text"}, "prefix": "STAGE "}
//
// With isLiveUpdate it follows GameView::Instance() every frame; without, it reads
// the stage only when its object is enabled (a result panel keeps the stage it was
// shown for while the next attempt starts behind it). Without a game view the
// text is left as it is.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
}

class StageLabel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    std::string prefix = "STAGE ";
    std::string suffix;
    bool isLiveUpdate = true;

    /// Writes the current view's stage now.
    void Refresh();

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    // What the last Refresh wrote, from which stage and strings: a live label is
    // refreshed every frame, and making the same text again each time costs more
    // than comparing it.
    bool hasWritten = false;
    int writtenStage = 0;
    std::string writtenPrefix, writtenSuffix, written;

protected:
    void OnEnable() override { Refresh(); }
    void Update() override {
        if (isLiveUpdate) Refresh();
    }
};
