#include "engine/rx/TimerQueue.h"

#include "engine/data/GuardedCall.h"
#include "engine/data/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace engine::rx {

struct TimerQueue::Entry {
    std::uint64_t sequence = 0;
    double due = 0;    // absolute, on the queue's clock
    double period = 0; // <= 0 for an interval means "every Tick"
    bool isRepeating = false;
    bool isDone = false; // fired (one-shot) or disposed
    std::function<void()> action;
};

struct TimerQueue::State {
    std::vector<std::shared_ptr<Entry>> entries;
    double now = 0;
    std::uint64_t nextSequence = 0;
    std::size_t pending = 0;
    bool isTicking = false;

    void Finish(Entry& entry) {
        entry.isDone = true;
        --pending;
    }

    // Removes finished entries. Their actions are destroyed only once the list
    // is consistent, since a captured object's destructor may add or dispose timers.
    void Compact() {
        if (isTicking) return;
        std::vector<std::shared_ptr<Entry>> dead;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i]->isDone)
                entries[kept++] = std::move(entries[i]);
            else
                dead.push_back(std::move(entries[i]));
        }
        entries.resize(kept);
    }
};

class TimerQueue::Handle final : public IDisposable {
public:
    Handle(std::weak_ptr<State> state, std::weak_ptr<Entry> entry) : state(std::move(state)), entry(std::move(entry)) {}

    void Dispose() override {
        std::shared_ptr<Entry> target = entry.lock();
        std::shared_ptr<State> owner = state.lock();
        if (!target || !owner || target->isDone) return;
        owner->Finish(*target);
        target.reset();
        owner->Compact(); // deferred during Tick: the action may be the one running
    }

private:
    std::weak_ptr<State> state;
    std::weak_ptr<Entry> entry;
};

namespace {

double NonNegative(double seconds) {
    return seconds > 0 ? seconds : 0; // also maps NaN to 0
}

void RunGuarded(const std::function<void()>& action) { LoggedCall(action, "timer callback"); }

} // namespace

TimerQueue::TimerQueue() : state(std::make_shared<State>()) {}
TimerQueue::~TimerQueue() = default;

TimerQueue& TimerQueue::Main() {
    thread_local TimerQueue queue;
    return queue;
}

void TimerQueue::ResetForTests() {
    // A fresh state: a Tick in progress keeps the old one alive until it returns.
    Main().state = std::make_shared<State>();
}

Disposable TimerQueue::Timer(double dueSeconds, std::function<void()> action) {
    return Add(NonNegative(dueSeconds), 0, false, std::move(action));
}

Disposable TimerQueue::Interval(double periodSeconds, std::function<void()> action) {
    const double period = NonNegative(periodSeconds);
    return Add(period, period, true, std::move(action));
}

Disposable TimerQueue::Add(double delaySeconds, double periodSeconds, bool isRepeating, std::function<void()> action) {
    if (!action) return EmptyDisposable();
    auto entry = std::make_shared<Entry>();
    entry->sequence = state->nextSequence++;
    entry->due = state->now + delaySeconds;
    entry->period = periodSeconds;
    entry->isRepeating = isRepeating;
    entry->action = std::move(action);
    state->entries.push_back(entry);
    ++state->pending;
    return std::make_shared<Handle>(state, entry);
}

void TimerQueue::Tick(double gameDeltaSeconds) {
    std::shared_ptr<State> keep = state; // ResetForTests from a callback must not free it
    if (keep->isTicking) {
        Log::Error("TimerQueue::Tick called from a timer callback; ignored");
        return;
    }
    keep->now += NonNegative(gameDeltaSeconds);
    const double now = keep->now;

    // Entries are never erased while isTicking, so the raw pointers stay valid
    // even when callbacks add timers (which may reallocate the list).
    std::vector<Entry*> due;
    for (const auto& entry : keep->entries)
        if (!entry->isDone && entry->due <= now) due.push_back(entry.get());
    if (due.empty()) return;
    std::sort(due.begin(), due.end(),
              [](const Entry* a, const Entry* b) { return a->due != b->due ? a->due < b->due : a->sequence < b->sequence; });

    keep->isTicking = true;
    for (Entry* entry : due) {
        if (entry->isDone) continue; // disposed by an earlier callback of this Tick
        if (!entry->isRepeating) {
            keep->Finish(*entry);
            // Moved out so that the action's captures die right after it ran.
            const std::function<void()> action = std::move(entry->action);
            RunGuarded(action);
            continue;
        }
        if (entry->period <= 0) {
            entry->due = now; // due again on the next Tick, whatever its delta
        } else {
            const double periods = std::floor((now - entry->due) / entry->period) + 1;
            entry->due += periods * entry->period;
            if (entry->due <= now) entry->due += entry->period; // rounding
        }
        RunGuarded(entry->action);
    }
    keep->isTicking = false;
    keep->Compact();
}

double TimerQueue::Now() const { return state->now; }

std::size_t TimerQueue::PendingCount() const { return state->pending; }

} // namespace engine::rx
