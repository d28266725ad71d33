#include "core/views/CommunicableAbstractModel.h"

namespace Tessel::Core {

void CommunicableAbstractModel::Communicate(ICommunicable& communicatable) { (void)communicatable; }

} // namespace Tessel::Core
