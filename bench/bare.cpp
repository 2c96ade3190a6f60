// The bare programs the game is measured against: nothing of the game's,
// only SDL2 and OpenGL 3.3 core on a full-screen window, in four modes.
//
//   bench_bare clear     FD FRAMES           glClear + SDL_GL_SwapWindow
//   bench_bare quad      FD FRAMES PICTURE   the picture as one full-screen
//                                            textured quad into the window
//   bench_bare offscreen FD FRAMES PICTURE   the same quad into a 1024x768
//                                            RGB565 + 16-bit depth target,
//                                            then that target onto the window
//   bench_bare scene     FD FRAMES SCENE     the game's scene drawn the plain
//                                            way into the same target: the 27
//                                            cubies, the nine of the selected
//                                            slice again at equal depth, the
//                                            framing picture blended over
//                                            them, then the target onto the
//                                            window
//
// PICTURE is the game's finished picture as bench_frame --picture saves it
// (`start.target`: 1024x768 R5G6B5 texels, rows top down). SCENE is the
// scene as bench_compare writes it (write_scene there): the transform, the
// cubies' vertices, the slice drawn again and the three pictures' files;
// the plain way is one vertex buffer made once, one draw a pass, one
// program for the cubies and one for the picture. Once the window covers
// the screen and 30 frames have passed, FRAMES frames are timed; one line
// goes to FD: the monotonic time the first frame was presented (ns), the
// median frame time (ms), the CPU time of all threads per frame (ms) and
// the peak resident memory (kB, VmHWM).
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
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

// The cubies: positions taken through the scene's transform (the row-vector
// convention, depth 0..1 mapped to OpenGL's -1..1), vertex colour times
// texture colour, the texture's alpha.
GLuint cubie_program() {
    const GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texel;
uniform mat4 transform;
out vec4 shade;
out vec2 uv;
void main() {
    vec4 p = transform * vec4(position, 1.0);
    gl_Position = vec4(p.x, p.y, 2.0 * p.z - p.w, p.w);
    shade = colour;
    uv = texel;
})"));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec4 shade;
in vec2 uv;
uniform sampler2D picture;
out vec4 result;
void main() {
    vec4 t = texture(picture, uv);
    result = vec4(shade.rgb * t.rgb, t.a);
})"));
    glLinkProgram(p);
    return p;
}

