#pragma once
// CommunicableAbstractView: a view that speaks through its communicable (its model,
// once an AbstractPresenter has paired them; an EmptyCommunicable before that).
//
//   sender->MakeCommunication(*receiver);
//   // = sender's communicable->Communicate(receiver's communicable)
//
// The view shares ownership of its communicable.
#include <memory>

#include "core/views/AbstractView.h"
#include "core/views/ICommunicable.h"

namespace Tessel::Core {

class CommunicableAbstractView : public AbstractView {
public:
    /// Null puts back a new EmptyCommunicable, so the view always has one.
    void SetCommunicable(std::shared_ptr<ICommunicable> x);
    /// Never null.
    std::shared_ptr<ICommunicable> GetCommunicable() const { return communicable; }
    /// Calls Communicate(receiver's communicable) on this view's communicable.
    void MakeCommunication(CommunicableAbstractView& receiver);

protected:
    CommunicableAbstractView();

    std::shared_ptr<ICommunicable> communicable;
};

} // namespace Tessel::Core
