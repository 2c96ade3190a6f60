#include <GLES3/gl3.h>
#include <emscripten.h>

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

}  // namespace

void prepare_context() { listen_for_refusal(); }

// SDL's own text is its EGL layer's ("Could not create EGL context ..."),
// which says nothing a player or a bug report can use; the browser's is
// what it told the page.
std::string no_context_cause(dialect /*d: always ES*/, const std::string&) {
    const std::string words = emscripten_run_script_string("Module.zarvoWebGLRefusal || ''");
    return "no WebGL 2 context" + (words.empty() ? std::string(" (the browser gave no reason)") : ": " + words);
}

// The browser's WebGL2 is OpenGL ES 3.0, the only dialect the page's
// context is made in.
std::string context_shortfall(dialect /*d: always ES*/) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return "the browser gives no WebGL2";
    return std::strstr(version, "OpenGL ES 3.") ? "" : std::string("the browser's ") + version + " is not WebGL2";
}

bool context_has_rgb565(dialect /*d*/) { return true; }

std::string depth_read_shortfall(dialect /*d*/) { return "WebGL2 cannot read the depth buffer back"; }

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
