#pragma once
// Sharing: handing a link to the platform, and the page the game runs in.
//
//   switch (engine::Sharing::ShareLink(link)) {
//   case engine::ShareMethod::Sheet: ...      // the system's share sheet is open (browser with Web Share)
//   case engine::ShareMethod::Clipboard: ...  // copied: say so on screen
//   case engine::ShareMethod::Log: ...        // neither exists (headless): only the log has it
//   }
//
// The browser backend uses the Web Share API where the browser has it, else the
// clipboard; the desktop backend uses SDL's clipboard. A share sheet's outcome (shared, cancelled) is logged when it
// arrives; nothing waits for it.
#include <string>

namespace engine {

enum class ShareMethod { Sheet, Clipboard, Log };

class Sharing {
public:
    static ShareMethod ShareLink(const std::string& link);
    /// The address of the page the game runs in; empty outside a browser.
    static std::string PageAddress();
    /// A short message shown over the page for a few seconds (browser); natively the log has it.
    static void ShowNotice(const std::string& text);
};

} // namespace engine
