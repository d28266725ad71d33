#pragma once
// CollisionWatcher: relays the trigger contacts of its object to subscribers, so
// that code elsewhere can react without a component of its own.
//
//   auto* watcher = coin.AddComponent<CollisionWatcher>();
//   watcher->TriggerEnterEvent().Subscribe([](const engine::Ref<engine::Collider>& other) { ... });
//
// Delivery is synchronous, inside the physics step's trigger callbacks. The engine
// reports the beginning of a contact only; TriggerExit() is the entry point for the
// end of one, for the engine (or a test) to call.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/rx/Subject.h"

class CollisionWatcher : public engine::Behaviour {
public:
    using ColliderSubject = engine::rx::Subject<engine::Ref<engine::Collider>>;

    /// The subscribe-only face of one of the two streams.
    class Stream {
    public:
        explicit Stream(ColliderSubject& subject) : subject(subject) {}
        engine::rx::Disposable Subscribe(ColliderSubject::Observer onNext) { return subject.Subscribe(std::move(onNext)); }

    private:
        ColliderSubject& subject;
    };

    Stream TriggerEnterEvent() { return Stream(triggerEnterEvent); }
    Stream TriggerExitEvent() { return Stream(triggerExitEvent); }

    /// A trigger contact of this object with `other` ended.
    void TriggerExit(engine::Collider& other) { triggerExitEvent.OnNext(engine::Ref<engine::Collider>(&other)); }

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        triggerEnterEvent.OnNext(engine::Ref<engine::Collider>(&other));
    }

private:
    ColliderSubject triggerEnterEvent;
    ColliderSubject triggerExitEvent;
};
