#pragma once
// CollisionWatcher: relays the trigger contacts of its object to subscribers, so
// that code elsewhere can react without a component of its own.
//
//   auto* watcher = coin.AddComponent<CollisionWatcher>();
//   watcher->TriggerEnterEvent().Subscribe([](const engine::Ref<engine::Collider>& other) { ... });
//
// Delivery is synchronous, inside the engine's trigger callbacks: after the physics
// step in which a contact began or ended, or at once when the other collider (or
// this object's) is disabled or destroyed while they touch.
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

protected:
    void OnTriggerEnter(engine::Collider& other) override { triggerEnterEvent.OnNext(engine::Ref<engine::Collider>(&other)); }
    void OnTriggerExit(engine::Collider& other) override { triggerExitEvent.OnNext(engine::Ref<engine::Collider>(&other)); }

private:
    ColliderSubject triggerEnterEvent;
    ColliderSubject triggerExitEvent;
};
