#pragma once
// ICommunicable: one side of a view-to-model conversation.
//
//   sender.Communicate(receiver);   // what happens is up to the sender
//
// CommunicableAbstractView holds one (its model once a presenter pairs them) and
// CommunicableAbstractView::MakeCommunication passes the receiver's one to it.
namespace Tessel::Core {

class ICommunicable {
public:
    virtual ~ICommunicable() = default;

    /// `communicatable` is only borrowed for the call.
    virtual void Communicate(ICommunicable& communicatable) = 0;
};

} // namespace Tessel::Core
