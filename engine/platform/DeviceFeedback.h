#pragma once
// What a phone gives a game beyond its window: keeping the screen on while the
// player watches, and short vibrations.
//
//   engine::DeviceFeedback::KeepScreenOn(true);   // an attempt starts
//   engine::DeviceFeedback::Vibrate(20);          // a coin
//   engine::DeviceFeedback::KeepScreenOn(false);  // the result panel
//
// The platform's window installs a backend (the browser's asks the page for a
// screen wake lock and navigator.vibrate). With none installed (desktop, headless,
// tests) the calls only change the state read back here: a desktop window keeps
// the screen on while it is shown anyway, and it has nothing to vibrate.
// Only changes of KeepScreenOn reach the backend.
#include <memory>

namespace engine {

class DeviceFeedback {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void KeepScreenOn(bool on) = 0;
        virtual void Vibrate(int milliseconds) = 0;
    };

    static void KeepScreenOn(bool on);
    static bool IsScreenKeptOn();
    /// Milliseconds at most 1000; 0 or less does nothing.
    static void Vibrate(int milliseconds);
    /// How many vibrations were asked for since the last reset (tests read it).
    static int VibrationCount();

    /// Null removes the backend.
    static void Install(std::unique_ptr<Backend> backend);
    /// No backend, the screen not kept on, no vibrations counted.
    static void ResetForTests();
};

} // namespace engine
