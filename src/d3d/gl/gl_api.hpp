// The OpenGL the device is written against: libepoxy's on Linux and Windows
// (OpenGL 3.3 core, or on Linux OpenGL ES 3.0 where 3.3 core is missing),
// the browser's WebGL2 (OpenGL ES 3.0) on the web, where the browser gives
// the functions and there is no loader. The few names the device uses that
// the web's ES headers lack are given here.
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
// Desktop OpenGL's names for its own vertex colour order and 32-bit texel
// layout; only the desktop dialect uses them (gl_dialect.cpp).
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif
#else
#include <epoxy/gl.h>
#endif
