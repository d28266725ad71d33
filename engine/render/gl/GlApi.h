#pragma once
// The GL entry points of the renderer: desktop GL through libepoxy, or OpenGL ES 3
// (WebGL2 in the browser build, TUMBLE_GL_ES) from the system's GLES 3 headers.
// The renderer keeps to the calls both share.
#include <string>

#if TUMBLE_GL_ES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

/// A desktop (core profile) context rather than GL ES.
inline bool IsDesktopContext() {
#if TUMBLE_GL_ES
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

/// The context's version times ten (33 for 3.3, 30 for ES 3.0).
inline int ContextVersion() {
#if TUMBLE_GL_ES
    // The web context is made as WebGL2 or not at all: ES 3.0.
    return 30;
#else
    return epoxy_gl_version();
#endif
}

} // namespace engine::gl
