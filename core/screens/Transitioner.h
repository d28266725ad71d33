#pragma once
// Transitioner: a back-stack of functions that re-create the screens the user came
// from, each tagged with the component that registered it.
//
//   // in the shop screen, before leaving it for the cart:
//   Transitioner::AddToHistory(*this, [] { return ScreenOf(*ShopView::Create()); });
//   // in the cart, on "back":
//   ScreenModel previous = Transitioner::Back(this);   // skips an entry the cart itself registered
//
// Back removes the entry it re-creates; a re-created screen registers itself again if
// it wants to be returned to.
#include <functional>
#include <vector>

#include "core/screens/IScreenFactory.h"
#include "engine/object/Component.h"

namespace Tessel::Core {

class Transitioner {
public:
    struct TransitionEntity {
        int instanceID = 0; ///< the registering component's instance id
        std::function<ScreenModel()> func;
    };

    static void AddToHistory(const engine::Component& instance, std::function<ScreenModel()> func);
    /// The entry calls `action(context)`, with `context` as it is now.
    template <class T>
    static void AddToHistory(const engine::Component& instance, std::function<ScreenModel(T)> action, T context) {
        AddToHistory(instance, [action = std::move(action), context = std::move(context)] { return action(context); });
    }
    /// Pops entries: one registered by `from` is skipped (at most one); the first other
    /// one is re-created and its screen returned. Null when the stack runs empty.
    /// `from` may be null.
    static ScreenModel Back(const engine::Component* from);

    static size_t Count() { return Entities().size(); }
    static void ResetForTests() { Entities().clear(); }

private:
    static std::vector<TransitionEntity>& Entities();
};

} // namespace Tessel::Core
