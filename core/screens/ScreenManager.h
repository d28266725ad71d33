#pragma once
// ScreenManager: one current screen at a time, with a history to go back through.
//
//   auto& screens = Tessel::Core::ScreenManager::Instance();
//   screens.Reset(homeFactory);       // forget everything, show home
//   screens.Transit(shopFactory);     // dispose home, show the shop (remembered if its History())
//   screens.Back();                   // dispose the shop, show home again
//   screens.Replace(cartFactory);     // the cart takes the shop's place in the history
//
// Every change disposes the current screen before the next factory makes its screen,
// so the old screen's OnDispose subscribers run first. Factories whose History() is
// false are never remembered: going back from their screen returns to the last
// remembered one. A separate first-in-first-out queue of factories (Enque / Dequeue)
// is kept for callers; it shows nothing by itself.
// Root() and Reload() need a factory in the history, Back() a current screen; without
// them they log an error and change nothing. A factory that throws leaves the previous
// screen disposed and itself recorded as current; the exception reaches the caller.
#include <deque>
#include <memory>
#include <vector>

#include "core/screens/IScreenFactory.h"

namespace Tessel::Core {

class ScreenManager {
public:
    using Factory = std::shared_ptr<IScreenFactory>;

    static ScreenManager& Instance();
    /// A fresh manager (tests).
    static void ResetForTests();

    /// Empties the history and the queue, then Transit(screenFactory, false).
    void Reset(Factory screenFactory);
    void Transit(Factory screenFactory, bool replace = false);
    void Replace(Factory screenFactory) { Transit(std::move(screenFactory), true); }
    void Enque(Factory screenFactory);
    /// The oldest queued factory (removed), else the top of the history (kept), else null.
    Factory Dequeue();
    void Back();
    void Root();
    void Reload();

    /// Bottom first.
    std::vector<Factory> HistoryFactories() const { return factories; }
    size_t QueueCount() const { return queue.size(); }
    const Factory& CurrentFactory() const { return currentFactory; }
    const ScreenModel& CurrentModel() const { return currentModel; }

private:
    void Instantiate(Factory screenFactory);
    void DeleteOldLayer();

    std::vector<Factory> factories; // the history stack; back() is the top
    Factory currentFactory;
    ScreenModel currentModel;
    std::deque<Factory> queue;
};

} // namespace Tessel::Core
