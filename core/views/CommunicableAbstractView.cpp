#include "core/views/CommunicableAbstractView.h"

#include <utility>

#include "core/views/EmptyCommunicable.h"

namespace Tessel::Core {

CommunicableAbstractView::CommunicableAbstractView() : communicable(std::make_shared<EmptyCommunicable>()) {}

void CommunicableAbstractView::SetCommunicable(std::shared_ptr<ICommunicable> x) {
    communicable = x ? std::move(x) : std::make_shared<EmptyCommunicable>();
}

void CommunicableAbstractView::MakeCommunication(CommunicableAbstractView& receiver) {
    // Held for the call: the sender may swap either communicable while it runs.
    std::shared_ptr<ICommunicable> sender = communicable;
    std::shared_ptr<ICommunicable> target = receiver.communicable;
    sender->Communicate(*target);
}

} // namespace Tessel::Core
