// The bare programs the game is measured against: nothing of the game's,
// only SDL2 and OpenGL 3.3 core on a full-screen window, in three modes.
//
//   bench_bare clear     FD FRAMES           glClear + SDL_GL_SwapWindow
//   bench_bare quad      FD FRAMES PICTURE   the picture as one full-screen
//                                            textured quad into the window
//   bench_bare offscreen FD FRAMES PICTURE   the same quad into a 1024x768
//                                            RGB565 + 16-bit depth target,
//                                            then that target onto the window
//
// PICTURE is the game's finished picture as bench_frame --picture saves it
// (`start.target`: 1024x768 R5G6B5 texels, rows top down). Once the window
// covers the screen and 30 frames have passed, FRAMES frames are timed; one
// line goes to FD: the monotonic time the first frame was presented (ns),
// the median frame time (ms), the CPU time of all threads per frame (ms)
// and the peak resident memory (kB, VmHWM).
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "measure.hpp"

namespace {
using bench::cpu_ms;
using bench::now_ns;
using bench::peak_kb;

constexpr int target_width = 1024, target_height = 768;

GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// A full-screen strip from the vertex number; y runs down the picture.
GLuint quad_program() {
    const GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})"));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 result;
void main() { result = texture(picture, uv); })"));
    glLinkProgram(p);
    return p;
}

GLuint picture_texture(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> texels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (texels.size() != static_cast<size_t>(target_width) * target_height * 2) {
        std::fprintf(stderr, "bench_bare: %s is not a 1024x768 R5G6B5 picture\n", path);
        std::exit(1);
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, target_width, target_height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

GLuint offscreen_target() {
    GLuint fb = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, target_width, target_height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, target_width, target_height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return fb;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 3 ? argv[1] : "";
    const bool clear = mode == "clear", offscreen = mode == "offscreen";
    if (!(clear || mode == "quad" || offscreen) || argc != (clear ? 4 : 5)) {
        std::fprintf(stderr, "usage: bench_bare clear|quad|offscreen FD FRAMES [PICTURE]\n");
        return 2;
    }
    const int fd = std::atoi(argv[2]), frames = std::atoi(argv[3]);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, target_width,
                                          target_height, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window || !SDL_GL_CreateContext(window)) return 1;
    SDL_GL_SetSwapInterval(0);
    GLuint program = 0, target = 0, vao = 0;
    if (!clear) {
        program = quad_program();
        glUseProgram(program);
        picture_texture(argv[4]);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
    }
    if (offscreen) target = offscreen_target();

    SDL_Rect screen{};
    SDL_GetDisplayBounds(0, &screen);
    int width = 0, height = 0;
    const auto frame = [&] {
        SDL_GL_GetDrawableSize(window, &width, &height);
        if (clear) {
            glViewport(0, 0, width, height);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (!offscreen) {
            glViewport(0, 0, width, height);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, target_width, target_height);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            // Onto the window as the game presents: 4:3 in the middle, black
            // bars beside it, stretched only when the sizes differ.
            const int w = std::min(width, height * 4 / 3), h = std::min(height, width * 3 / 4);
            const int x = (width - w) / 2, y = (height - h) / 2;
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            if (w != width || h != height) glClear(GL_COLOR_BUFFER_BIT);
            glBlitFramebuffer(0, 0, target_width, target_height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                              w == target_width ? GL_NEAREST : GL_LINEAR);
        }
        SDL_GL_SwapWindow(window);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    };
    frame();
    const int64_t first_frame = now_ns();
    int settled = 0;
    for (int n = 0; settled < 30; ++n) {
        if (n > 5000) return 1;  // the window never covered the screen
        frame();
        if (width == screen.w && height == screen.h) ++settled;
    }
    std::vector<double> times;
    const double cpu_before = cpu_ms();
    int64_t last = now_ns();
    for (int i = 0; i < frames; ++i) {
        frame();
        const int64_t now = now_ns();
        times.push_back(static_cast<double>(now - last) / 1e6);
        last = now;
    }
    const double cpu_per_frame = (cpu_ms() - cpu_before) / frames;
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    const std::string line = std::to_string(first_frame) + " " + std::to_string(times[frames / 2]) + " " +
                             std::to_string(cpu_per_frame) + " " + std::to_string(peak_kb()) + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    SDL_Quit();
    return 0;
}
