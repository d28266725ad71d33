#pragma once
// The reactive package: synchronous event streams, observable values,
// disposable handles and game-time timers, all on the main thread.
//
//   #include "engine/rx/Rx.h"
//   using namespace engine::rx;
//
//   Subject<Unit> onDispose;                         // an event without a value
//   CompositeDisposable subscriptions;               // ends several handles at once
//   subscriptions.Add(onDispose.Subscribe([] { ... }));
//   onDispose.OnNext();                              // subscribers run before this returns
//
//   ReactiveProperty<int> coin{0};                   // a value with change notification
//   subscriptions.Add(coin.Subscribe([](const int& n) { ... })); // gets 0 now, then changes
//   coin.SetValue(3);
//
//   subscriptions.Add(TimerQueue::Main().Interval(1.0 / 30, [] { ... })); // game time
//   subscriptions.Dispose();                         // ends every subscription and timer
//
// Every Subscribe/Timer returns a Disposable; dropping it does not end the
// subscription, disposing it does. Handles hold their source weakly and may
// outlive it. See each header for the re-entrancy rules.
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/TimerQueue.h"
#include "engine/rx/Unit.h"
