#pragma once
// The web build draws through WebGL 2, which is OpenGL ES 3.0: its header stands in for the
// desktop's GL loader, whose entry points the browser provides directly.
#include <GLES3/gl3.h>

// What the renderer asks the loader: WebGL 2 is never desktop GL.
static inline bool epoxy_is_desktop_gl(void) {
    return false;
}
