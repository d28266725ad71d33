#pragma once
// IScreenFactory: makes one kind of screen for the ScreenManager.
//
//   class ShopFactory : public Tessel::Core::IScreenFactory {
//   public:
//       bool History() const override { return true; }                  // Back() may return here
//       std::shared_ptr<IModel> Instantiate() override { return ScreenOf(*ShopView::Create()); }
//   };
//
// A screen is held as std::shared_ptr<IModel>: a model (AbstractModel) directly, a
// view component (AbstractView) through ScreenOf, which watches the view without
// owning it (the scene does).
#include <memory>

#include "core/views/AbstractView.h"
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

/// A screen handle for a view: Dispose() disposes the view while it lives;
/// OnDispose() is the view's subject while it lives (a silent one after).
ScreenModel ScreenOf(AbstractView& view);

} // namespace Tessel::Core
