#include "Scripts/GUI/StageLabel.h"

#include "Scripts/GameView.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Text.h"

void StageLabel::Refresh() {
    GameView* view = GameView::Instance();
    if (!text || !view || !view->Context()) return;
    int stage = view->Context()->stage();
    // The same inputs make the same text: nothing to do while the label still shows it.
    if (hasWritten && stage == writtenStage && prefix == writtenPrefix && suffix == writtenSuffix && text->GetText() == written)
        return;
    written = prefix + std::to_string(stage) + suffix;
    writtenStage = stage;
    writtenPrefix = prefix;
    writtenSuffix = suffix;
    hasWritten = true;
    text->SetText(written);
}

void StageLabel::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("text", text);
    v("prefix", prefix);
    v("suffix", suffix);
    v("isLiveUpdate", isLiveUpdate);
}
