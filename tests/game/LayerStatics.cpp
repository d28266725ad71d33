// The game's statics, reset before every test (see support/StaticReset.h).
#include "Scripts/progress/PlayerDataManagerReference.h"
#include "support/StaticReset.h"

namespace {

const testsupport::StaticReset GAME_STATICS("game", [] { Project::PlayerDataManagerReference::ResetForTests(); });

} // namespace
