#include "engine/platform/WindowEventQueue.h"

namespace engine {

WindowEventQueue& WindowEventQueue::Main() {
    thread_local WindowEventQueue queue;
    return queue;
}

void WindowEventQueue::Dispatch(Runtime& runtime, InputQueue& input) {
    // A mapped event may push more (it does not today); those wait for the next dispatch.
    std::vector<WindowEvent> waiting;
    waiting.swap(events);
    for (const WindowEvent& e : waiting) mapper.Handle(e, runtime, input);
}

void WindowEventQueue::ResetForTests() {
    events.clear();
    mapper = WindowEventMapper{};
}

} // namespace engine
