#pragma once
// IScreenFactory: makes one kind of screen for the ScreenManager.
//
//   class ShopFactory : public Tessel::Core::IScreenFactory {
//   public:
//       bool History() const override { return true; }                  // Back() may return here
//       std::shared_ptr<IModel> Instantiate() override { return std::make_shared<ShopModel>(); }
//   };
//
// A screen is held as std::shared_ptr<IModel>.
#include <memory>

#include "core/views/IModel.h"

namespace Tessel::Core {

using ScreenModel = std::shared_ptr<IModel>;

class IScreenFactory {
public:
    virtual ~IScreenFactory() = default;
    /// Whether screens of this factory are remembered in the manager's history.
    virtual bool History() const = 0;
    /// Makes and shows a new screen.
    virtual ScreenModel Instantiate() = 0;
};

} // namespace Tessel::Core
