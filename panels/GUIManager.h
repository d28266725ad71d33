#pragma once
// The panel manager, reduced to the calls that the game's boot and run loop make:
// it records which panels were asked to show or hide. The full manager with its
// handlers, templates and transitions replaces this.
#include <any>
#include <string>
#include <vector>

namespace Velkin::GUI {

using GUIParameters = std::vector<std::any>;

class GUIBase {
public:
    virtual ~GUIBase() = default;
};

class GUIManager {
public:
    /// The one manager of the running game (made on first use).
    static GUIManager& instance();

    void ShowGUI(int index, const GUIParameters& parameter);
    void HideGUI(int index, const GUIParameters& parameter);
    /// The panel content at `index`, or null when that panel has not been made.
    template <class T> T* GetGUI(int index) { return dynamic_cast<T*>(GetGUIBase(index)); }
    GUIBase* GetGUIBase(int index);

    bool IsShowed(int index) const;
    /// "show 1", "hide 0", ... in call order.
    const std::vector<std::string>& Calls() const { return calls; }

    static void ResetForTests();

private:
    std::vector<std::string> calls;
    std::vector<bool> shown = std::vector<bool>(4, false);
};

} // namespace Velkin::GUI
