// What every platform's sharing has in common; the platform parts are in sdl/ and web/.
#include "engine/platform/Sharing.h"

namespace engine {

const char* Sharing::MethodName(ShareMethod method) {
    switch (method) {
    case ShareMethod::Sheet: return "share sheet";
    case ShareMethod::Clipboard: return "clipboard";
    case ShareMethod::Log: return "log";
    }
    return "log";
}

} // namespace engine
