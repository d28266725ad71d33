#pragma once
// CommunicableAbstractModel: a model that views can talk to.
//
//   class ShopModel : public Tessel::Core::CommunicableAbstractModel {
//       void Communicate(ICommunicable& other) override { ... }
//   };
//
// An AbstractPresenter over such a model makes it the communicable of every
// CommunicableAbstractView it binds.
#include "core/views/AbstractModel.h"
#include "core/views/ICommunicable.h"

namespace Tessel::Core {

class CommunicableAbstractModel : public AbstractModel, public ICommunicable {
public:
    /// Does nothing; override to react.
    void Communicate(ICommunicable& communicatable) override;

protected:
    CommunicableAbstractModel() = default;
};

} // namespace Tessel::Core
