#include "Scripts/scenery/ConfettiView.h"

#include "engine/object/FieldVisitor.h"

void ConfettiView::Awake() { StopConfetti(); }

void ConfettiView::PlayConfetti() {
    for (auto& emitter : confetties)
        if (emitter) emitter->Play(true);
}

void ConfettiView::StopConfetti() {
    for (auto& emitter : confetties)
        if (emitter) emitter->Stop(true, engine::ParticleStopBehavior::StopEmitting);
}

void ConfettiView::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("confetties", confetties);
}
