#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "d3d/gl/gl_errors.hpp"
#include "d3d/gl/gl_loader.hpp"
#include "support/browser_turn.hpp"

namespace d3d::gl {
namespace {

// Keeps why the browser refuses the canvas a WebGL context, in words for
// the failure (Module.zarvoWebGLRefusal, empty until it refuses): what it
// says in the canvas's webglcontextcreationerror event. A browser with
// WebGL turned off (WebKit's setting) lacks even WebGLRenderingContext,
// which emscripten's making of a context tests a context against: it would
// stop there on the missing name, so a stand-in that no context is takes
// its place, and the context is refused as elsewhere.
EM_JS(void, listen_for_refusal, (), {
    Module.zarvoWebGLRefusal = "";
    if (typeof WebGLRenderingContext === "undefined") {
        globalThis.WebGLRenderingContext = function WebGLRenderingContext() {};
        WebGLRenderingContext.zarvoStandIn = true;
    }
    if (WebGLRenderingContext.zarvoStandIn) Module.zarvoWebGLRefusal = "the browser has WebGL turned off";
    const canvas = Module.canvas;
    if (!canvas || canvas.zarvoHeardRefusal) return;
    canvas.zarvoHeardRefusal = true;
    canvas.addEventListener("webglcontextcreationerror", (e) => {
        const said = String(e.statusMessage || "").trim();
        if (said) Module.zarvoWebGLRefusal = "the browser says \"" + said + "\"";
    });
});

uint32_t texel32(const picture& pic, std::size_t i) {
    uint32_t v = 0;
    std::memcpy(&v, pic.texels.data() + 4 * i, 4);
    return v;
}

}  // namespace

// The browser's WebGL2 is OpenGL ES 3.0; SDL makes its context on the
// page's canvas. A browser that cannot make one says why in the canvas's
// webglcontextcreationerror event, which is kept for the failure's words.
void request_context_attributes() {
    listen_for_refusal();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

// SDL's own text is its EGL layer's ("Could not create EGL context ..."),
// which says nothing a player or a bug report can use; the browser's is
// what it told the page.
std::string no_context_cause(const std::string&) {
    const std::string words = emscripten_run_script_string("Module.zarvoWebGLRefusal || ''");
    return "no WebGL 2 context" + (words.empty() ? std::string(" (the browser gave no reason)") : ": " + words);
}

std::string context_shortfall() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return "the browser gives no WebGL2";
    return std::strstr(version, "OpenGL ES 3.") ? "" : std::string("the browser's ") + version + " is not WebGL2";
}

bool context_has_rgb565() { return true; }

// Every float and int in highp: the device's arithmetic is the desktop's.
const char* const shader_version =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define BGRA_COLOUR(v) ((v).bgra)\n";
const GLint vertex_colour_size = 4;

// ES takes 32-bit texels as RGBA bytes: an A8R8G8B8 picture (B, G, R, A
// in memory) is converted; R5G6B5 goes as it is.
texture_upload upload_of(const picture& pic, bool /*has_rgb565*/) {
    if (pic.format == D3DFMT_R5G6B5) return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pic.texels.data(), {}};
    const std::size_t count = static_cast<std::size_t>(pic.width) * pic.height;
    texture_upload up{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, std::vector<uint8_t>(4 * count)};
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t v = texel32(pic, i);
        uint8_t* out = up.converted.data() + 4 * i;
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
        out[3] = static_cast<uint8_t>(v >> 24);
    }
    up.texels = up.converted.data();
    return up;
}

std::string depth_read_shortfall() { return "WebGL2 cannot read the depth buffer back"; }

// WebGL has nothing to swap: the browser shows what the canvas holds once
// the game hands it its turn. That turn lasts until the next animation
// frame (SDL's swap would give one of a zero timeout, and the game would
// draw frames faster than the screen shows them); the page counts the
// frame.
void present_window(SDL_Window*) {
    support::wait_for_next_frame();
    support::note_frame_shown();
}

// WebGL2 has no debug output: its errors are read with glGetError.
void watch_errors(context&) {}

// A frame's errors are read in debug builds only: glGetError waits for the
// browser's GPU process, every frame. The one error a frame of the game's
// can meet, the loss of the context, comes as the canvas's
// webglcontextlost event, which the page reports as the game's end
// (zarvo-page.js).
void check_frame_errors(context& ctx) { check_errors_in_debug(ctx, "Present"); }

}  // namespace d3d::gl
