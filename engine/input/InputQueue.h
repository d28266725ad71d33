#pragma once
// InputQueue: raw input events waiting for the next frame.
//
// The window translates its device events into InputEvents and pushes them here;
// headless runs, bots and tests push synthetic ones the same way. The input
// system drains the queue at the start of every frame (see InputSystem), so an
// event pushed during frame N is seen by the game in frame N + 1.
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputQueue {
public:
    /// The queue that InputSystem drains.
    static InputQueue& Main();

    void Push(const InputEvent& event) { events.push_back(event); }
    /// The waiting events in push order; the queue is empty afterwards.
    std::vector<InputEvent> Drain();
    void Clear() { events.clear(); }

private:
    std::vector<InputEvent> events;
};

} // namespace engine
