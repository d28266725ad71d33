#include "Scripts/GUI/SaveNotice.h"

#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/object/FieldVisitor.h"
#include "engine/object/GameObject.h"

void SaveNotice::Follow() {
    if (!notice) return;
    bool isRefused = engine::PreferenceStore::Current().IsRefusingWrites();
    if (notice->ActiveSelf() != isRefused) notice->SetActive(isRefused);
}

void SaveNotice::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("notice", notice);
}
