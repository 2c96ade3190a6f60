#include "graphics/api/gl/gl_device.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "graphics/api/d3dx8_math.hpp"
#include "graphics/api/device_state.hpp"
#include "graphics/api/gl/gl_context.hpp"
#include "graphics/api/gl/keyed_quad.hpp"
#include "graphics/api/picture.hpp"
#include "graphics/api/result.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"

namespace d3d::gl {
namespace {

// What both vertex shaders read and hand on: attribute 0 is the position,
// 1 the diffuse colour, 2 the texture coordinates.
#define ZARVO_VERTEX_PRELUDE                  \
    "#version 330 core\n"                     \
    "layout(location = 1) in vec4 diffuse;\n" \
    "layout(location = 2) in vec2 uv;\n"      \
    "out vec4 colour;\n"                      \
    "out vec2 texcoord;\n"                    \
    "invariant gl_Position;\n"

// Format 450: the matrix is the row-vector world * view * projection,
// uploaded as it is stored, so that GLSL's column-major reading makes
// `matrix * v` the row-vector product. Clip depth runs 0..w; OpenGL's runs
// -w..w. With lighting on and no lights the lit colour is black.
const char* const lit_vertex_source = ZARVO_VERTEX_PRELUDE R"(
layout(location = 0) in vec3 position;
uniform mat4 world_view_projection;
uniform bool lighting;
void main() {
    vec4 p = world_view_projection * vec4(position, 1.0);
    gl_Position = vec4(p.x, p.y, 2.0 * p.z - p.w, p.w);
    colour = lighting ? vec4(0.0, 0.0, 0.0, diffuse.a) : diffuse;
    texcoord = uv;
}
)";

// Format 452: x and y in target pixels with y down, z depth 0..1, and the
// reciprocal of w, kept for perspective-correct interpolation.
const char* const screen_vertex_source = ZARVO_VERTEX_PRELUDE R"(
layout(location = 0) in vec4 position;
uniform vec2 target_size;
void main() {
    float w = position.w != 0.0 ? 1.0 / position.w : 1.0;
    vec2 ndc = vec2(position.x / target_size.x * 2.0 - 1.0, 1.0 - position.y / target_size.y * 2.0);
    gl_Position = vec4(ndc * w, (2.0 * position.z - 1.0) * w, w);
    colour = diffuse;
    texcoord = uv;
}
)";
#undef ZARVO_VERTEX_PRELUDE

// Texture stage 0 as the original sets it up by default: colour is texture
// times diffuse, alpha is the texture's; with no texture, the diffuse colour.
const char* const fragment_source = R"(#version 330 core
in vec4 colour;
in vec2 texcoord;
uniform sampler2D picture;
uniform bool textured;
out vec4 result;
void main() {
    if (textured) {
        vec4 t = texture(picture, texcoord);
        result = vec4(t.rgb * colour.rgb, t.a);
    } else {
        result = colour;
    }
}
)";

// Present, when the window has the target's size: the target's texels as
// they are, drawn over the window by a program of the device's own (a blit
// between the two formats costs as much to draw and is compiled afresh in
// every process; this program is kept in the driver's shader cache).
const char* const present_vertex_source = R"(#version 330 core
void main() {
    gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const present_fragment_source = R"(#version 330 core
uniform sampler2D target;
uniform ivec2 origin;
out vec4 result;
void main() {
    result = texelFetch(target, ivec2(gl_FragCoord.xy) - origin, 0);
}
)";

GLenum blend_factor(uint32_t d3d_blend) {
    switch (d3d_blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        default: return GL_ONE_MINUS_DST_COLOR;
    }
}

GLenum primitive_mode(uint32_t type) {
    switch (type) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        default: return GL_TRIANGLE_FAN;
    }
}

// Tells the device's objects apart for as long as the process runs, where
// an address could be taken again by a later object.
uint64_t next_serial() {
    static uint64_t last = 0;
    return ++last;
}

// A fragment alpha of 1 turns the factors that read it into constants.
uint32_t with_opaque_source(uint32_t d3d_blend) {
    switch (d3d_blend) {
        case D3DBLEND_SRCALPHA: return D3DBLEND_ONE;
        case D3DBLEND_INVSRCALPHA: return D3DBLEND_ZERO;
        default: return d3d_blend;
    }
}

