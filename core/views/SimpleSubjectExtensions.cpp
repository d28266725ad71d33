#include "core/views/SimpleSubjectExtensions.h"

#include <utility>

#include "engine/rx/AddTo.h"

namespace Tessel::Core {

engine::rx::Disposable SimpleSubjectExtensions::SimpleSubscribe(engine::Button& button, std::function<void()> action) {
    return engine::SubscribeClick(button, std::move(action));
}

engine::rx::Disposable SimpleSubjectExtensions::OnClickAsSimpleObservable(engine::Button& button, std::function<void()> action) {
    return SimpleSubscribe(button, std::move(action));
}

std::shared_ptr<SimpleSubject> SimpleSubjectExtensions::OnClickAsSimpleSubject(engine::Button& button) {
    auto subject = std::make_shared<SimpleSubject>();
    // The tie to the object holds the handle weakly, so the click listener keeps
    // it: handle and listener then live exactly as long as the tie allows.
    auto keptHandle = std::make_shared<engine::rx::Disposable>();
    engine::rx::Disposable handle = engine::SubscribeClick(button, [subject, keptHandle] { subject->OnNext(); });
    *keptHandle = handle;
    engine::rx::AddTo(std::move(handle), button);
    return subject;
}

} // namespace Tessel::Core
