#pragma once
// Event<Args...>: a list of calls made when something happens (a button's click,
// a drag on a rectangle).
//
// Two kinds of listener: persistent calls set in an object template (a target
// component and a registered method, see ComponentRegistry) and run-time
// listeners added in code. Invoke calls the persistent ones first, in order.
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {

struct MethodInfo;

struct PersistentCall {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
};

/// Calls a persistent call with no argument or with `argument` (see ComponentRegistry.cpp).
void InvokePersistentCall(const PersistentCall& call, std::type_index argumentType, const void* argument);

template <class... Args> class Event {
    static_assert(sizeof...(Args) <= 1, "events pass at most one argument");

public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.emplace_back(nextId, std::move(listener));
        return nextId++;
    }
    void RemoveListener(int id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
            if (it->first == id) {
                listeners.erase(it);
                return;
            }
    }
    /// Removes the run-time listeners (the persistent calls stay, as set in the template).
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... args) {
        // Snapshots: a listener may add or remove listeners while we call them.
        auto calls = persistent;
        for (auto& call : calls) InvokeOne(call, args...);
        auto current = listeners;
        for (auto& [id, listener] : current) {
            bool stillThere = false;
            for (auto& l : listeners)
                if (l.first == id) stillThere = true;
            if (stillThere) listener(args...);
        }
    }

    /// The argument type a persistent method must take (typeid(void) for none).
    static std::type_index ArgumentType() { return ArgumentTypeOf<Args...>(); }

    std::vector<PersistentCall> persistent;

private:
    template <class... A> static std::type_index ArgumentTypeOf() {
        if constexpr (sizeof...(A) == 0)
            return typeid(void);
        else
            return FirstType<A...>();
    }
    template <class A> static std::type_index FirstType() { return typeid(std::decay_t<A>); }

    static void InvokeOne(const PersistentCall& call) { InvokePersistentCall(call, typeid(void), nullptr); }
    template <class A> static void InvokeOne(const PersistentCall& call, const A& arg) {
        InvokePersistentCall(call, typeid(std::decay_t<A>), &arg);
    }

    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};

} // namespace engine