class gl_buffer final : public IDirect3DVertexBuffer8 {
public:
    gl_buffer(std::shared_ptr<context> ctx, uint32_t length, uint32_t fvf)
        : ctx_(std::move(ctx)), length_(length), fvf_(fvf) {
        const std::vector<uint8_t> zeros(length, 0);
        glGenBuffers(1, &name_);
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        glBufferData(GL_ARRAY_BUFFER, length, zeros.data(), GL_STATIC_DRAW);
        if (fvf == fvf_screen) shadow_ = zeros;
    }
    ~gl_buffer() override {
        if (!ctx_->make_current_quietly()) return;
        for (const layout& l : layouts_) glDeleteVertexArrays(1, &l.vao);
        glDeleteBuffers(1, &name_);
    }

    uint32_t length() const override { return length_; }
    uint32_t fvf() const override { return fvf_; }
    void write(uint32_t offset, uint32_t count, const void* source) override {
        check_buffer_write(length_, offset, count, source);
        if (count == 0) return;
        ctx_->make_current("Upload");
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        glBufferSubData(GL_ARRAY_BUFFER, offset, count, source);
        check_errors("Upload");
        if (!shadow_.empty()) std::memcpy(shadow_.data() + offset, source, count);
        ++version_;
    }

    const context* home() const { return ctx_.get(); }
    // Screen-vertex buffers keep a copy of their bytes, for the device to
    // judge the quads drawn from them; other buffers keep none.
    const std::vector<uint8_t>& shadow() const { return shadow_; }
    uint64_t serial() const { return serial_; }
    uint64_t version() const { return version_; }

    // The vertex array reading this buffer as the format at the stride,
    // made on first use; it is left bound.
    GLuint vertex_array(uint32_t fvf, uint32_t stride, bool& made) {
        made = false;
        for (const layout& l : layouts_)
            if (l.fvf == fvf && l.stride == stride) return l.vao;
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        const bool screen = fvf == fvf_screen;
        const auto at = [](uintptr_t offset) { return reinterpret_cast<const void*>(offset); };
        const GLsizei s = static_cast<GLsizei>(stride);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, screen ? 4 : 3, GL_FLOAT, GL_FALSE, s, at(0));
        glEnableVertexAttribArray(1);  // D3DCOLOR: bytes B, G, R, A in memory
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, at(screen ? 16 : 12));
        glEnableVertexAttribArray(2);  // the specular colour between is not used
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(screen ? 24 : 20));
        layouts_.push_back({fvf, stride, vao});
        made = true;
        return vao;
    }

private:
    struct layout {
        uint32_t fvf, stride;
        GLuint vao;
    };
    std::shared_ptr<context> ctx_;
    GLuint name_ = 0;
    uint32_t length_, fvf_;
    std::vector<layout> layouts_;
    std::vector<uint8_t> shadow_;
    uint64_t serial_ = next_serial(), version_ = 0;
};

class gl_texture final : public IDirect3DTexture8 {
public:
    gl_texture(std::shared_ptr<context> ctx, const picture& pic, uint32_t levels)
        : ctx_(std::move(ctx)), width_(pic.width), height_(pic.height), format_(pic.format), levels_(levels),
          alpha_(pic) {
        GLenum internal = GL_RGBA8, layout = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
        switch (pic.format) {
            case D3DFMT_R5G6B5:
                internal = ctx_->has_rgb565() ? GL_RGB565 : GL_RGB5;
                layout = GL_RGB;
                type = GL_UNSIGNED_SHORT_5_6_5;
                break;
            case D3DFMT_X1R5G5B5:
            case D3DFMT_A1R5G5B5:
                internal = pic.format == D3DFMT_A1R5G5B5 ? GL_RGB5_A1 : GL_RGB5;
                type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
                break;
            case D3DFMT_X8R8G8B8: internal = GL_RGB8; break;
            default: break;
        }
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), static_cast<GLsizei>(pic.width),
                     static_cast<GLsizei>(pic.height), 0, layout, type, pic.texels.data());
        // The original's default sampling: point filtering, wrapping, and
        // no mip filtering, so only the top level is ever sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    ~gl_texture() override {
        if (ctx_->make_current_quietly()) glDeleteTextures(1, &name_);
    }

    uint32_t width() const override { return width_; }
    uint32_t height() const override { return height_; }
    uint32_t format() const override { return format_; }
    uint32_t levels() const override { return levels_; }

    const context* home() const { return ctx_.get(); }
    GLuint name() const { return name_; }
    const alpha_map& alpha() const { return alpha_; }
    uint64_t serial() const { return serial_; }

