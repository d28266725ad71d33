#include "core/views/EmptyCommunicable.h"

#include "engine/data/Log.h"

namespace Tessel::Core {

void EmptyCommunicable::Communicate(ICommunicable& communicatable) {
    (void)communicatable;
    engine::Log::Message("You are communicating to an empty communicatable");
}

} // namespace Tessel::Core
