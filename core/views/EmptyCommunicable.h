#pragma once
// EmptyCommunicable: the stand-in of a view that was never paired with a model.
// Communicating through it only writes a log line.
#include "core/views/ICommunicable.h"

namespace Tessel::Core {

class EmptyCommunicable final : public ICommunicable {
public:
    /// Logs "You are communicating to an empty communicatable"; nothing else.
    void Communicate(ICommunicable& communicatable) override;
};

} // namespace Tessel::Core
