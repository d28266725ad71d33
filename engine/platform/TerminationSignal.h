#pragma once
// TerminationSignal: SIGTERM and SIGINT noted instead of ending the process at
// once. The window backend installs it (in place of its library's own handler)
// while its window is open and turns a noted signal into a quit request at its
// next event pump: the frame in progress ends, nothing half-done is reported as a
// result, and the program can still exit with the conventional status
// (128 + the signal's number). A second signal before that ends the process as
// the default action would.
//
//   engine::TerminationSignal::Install();
//   ...
//   if (int sig = engine::TerminationSignal::Received()) return 128 + sig;
namespace engine {

class TerminationSignal {
public:
    /// Installs the handlers (again harmless).
    static void Install();
    /// Back to the default actions; a signal already noted stays noted.
    static void Uninstall();
    /// The number of the first signal noted, or 0.
    static int Received();
};

} // namespace engine
