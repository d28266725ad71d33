#include "engine/rx/CompositeDisposable.h"

#include <algorithm>
#include <utility>

namespace engine::rx {

namespace {

// Members are taken out of the group before any of them runs, so a member's
// Dispose may add to or remove from the group without invalidating the loop.
void DisposeAll(std::vector<Disposable> members) {
    for (const Disposable& member : members) member->Dispose();
}

} // namespace

void CompositeDisposable::Add(Disposable item) {
    if (!item) return;
    if (isDisposed) {
        item->Dispose();
        return;
    }
    items.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const Disposable& item) {
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return false;
    Disposable removed = std::move(*found);
    items.erase(found);
    removed->Dispose();
    return true;
}

void CompositeDisposable::Clear() { DisposeAll(std::exchange(items, {})); }

void CompositeDisposable::Dispose() {
    if (isDisposed) return;
    isDisposed = true;
    DisposeAll(std::exchange(items, {}));
}

} // namespace engine::rx
