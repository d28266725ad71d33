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

/// The context offers the extension (its GL_ name).
inline bool HasExtension(const char* name) {
#if TUMBLE_GL_ES
    // ES 3 lists them in one string (the browser: the WebGL extensions it enabled, as GL_ names).
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::string list = std::string(" ") + all + " ";
    return list.find(std::string(" ") + name + " ") != std::string::npos;
#else
    return epoxy_has_gl_extension(name);
#endif
}

} // namespace engine::gl
