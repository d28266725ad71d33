#pragma once
// The panel indices: each is the position of that panel's handler in the panel
// manager's handler list.
class GUIName {
public:
    static inline const int GUI_UIMainMenuHandler = 0;
    static inline const int GUI_UIMainGameHandler = 1;
    static inline const int GUI_UIWinHandler = 2;
    static inline const int GUI_UIFailHandler = 3;

    GUIName() = delete;
};
