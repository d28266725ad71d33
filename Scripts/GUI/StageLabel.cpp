#include "Scripts/GUI/StageLabel.h"

#include "Scripts/GameView.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Text.h"

void StageLabel::Refresh() {
    GameView* view = GameView::Instance();
    if (!text || !view || !view->Context()) return;
    text->SetText(prefix + std::to_string(view->Context()->stage()) + suffix);
}

void StageLabel::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("text", text);
    v("prefix", prefix);
    v("suffix", suffix);
    v("isLiveUpdate", isLiveUpdate);
}
