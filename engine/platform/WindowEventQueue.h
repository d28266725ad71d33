#pragma once
// WindowEventQueue: the platform's window events on their way to the game.
//
// The SDL window (and the browser page) translate their events into WindowEvents
// and push them here; headless runs, bots and tests push synthetic ones the same
// way (a focus loss, a resize). Every frame ends by dispatching the queue through
// its one WindowEventMapper, so a pushed event and a real one take the same path:
//
//   WindowEventQueue::Main().Push({WindowEvent::Type::FocusLost});
//   app.RunFrames(1);   // the runtime is paused at the end of this frame
#include <vector>

#include "engine/platform/WindowEvents.h"

namespace engine {

class InputQueue;
class Runtime;

class WindowEventQueue {
public:
    /// The queue the frame loop dispatches.
    static WindowEventQueue& Main();

    void Push(const WindowEvent& event) { events.push_back(event); }
    /// Hands the waiting events, in push order, to the mapper; the queue is empty afterwards.
    void Dispatch(Runtime& runtime, InputQueue& input);

    /// The mapper that turns the events into input, pauses and resizes (the window
    /// sets its pixels per point).
    WindowEventMapper& Mapper() { return mapper; }

    /// Drops waiting events and the mapper's state (held touches, focus).
    void ResetForTests();

private:
    std::vector<WindowEvent> events;
    WindowEventMapper mapper;
};

} // namespace engine
