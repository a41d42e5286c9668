// Where the renderer's OpenGL functions come from: epoxy on the desktop (a desktop GL 3.3 or an
// OpenGL ES 3.0 context, whichever the window gave), the browser's WebGL 2 in the web build, which
// is OpenGL ES 3.0 and nothing else.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace wf::GlApi {

// True for an OpenGL ES context (its shaders need the ES version line).
inline bool IsEs() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// The context's version times ten (33 for 3.3).
inline int Version() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

} // namespace wf::GlApi
