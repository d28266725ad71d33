// panels' statics, reset before every test (see support/StaticReset.h).
#include "panels/GSystemBase.h"
#include "panels/GUIManager.h"
#include "support/StaticReset.h"

namespace {

const testsupport::StaticReset PANELS_STATICS("panels", [] {
    Velkin::GUI::GUIManager::ResetForTests();
    Velkin::GSystemBase::ResetForTests();
});

} // namespace
