// The browser build compiles stb_vorbis itself: there is no libstb to link.
#include <stb/stb_vorbis.h>
