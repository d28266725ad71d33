#include "core/views/SimpleSubject.h"

#include <utility>

namespace Tessel::Core {

void SimpleSubject::OnNext() { hiddenSubject.OnNext(); }

engine::rx::Disposable SimpleSubject::Subscribe(std::function<void()> action) {
    return hiddenSubject.Subscribe(std::move(action));
}

} // namespace Tessel::Core
