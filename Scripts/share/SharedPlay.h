#pragma once
// SharedPlay: which game view the boot makes next, when a shared link is in play.
//
//   SharedPlay::Watch(run);   // the next view plays the shared run (a link was opened)
//   SharedPlay::Try(12);      // the player tries stage 12 on a separate record ("TRY IT")
//   SharedPlay::Continue();   // back to the player's stored stage ("CONTINUE")
//
// The boot reads it every time it makes a view, so a reset or retry stays in the
// same mode until the player leaves it. None of these moves the stored progress.
#include "Scripts/drawing/StrokeCode.h"

class SharedPlay {
public:
    enum class Mode { None, Watch, Try };

    static void Watch(PlayedStroke run);
    static void Try(int stage);
    static void Continue();

    static Mode CurrentMode();
    /// The shared run being watched (meaningful in Watch mode).
    static const PlayedStroke& Run();
    /// The stage being tried (meaningful in Try mode).
    static int TryStage();

    static void ResetForTests();
};
