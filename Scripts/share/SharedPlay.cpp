#include "Scripts/share/SharedPlay.h"

#include <utility>

namespace {
struct State {
    SharedPlay::Mode mode = SharedPlay::Mode::None;
    PlayedStroke run;
    int tryStage = 0;
};
State& Current() {
    thread_local State state;
    return state;
}
} // namespace

void SharedPlay::Watch(PlayedStroke run) {
    Current().mode = Mode::Watch;
    Current().run = std::move(run);
}

void SharedPlay::Try(int stage) {
    Current().mode = Mode::Try;
    Current().tryStage = stage;
}

void SharedPlay::Continue() { Current() = State{}; }

SharedPlay::Mode SharedPlay::CurrentMode() { return Current().mode; }
const PlayedStroke& SharedPlay::Run() { return Current().run; }
int SharedPlay::TryStage() { return Current().tryStage; }
void SharedPlay::ResetForTests() { Current() = State{}; }
