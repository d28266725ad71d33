#include "engine/input/InputQueue.h"

#include <utility>

namespace engine {

InputQueue& InputQueue::Main() {
    thread_local InputQueue queue;
    return queue;
}

std::vector<InputEvent> InputQueue::Drain() {
    std::vector<InputEvent> out;
    out.swap(events);
    return out;
}

} // namespace engine
