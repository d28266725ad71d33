#pragma once
// AbstractPresenter: binds one model and up to five views into a group that is
// disposed as a whole.
//
//   class ShopPresenter : public Tessel::Core::AbstractPresenter {
//   public:
//       ShopPresenter(std::shared_ptr<ShopModel> m, engine::Ref<ShopView> v)
//           : AbstractPresenter(std::move(m), v) {}
//   };
//   auto presenter = std::make_unique<ShopPresenter>(model, view);
//   view->Dispose();   // disposes the model and every other bound view too
//
// A component in the list stands for the AbstractView on its scene object (any
// component of that object will do); a component whose object has no
// AbstractView is not bound, but its object is destroyed with the group. A
// CommunicableAbstractView bound over a CommunicableAbstractModel gets the model
// as its communicable.
//
// Ownership: the presenter shares the model and disposes, but does not own, the
// views. Keep the presenter for as long as the group should hold together:
// destroying it unbinds the group (nothing is disposed). It may be destroyed at
// any time, even by a subscriber while the group is being disposed; that
// disposal still finishes.
#include <memory>
#include <vector>

#include "core/views/AbstractModel.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/rx/Disposable.h"

namespace Tessel::Core {

class AbstractPresenter : public engine::rx::IDisposable {
public:
    ~AbstractPresenter() override;
    AbstractPresenter(const AbstractPresenter&) = delete;
    AbstractPresenter& operator=(const AbstractPresenter&) = delete;

    /// Disposes the model, then each view still alive, in list order (a component
    /// without a view: its object's destruction is requested). Re-entrant and
    /// repeatable: the members' own flags make every later call harmless.
    void Dispose() final;

    /// May be null (a group of views only).
    const std::shared_ptr<AbstractModel>& Model() const;
    /// In the order given; absent optional views are left out.
    const std::vector<engine::Ref<engine::Component>>& Views() const;

protected:
    /// `view` is required (std::invalid_argument when null); each of `view2`..`view5`
    /// that is alive follows it, in order.
    AbstractPresenter(std::shared_ptr<AbstractModel> model, engine::Ref<engine::Component> view,
                      engine::Ref<engine::Component> view2 = nullptr, engine::Ref<engine::Component> view3 = nullptr,
                      engine::Ref<engine::Component> view4 = nullptr, engine::Ref<engine::Component> view5 = nullptr);
    /// Binds `views` as given.
    AbstractPresenter(std::shared_ptr<AbstractModel> model, std::vector<engine::Ref<engine::Component>> views);

private:
    struct Group;

    void HiddenConstructor(std::shared_ptr<AbstractModel> model, std::vector<engine::Ref<engine::Component>> views);
    static void DisposeGroup(std::shared_ptr<Group> group);

    // Shared with the subscriptions (weakly), so that a disposal in progress
    // outlives the presenter.
    std::shared_ptr<Group> group;
};

} // namespace Tessel::Core