// A picture file as a texture, point sampled and wrapping; texels whose
// colour is the key (0xRRGGBB; none when negative) made transparent black.
GLuint file_texture(const std::string& path, GLenum internal_format, long key) {
    SDL_Surface* read = SDL_LoadBMP(path.c_str());
    SDL_Surface* rgba = read ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (!rgba) {
        std::fprintf(stderr, "bench_bare: cannot read %s: %s\n", path.c_str(), SDL_GetError());
        std::exit(1);
    }
    SDL_FreeSurface(read);
    std::vector<uint8_t> texels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, texels.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    if (key >= 0) {
        const uint8_t r = static_cast<uint8_t>(key >> 16), g = static_cast<uint8_t>(key >> 8),
                      b = static_cast<uint8_t>(key);
        for (size_t i = 0; i < texels.size(); i += 4)
            if (texels[i] == r && texels[i + 1] == g && texels[i + 2] == b) std::fill_n(texels.begin() + i, 4, 0);
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal_format, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    SDL_FreeSurface(rgba);
    return t;
}

// The scene file, as bench_compare writes it:
//   transform m00 m01 ... m33          (world x view x projection)
//   vertices N                         then N lines: x y z ARGB u v
//   again FIRST COUNT                  the vertices drawn again (the slice)
//   plain PATH / highlight PATH / frame PATH KEY
struct vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct scene {
    float transform[16] = {};
    std::vector<vertex> vertices;
    int again_first = 0, again_count = 0;
    std::string plain, highlight, frame;
    long key = -1;
};

scene read_scene(const char* path) {
    std::ifstream in(path);
    scene s;
    std::string word;
    size_t count = 0;
    bool whole = static_cast<bool>(in >> word) && word == "transform";
    for (float& m : s.transform) whole = whole && static_cast<bool>(in >> m);
    whole = whole && (in >> word >> count) && word == "vertices";
    for (size_t i = 0; whole && i < count; ++i) {
        vertex v{};
        whole = static_cast<bool>(in >> v.x >> v.y >> v.z >> v.colour >> v.u >> v.v);
        s.vertices.push_back(v);
    }
    whole = whole && (in >> word >> s.again_first >> s.again_count) && word == "again";
    whole = whole && (in >> word >> s.plain) && word == "plain";
    whole = whole && (in >> word >> s.highlight) && word == "highlight";
    whole = whole && (in >> word >> s.frame >> s.key) && word == "frame";
    if (!whole || s.again_first < 0 || s.again_count < 0 ||
        static_cast<size_t>(s.again_first) + static_cast<size_t>(s.again_count) > s.vertices.size()) {
        std::fprintf(stderr, "bench_bare: %s is not a whole scene file\n", path);
        std::exit(1);
    }
    return s;
}

// What the scene mode draws with, made once.
struct scene_objects {
    GLuint cubies = 0, picture = 0;          // the two programs
    GLuint plain = 0, highlight = 0, frame = 0;  // the three textures
    GLuint cubie_vao = 0, quad_vao = 0;
    GLsizei vertices = 0, again_first = 0, again_count = 0;
};

scene_objects make_scene(const char* path) {
    const scene s = read_scene(path);
    scene_objects o;
    o.cubies = cubie_program();
    glUseProgram(o.cubies);
    glUniformMatrix4fv(glGetUniformLocation(o.cubies, "transform"), 1, GL_FALSE, s.transform);
    o.picture = quad_program();
    o.plain = file_texture(s.plain, GL_RGB565, -1);
    o.highlight = file_texture(s.highlight, GL_RGB565, -1);
    o.frame = file_texture(s.frame, GL_RGBA8, s.key);
    glGenVertexArrays(1, &o.cubie_vao);
    glBindVertexArray(o.cubie_vao);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(vertex)), s.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(vertex),
                          reinterpret_cast<const void*>(offsetof(vertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(vertex), reinterpret_cast<const void*>(offsetof(vertex, u)));
    glGenVertexArrays(1, &o.quad_vao);
    o.vertices = static_cast<GLsizei>(s.vertices.size());
    o.again_first = s.again_first;
    o.again_count = s.again_count;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    return o;
}

// One frame of the scene into the bound target: clear, the cubies, the
// slice again, the picture blended over them.
void draw_scene(const scene_objects& o) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(o.cubies);
    glBindVertexArray(o.cubie_vao);
    glBindTexture(GL_TEXTURE_2D, o.plain);
    glDrawArrays(GL_TRIANGLES, 0, o.vertices);
    glBindTexture(GL_TEXTURE_2D, o.highlight);
    glDrawArrays(GL_TRIANGLES, o.again_first, o.again_count);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glUseProgram(o.picture);
    glBindVertexArray(o.quad_vao);
    glBindTexture(GL_TEXTURE_2D, o.frame);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 3 ? argv[1] : "";
    const bool clear = mode == "clear", with_scene = mode == "scene";
    const bool offscreen = mode == "offscreen" || with_scene;
    if (!(clear || mode == "quad" || offscreen) || argc != (clear ? 4 : 5)) {
        std::fprintf(stderr, "usage: bench_bare clear|quad|offscreen|scene FD FRAMES [PICTURE|SCENE]\n");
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
    scene_objects drawn;
    if (with_scene) {
        drawn = make_scene(argv[4]);
    } else if (!clear) {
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
            if (with_scene) {
                draw_scene(drawn);
            } else {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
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
