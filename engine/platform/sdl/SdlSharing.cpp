#include "engine/platform/Sharing.h"

#include <SDL.h>

#include "engine/data/Log.h"

namespace engine {

ShareMethod Sharing::ShareLink(const std::string& link) {
    // The clipboard needs the video subsystem: a headless run has none.
    bool isCopied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(link.c_str()) == 0;
    return isCopied ? ShareMethod::Clipboard : ShareMethod::Log;
}

std::string Sharing::PageAddress() { return ""; }

void Sharing::ShowNotice(const std::string& text) { Log::Message(text); }

} // namespace engine
