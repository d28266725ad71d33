// What every platform's sharing has in common; the platform parts are in sdl/ and web/.
#include "engine/platform/Sharing.h"

namespace engine {} // namespace engine