private:
    std::shared_ptr<context> ctx_;
    GLuint name_ = 0;
    uint32_t width_, height_, format_, levels_;
    alpha_map alpha_;
    uint64_t serial_ = next_serial();
};

// An object the device made itself; anything else is another device's.
template <class T, class U>
std::shared_ptr<T> own(const context* home, const std::shared_ptr<U>& p, const char* call, const char* what) {
    if (!p) return nullptr;
    auto mine = std::dynamic_pointer_cast<T>(p);
    if (!mine || mine->home() != home)
        raise(D3DERR_INVALIDCALL, std::string(call) + ": the " + what + " belongs to another device");
    return mine;
}

}  // namespace

class gl_device final : public IDirect3DDevice8 {
public:
    // On the window, with the context given (already moved onto it) or a
    // new one.
    gl_device(SDL_Window* window, const D3DPRESENT_PARAMETERS& params, std::shared_ptr<context> ctx)
        : ctx_(ctx ? std::move(ctx) : std::make_shared<context>(window, "CreateDevice")),
          has_depth_(wants_depth(params)),
          state_(has_depth_) {
        SDL_GL_SetSwapInterval(0);  // no vertical sync; "not supported" is no failure
        if (!make_target(*ctx_, static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight),
                         has_depth_, target_)) {
            delete_target(target_);
            raise(D3DERR_NOTAVAILABLE, "CreateDevice: the R5G6B5 target" +
                                           std::string(has_depth_ ? " with D16 depth" : "") +
                                           " is not complete on this OpenGL");
        }
        try {
            lit_ = make_program(lit_vertex_source);
            screen_ = make_program(screen_vertex_source);
            present_.name = build_program(present_vertex_source, present_fragment_source);
            present_.origin = glGetUniformLocation(present_.name, "origin");
            glUseProgram(present_.name);
            glUniform1i(glGetUniformLocation(present_.name, "target"), 0);
            glGenVertexArrays(1, &present_.vao);
            glUseProgram(screen_.name);
            glUniform2f(screen_.target_size, static_cast<float>(target_.width), static_cast<float>(target_.height));
            glUseProgram(0);
            glViewport(0, 0, target_.width, target_.height);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glCullFace(GL_BACK);
            glDisable(GL_DITHER);
            glActiveTexture(GL_TEXTURE0);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            check_errors("CreateDevice");
        } catch (...) {
            release_gl();
            throw;
        }
    }

    ~gl_device() override {
        if (ctx_->make_current_quietly()) release_gl();
    }

    std::shared_ptr<IDirect3DVertexBuffer8> CreateVertexBuffer(uint32_t length, uint32_t /*usage*/, uint32_t fvf,
                                                               uint32_t pool) override {
        check_vertex_buffer(length, pool);
        ctx_->make_current("CreateVertexBuffer");
        auto buffer = std::make_shared<gl_buffer>(ctx_, length, fvf);
        check_errors("CreateVertexBuffer");
        return buffer;
    }

    void SetVertexShader(uint32_t handle) override { state_.set_vertex_shader(handle); }
    void SetRenderState(uint32_t state, uint32_t value) override { state_.set_render_state(state, value); }
    void SetTransform(uint32_t kind, const D3DMATRIX& matrix) override {
        if (state_.set_transform(kind, matrix)) matrix_stale_ = true;
    }

    void Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
               uint32_t /*stencil*/) override {
        check_clear(count, rects, flags);
        ctx_->make_current("Clear");
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET) {
            glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f,
                         static_cast<float>(color >> 24) / 255.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if ((flags & D3DCLEAR_ZBUFFER) && has_depth_) {
            // A clear of the whole depth buffer overwrites what is owed;
            // one of some rectangles leaves the rest to be settled first.
            if (count == 0) owed_depth_.clear();
            else settle_depth();
            glClearDepth(z);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (mask == 0) return;
        if (count == 0) {
            glClear(mask);
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (uint32_t i = 0; i < count; ++i) {
                const D3DRECT& r = rects[i];
                if (r.x2 <= r.x1 || r.y2 <= r.y1) continue;
                glScissor(r.x1, target_.height - r.y2, r.x2 - r.x1, r.y2 - r.y1);
                glClear(mask);
            }
            glDisable(GL_SCISSOR_TEST);
        }
        check_errors("Clear");
    }

    void BeginScene() override { state_.begin_scene(); }
    void EndScene() override { state_.end_scene(); }

    void SetTexture(uint32_t stage, const std::shared_ptr<IDirect3DBaseTexture8>& texture) override {
        check_texture_stage(stage);
        textures_[stage] = own<gl_texture>(ctx_.get(), texture, "SetTexture", "texture");
    }

    void SetStreamSource(uint32_t stream, const std::shared_ptr<IDirect3DVertexBuffer8>& buffer,
                         uint32_t stride) override {
        check_stream(stream, stride);
        stream_ = own<gl_buffer>(ctx_.get(), buffer, "SetStreamSource", "vertex buffer");
        stride_ = stride;
    }

    void DrawPrimitive(uint32_t primitive_type, uint32_t start_vertex, uint32_t primitive_count) override {
        const uint32_t fvf = state_.vertex_shader();
        const uint32_t vertices = check_draw(fvf, stream_ != nullptr, stream_ ? stream_->length() : 0, stride_,
                                             primitive_type, start_vertex, primitive_count);
        if (vertices == 0) return;
        ctx_->make_current("DrawPrimitive");
        if (depth_tested()) settle_depth();
        apply(fvf);
        const GLenum mode = primitive_mode(primitive_type);
        if (const quad_plan* plan = keyed_plan(fvf, primitive_type, primitive_count, start_vertex)) {
            draw_in_parts(*plan, mode, start_vertex);
        } else {
            glDrawArrays(mode, static_cast<GLint>(start_vertex), static_cast<GLsizei>(vertices));
        }
        check_errors("DrawPrimitive");
    }

    void Present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window,
                 const void* dirty_region) override {
        check_present(source, dest, override_window, dirty_region);
        ctx_->make_current("Present");
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(ctx_->window(), &width, &height);
        const rectangle to = letterbox(width, height, target_.width, target_.height);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
        glViewport(0, 0, width, height);
        if (to.width != width || to.height != height) {  // the bars beside a letterboxed picture
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (to.width == target_.width && to.height == target_.height) {
            draw_target(to);
        } else {
            glBlitFramebuffer(0, 0, target_.width, target_.height, to.x, to.y, to.x + to.width, to.y + to.height,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        SDL_GL_SwapWindow(ctx_->window());
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glViewport(0, 0, target_.width, target_.height);
        last_present_ = to;
        check_errors("Present");
    }

    std::shared_ptr<IDirect3DTexture8> make_texture(const picture& pic, uint32_t levels) {
        ctx_->make_current("CreateTextureFromFileEx");
        auto texture = std::make_shared<gl_texture>(ctx_, pic, levels);
        applied_.texture = texture->name();  // left bound
        check_errors("CreateTextureFromFileEx");
        return texture;
    }

    std::vector<uint16_t> read(GLenum what, GLenum type, const char* call) {
        ctx_->make_current(call);
        std::vector<uint16_t> rows(static_cast<size_t>(target_.width) * target_.height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
        glReadPixels(0, 0, target_.width, target_.height, what, type, rows.data());
        check_errors(call);
        // OpenGL's rows run bottom up, the device's top down.
        std::vector<uint16_t> top_down(rows.size());
        const size_t w = static_cast<size_t>(target_.width);
        for (int y = 0; y < target_.height; ++y)
            std::copy_n(rows.begin() + static_cast<ptrdiff_t>((target_.height - 1 - y) * w), w,
                        top_down.begin() + static_cast<ptrdiff_t>(y * w));
        return top_down;
    }
    std::vector<uint16_t> read_colour() { return read(GL_RGB, GL_UNSIGNED_SHORT_5_6_5, "read_target"); }
    std::vector<uint16_t> read_depth() {
        if (!has_depth_) return {};
        ctx_->make_current("read_depth");
        settle_depth();
        return read(GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, "read_depth");
    }
    rectangle last_present() const { return last_present_; }
    std::string describe() {
        ctx_->make_current("describe");
        const auto text = [](GLenum what) {
            const auto* s = reinterpret_cast<const char*>(glGetString(what));
            return std::string(s ? s : "?");
        };
        return text(GL_RENDERER) + "; OpenGL " + text(GL_VERSION);
    }

private:
    struct program {
        GLuint name = 0;
        GLint matrix = -1, lighting = -1, textured = -1, target_size = -1;
        // What the program's uniforms hold now (-1: not yet set).
        int lighting_value = -1, textured_value = -1;
        uint64_t matrix_version = 0;
    };

    program make_program(const char* vertex_source) {
        program p;
        p.name = build_program(vertex_source, fragment_source);
        p.matrix = glGetUniformLocation(p.name, "world_view_projection");
        p.lighting = glGetUniformLocation(p.name, "lighting");
        p.textured = glGetUniformLocation(p.name, "textured");
        p.target_size = glGetUniformLocation(p.name, "target_size");
        glUseProgram(p.name);
        glUniform1i(glGetUniformLocation(p.name, "picture"), 0);
        return p;
    }

    // The target, texel for texel, into the window at the rectangle.
    void draw_target(const rectangle& to) {
        glViewport(to.x, to.y, to.width, to.height);
        use_program(present_.name);
        glUniform2i(present_.origin, to.x, to.y);
        bind_vertex_array(present_.vao);
        glBindTexture(GL_TEXTURE_2D, target_.colour);
        set_blending(false);
        set_depth_test(false);
        set_cull(D3DCULL_NONE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Not left bound: the target is drawn into next.
        glBindTexture(GL_TEXTURE_2D, 0);
        applied_.texture = 0;
    }

    void release_gl() {
        if (present_.vao) glDeleteVertexArrays(1, &present_.vao);
        if (present_.name) glDeleteProgram(present_.name);
        if (lit_.name) glDeleteProgram(lit_.name);
        if (screen_.name) glDeleteProgram(screen_.name);
        delete_target(target_);
    }

    // Brings OpenGL's state to what the device's state asks for this
    // format, sending only what differs from what it holds.
    void apply(uint32_t fvf) {
        program& p = fvf == fvf_lit ? lit_ : screen_;
        use_program(p.name);
        if (fvf == fvf_lit) {
            if (matrix_stale_) {
                world_view_projection_ = multiply(multiply(state_.world(), state_.view()), state_.projection());
                ++matrix_version_;
                matrix_stale_ = false;
            }
            if (p.matrix_version != matrix_version_) {
                glUniformMatrix4fv(p.matrix, 1, GL_FALSE, &world_view_projection_.m[0][0]);
                p.matrix_version = matrix_version_;
            }
            const int lighting = state_.lighting() ? 1 : 0;
            if (p.lighting_value != lighting) {
                glUniform1i(p.lighting, lighting);
                p.lighting_value = lighting;
            }
        }
        const GLuint texture = textures_[0] ? textures_[0]->name() : 0;
        const int textured = texture != 0 ? 1 : 0;
        if (p.textured_value != textured) {
            glUniform1i(p.textured, textured);
            p.textured_value = textured;
        }
        if (applied_.texture != texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            applied_.texture = texture;
        }
        set_depth_test(depth_tested());
        // With a texture that is opaque throughout, every fragment's alpha
        // is 1: blending by it is a plain write, and costs nothing skipped.
        uint32_t src = state_.src_blend(), dest = state_.dest_blend();
        if (textures_[0] && textures_[0]->alpha().all_solid()) {
            src = with_opaque_source(src);
            dest = with_opaque_source(dest);
        }
        const bool blend = state_.alpha_blend() && !(src == D3DBLEND_ONE && dest == D3DBLEND_ZERO);
        set_blending(blend);
        if (blend && (applied_.src_blend != src || applied_.dest_blend != dest)) {
            glBlendFunc(blend_factor(src), blend_factor(dest));
            applied_.src_blend = src;
            applied_.dest_blend = dest;
        }
        set_cull(state_.cull_mode());
        bool made = false;
        const GLuint vao = stream_->vertex_array(fvf, stride_, made);
        if (made) applied_.vao = vao;  // made and left bound
        bind_vertex_array(vao);
    }

    // Each sends its state only when OpenGL holds another.
    void use_program(GLuint name) {
        if (applied_.program == name) return;
        glUseProgram(name);
        applied_.program = name;
    }
    void bind_vertex_array(GLuint vao) {
        if (applied_.vao == vao) return;
        glBindVertexArray(vao);
        applied_.vao = vao;
    }
    void set_depth_test(bool on) {
        const int depth = on ? 1 : 0;
        if (applied_.depth_test == depth) return;
        on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        applied_.depth_test = depth;
    }
    void set_cull(uint32_t mode) {
        if (applied_.cull == mode) return;
        // Both APIs judge winding as seen on the screen; the original culls
        // the faces whose winding the mode names.
        if (mode == D3DCULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(mode == D3DCULL_CCW ? GL_CW : GL_CCW);
        }
        applied_.cull = mode;
    }

    bool depth_tested() const { return has_depth_ && state_.z_enable(); }

    void set_blending(bool on) {
        const int blend = on ? 1 : 0;
        if (applied_.blend == blend) return;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        applied_.blend = blend;
    }

    // How to draw this in parts as a keyed quad, or nothing to draw it
    // whole: a strip of two triangles of screen vertices, blended by the
    // alpha of a texture with fully transparent parts, both sides drawn.
    // The plan is kept while the buffer, the texture and the first vertex
    // stay the same.
    const quad_plan* keyed_plan(uint32_t fvf, uint32_t type, uint32_t count, uint32_t start) {
        if (fvf != fvf_screen || type != D3DPT_TRIANGLESTRIP || count != 2) return nullptr;
        const gl_texture* texture = textures_[0].get();
        if (!texture || !texture->alpha().any_clear()) return nullptr;
        if (!state_.alpha_blend() || state_.src_blend() != D3DBLEND_SRCALPHA ||
            state_.dest_blend() != D3DBLEND_INVSRCALPHA || state_.cull_mode() != D3DCULL_NONE)
            return nullptr;
        const std::vector<uint8_t>& bytes = stream_->shadow();
        if (stride_ < 32 || bytes.size() < static_cast<size_t>(start + 3) * stride_ + 32) return nullptr;
        const keyed_quad_key key{stream_->serial(), stream_->version(), texture->serial(), start, stride_};
        if (!(keyed_.key == key)) {
            quad_corner corners[4];
            for (uint32_t i = 0; i < 4; ++i) {
                const uint8_t* v = bytes.data() + static_cast<size_t>(start + i) * stride_;
                float f[8];
                std::memcpy(f, v, sizeof f);  // x, y, z, 1/w, two colours, u, v
                corners[i] = {f[0], f[1], f[2], f[3], f[6], f[7]};
            }
            keyed_.key = key;
            keyed_.plan = plan_keyed_quad(corners, texture->alpha(), target_.width, target_.height);
        }
        if (!keyed_.plan) return nullptr;
        // Skipped parts owe their depth; only a quad at depth 0 writes the
        // same there whatever was drawn before.
        if (depth_tested() && keyed_.plan->depth != 0) return nullptr;
        return &*keyed_.plan;
    }

    void draw_in_parts(const quad_plan& plan, GLenum mode, uint32_t start) {
        glEnable(GL_SCISSOR_TEST);
        for (const quad_plan::part& p : plan.draws) {
            set_blending(p.blend);
            glScissor(p.area.x, target_.height - p.area.y - p.area.height, p.area.width, p.area.height);
            glDrawArrays(mode, static_cast<GLint>(start), 4);
        }
        glDisable(GL_SCISSOR_TEST);
        if (depth_tested()) owed_depth_.insert(owed_depth_.end(), plan.skipped.begin(), plan.skipped.end());
    }

    // Writes the depth the skipped parts of keyed quads owe, before anything
    // can see the depth buffer.
    void settle_depth() {
        if (owed_depth_.empty()) return;
        glEnable(GL_SCISSOR_TEST);
        glClearDepth(0.0);
        for (const pixel_rect& r : owed_depth_) {
            glScissor(r.x, target_.height - r.y - r.height, r.width, r.height);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        owed_depth_.clear();
    }

    struct keyed_quad_key {
        uint64_t buffer = 0, version = 0, texture = 0;
        uint32_t start = 0, stride = 0;
        bool operator==(const keyed_quad_key&) const = default;
    };

    std::shared_ptr<context> ctx_;
    bool has_depth_;
    fixed_state state_;
    target target_;
    program lit_, screen_;
    struct {
        GLuint name = 0, vao = 0;
        GLint origin = -1;
    } present_;
    std::array<std::shared_ptr<gl_texture>, 8> textures_;
    std::shared_ptr<gl_buffer> stream_;
    uint32_t stride_ = 0;
    D3DMATRIX world_view_projection_{};
    bool matrix_stale_ = true;
    uint64_t matrix_version_ = 0;
    // What OpenGL holds now (-1 or 0: not yet set).
    struct {
        GLuint program = 0, texture = 0, vao = 0;
        int depth_test = -1, blend = -1;
        uint32_t src_blend = 0, dest_blend = 0, cull = 0;
    } applied_;
    rectangle last_present_{0, 0, 0, 0};
    struct {
        keyed_quad_key key;
        std::optional<quad_plan> plan;
    } keyed_;
    std::vector<pixel_rect> owed_depth_;
};

namespace {

// What the display can give, found once on a hidden window of our own.
struct capabilities {
    bool colour = false;  // an R5G6B5 target
    bool depth = false;   // the same with D16 depth
};

// Finds the capabilities with a context of its own, and keeps that context
// for the device to come: a second context costs as much again. The
// target's formats decide completeness, not its size, so a small one tells.
capabilities probe(std::shared_ptr<context>& kept) {
    capabilities found;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return found;
    SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous_context = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return found;
    try {
        auto ctx = std::make_shared<context>(window, "CheckDeviceFormat");
        target t;
        found.colour = make_target(*ctx, 16, 16, false, t);
        delete_target(t);
        found.depth = found.colour && make_target(*ctx, 16, 16, true, t);
        delete_target(t);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetError();
        kept = std::move(ctx);
    } catch (const support::error&) {
        // No usable context: nothing is available.
    }
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_DestroyWindow(window);
    if (previous_context) SDL_GL_MakeCurrent(previous_window, previous_context);
    return found;
}

class gl_direct3d final : public IDirect3D8 {
public:
    explicit gl_direct3d(window_finder find) : find_(std::move(find)) {}

    HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                              uint32_t resource_type, uint32_t check_format) override {
        if (adapter != D3DADAPTER_DEFAULT || device_type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        if (!capabilities_) capabilities_ = probe(spare_context_);
        if (adapter_format != D3DFMT_R5G6B5 || !capabilities_->colour) return D3DERR_NOTAVAILABLE;
        if (resource_type == D3DRTYPE_SURFACE && usage == D3DUSAGE_DEPTHSTENCIL)
            return check_format == D3DFMT_D16 && capabilities_->depth ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (resource_type == D3DRTYPE_TEXTURE && usage == 0) {
            switch (check_format) {
                case D3DFMT_R5G6B5:
                case D3DFMT_X1R5G5B5:
                case D3DFMT_A1R5G5B5:
                case D3DFMT_X8R8G8B8:
                case D3DFMT_A8R8G8B8: return D3D_OK;
                default: break;
            }
        }
        return D3DERR_NOTAVAILABLE;
    }

    std::shared_ptr<IDirect3DDevice8> CreateDevice(uint32_t adapter, uint32_t device_type, uint32_t focus_window,
                                                   uint32_t /*behaviour_flags*/,
                                                   D3DPRESENT_PARAMETERS& params) override {
        if (adapter != D3DADAPTER_DEFAULT || device_type != D3DDEVTYPE_HAL)
            raise(D3DERR_INVALIDCALL, "CreateDevice: only adapter 0 and the HAL device");
        check_present_parameters(params);
        if (!SDL_WasInit(SDL_INIT_VIDEO)) raise(D3DERR_NOTAVAILABLE, "CreateDevice: SDL's video is not running");
        const uint32_t handle = params.hDeviceWindow ? params.hDeviceWindow : focus_window;
        SDL_Window* window = find_ ? find_(handle) : nullptr;
        if (!window) raise(D3DERR_INVALIDCALL, "CreateDevice: no window has the handle " + std::to_string(handle));
        if (params.Windowed == 0 && platform::has_host())
            platform::host().cover_with_back_buffer(static_cast<int>(params.BackBufferWidth),
                                                    static_cast<int>(params.BackBufferHeight));
        // The probe's context, when there is one, moves onto the window.
        std::shared_ptr<context> ctx = std::move(spare_context_);
        if (ctx) {
            try {
                ctx->move_to(window, "CreateDevice");
            } catch (const support::error&) {
                ctx.reset();  // another pixel format: the device makes its own
            }
        }
        return std::make_shared<gl_device>(window, params, std::move(ctx));
    }

private:
    window_finder find_;
    std::optional<capabilities> capabilities_;
    std::shared_ptr<context> spare_context_;
};

class gl_root final : public DirectX8 {
public:
    explicit gl_root(window_finder find) : find_(std::move(find)) {}
    std::shared_ptr<IDirect3D8> Direct3DCreate() override { return std::make_shared<gl_direct3d>(find_); }

private:
    window_finder find_;
};

class gl_d3dx final : public D3DX8 {
public:
    std::shared_ptr<IDirect3DTexture8> CreateTextureFromFileEx(IDirect3DDevice8& device, const std::string& path,
                                                               int32_t width, int32_t height, int32_t mip_levels,
                                                               uint32_t usage, uint32_t format, uint32_t pool,
                                                               uint32_t filter, uint32_t /*mip_filter*/,
                                                               uint32_t colour_key, void* /*source_info*/,
                                                               void* /*palette*/) override {
        auto* gl = dynamic_cast<gl_device*>(&device);
        if (!gl) raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: the device is not an OpenGL one");
        check_texture_request(width, height, mip_levels, usage, pool);
        const picture pic = load_picture(path, {width, height, format, filter, colour_key});
        return gl->make_texture(pic, texture_levels(mip_levels, pic.width, pic.height));
    }
};

class gl_backend final : public d3d::backend {
public:
    explicit gl_backend(window_finder find) : find_(std::move(find)) {}
    std::shared_ptr<DirectX8> create_root() override { return std::make_shared<gl_root>(find_); }
    std::shared_ptr<D3DX8> create_d3dx() override { return std::make_shared<gl_d3dx>(); }

private:
    window_finder find_;
};

gl_device& as_gl(IDirect3DDevice8& device) {
    auto* gl = dynamic_cast<gl_device*>(&device);
    if (!gl) raise(D3DERR_INVALIDCALL, "the device is not an OpenGL one");
    return *gl;
}

}  // namespace

SDL_Window* window_by_id(uint32_t handle) { return SDL_GetWindowFromID(handle); }

std::shared_ptr<d3d::backend> make_backend(window_finder find) { return std::make_shared<gl_backend>(std::move(find)); }

rectangle letterbox(int drawable_width, int drawable_height, int target_width, int target_height) {
    const int64_t dw = drawable_width, dh = drawable_height, tw = target_width, th = target_height;
    if (dw <= 0 || dh <= 0 || tw <= 0 || th <= 0) return {0, 0, 0, 0};
    if (dw * th == dh * tw) return {0, 0, drawable_width, drawable_height};
    if (dw * th > dh * tw) {  // wider than the target: bars left and right
        const int w = static_cast<int>((dh * tw + th / 2) / th);
        return {(drawable_width - w) / 2, 0, w, drawable_height};
    }
    const int h = static_cast<int>((dw * th + tw / 2) / tw);  // taller: bars above and below
    return {0, (drawable_height - h) / 2, drawable_width, h};
}

std::vector<uint16_t> read_target(IDirect3DDevice8& device) { return as_gl(device).read_colour(); }
std::vector<uint16_t> read_depth(IDirect3DDevice8& device) { return as_gl(device).read_depth(); }
rectangle last_present(IDirect3DDevice8& device) { return as_gl(device).last_present(); }
std::string describe(IDirect3DDevice8& device) { return as_gl(device).describe(); }

}  // namespace d3d::gl
