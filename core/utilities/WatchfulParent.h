#pragma once
// WatchfulParent / IWatchfulChild: tells components below an object that the
// object is being destroyed, before they go with it.
//
//   class Tail : public engine::Behaviour, public Tessel::Core::IWatchfulChild {
//       void OnParentDestroy() override { DetachAndFall(); }
//   };
//   parent.AddComponent<Tessel::Core::WatchfulParent>();
//
// When the WatchfulParent is destroyed (with its object), OnParentDestroy runs on
// every IWatchfulChild of its own object and of its active descendants, depth first.
#include "engine/object/Behaviour.h"

namespace Tessel::Core {

class IWatchfulChild {
public:
    virtual ~IWatchfulChild() = default;
    virtual void OnParentDestroy() = 0;
};

class WatchfulParent : public engine::Behaviour {
protected:
    void OnDestroy() override;
};

} // namespace Tessel::Core
