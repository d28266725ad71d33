#pragma once
// Shared vocabulary of the panel framework: the parameter list handed through
// shows and hides, and the enumerations of panel status, hide actions and the
// transition and element-animation kinds. Values are stored as integers in
// object templates ("guiAnimType": 2).
#include <any>
#include <cstdint>
#include <vector>

namespace Velkin::GUI {

/// Handed untouched from ShowGUI/HideGUI to the panel content's Show/Hide. The
/// element animations read bools from the first three entries.
using GUIParameters = std::vector<std::any>;

enum class GUIStatus : std::int32_t { Invalid = 0, Ready = 1, Showing = 2, Showed = 3, Hiding = 4, Hidden = 5 };

/// What the end of a hide does with the panel instance.
enum class GUIHideAction : std::int32_t { Disable = 0, Destroy = 1 };

/// How a handler animates its shows and hides.
enum class GUIAnimationType : std::int32_t { None = 0, AnimationClip = 1, Scripting = 2 };

/// The scripted transition modes.
enum class GUIAnimShowHide : std::int32_t {
    Direct = 0,
    MoveHorizontal = 1,
    MoveVertical = 2,
    RotateX = 3,
    RotateY = 4,
    RotateZ = 5,
    Zoom = 6
};

/// What an element animation (GUIAnimation) does to its element.
enum class GUIAnimType : std::int32_t {
    None = 0,
    MoveHorizontal = 1,
    MoveVertical = 2,
    MoveToWorldPos = 3,
    MoveToLocalPos = 4,
    RotateX = 5,
    RotateY = 6,
    RotateZ = 7,
    Zoom = 8,
    Blink = 9,
    Gradient = 10,
    ScrollInt = 11,
    ScrollFloat = 12
};

/// How many passes an element animation runs.
enum class GUIAnimPlayType : std::int32_t { Once = 0, Several = 1, Loop = 2 };

} // namespace Velkin::GUI
