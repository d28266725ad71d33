#include "engine/rx/Disposable.h"

#include <utility>

namespace engine::rx {

namespace {

class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action(std::move(action)) {}

    void Dispose() override {
        // Moved out before it runs, so a Dispose from inside the action (or a
        // second one afterwards) finds nothing to do.
        std::function<void()> pending = std::move(action);
        action = nullptr;
        if (pending) pending();
    }

private:
    std::function<void()> action;
};

} // namespace

Disposable MakeDisposable(std::function<void()> action) { return std::make_shared<ActionDisposable>(std::move(action)); }

Disposable EmptyDisposable() { return std::make_shared<ActionDisposable>(nullptr); }

} // namespace engine::rx
