#include "engine/platform/TerminationSignal.h"

#include <csignal>

namespace engine {

namespace {
// Written by the handler: only a lock-free sig_atomic_t may be.
volatile std::sig_atomic_t received = 0;

extern "C" void NoteSignal(int sig) {
    if (received == 0) {
        received = sig;
        return;
    }
    // Asked twice: whatever did not stop at the first one must stop now.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
} // namespace

void TerminationSignal::Install() {
    std::signal(SIGTERM, NoteSignal);
    std::signal(SIGINT, NoteSignal);
}

void TerminationSignal::Uninstall() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

int TerminationSignal::Received() { return received; }

} // namespace engine
