// The OpenGL the device is written against: desktop OpenGL 3.3 core through
// libepoxy on Linux and Windows, OpenGL ES 3.0 (the browser's WebGL2) on the
// web, where the browser gives the functions and there is no loader. The
// few names the device uses that ES lacks are given here in ES's terms.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// ES clears depth with a float; the device's depths are floats anyway.
inline void glClearDepth(GLfloat depth) { glClearDepthf(depth); }
// An error WebGL2 reports with its own event, never through glGetError;
// named so that the error check reads the same everywhere.
#ifndef GL_CONTEXT_LOST
#define GL_CONTEXT_LOST 0x0507
#endif
// Desktop OpenGL's stand-in for a missing R5G6B5; WebGL2 has R5G6B5, so it
// is never asked of it.
#ifndef GL_RGB5
#define GL_RGB5 0x8050
#endif
#else
#include <epoxy/gl.h>
#endif
