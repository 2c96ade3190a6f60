/*
 * Carries out the Direct3D device calls on OpenGL by drawing into an offscreen target, which
 * Present then draws into the window. State setters only record what was asked; DrawPrimitive has
 * apply send the differences through cache_, which remembers what OpenGL holds. Code that binds
 * something directly must therefore tell the cache. Draws and clears bind no framebuffer
 * themselves, so whatever binds another for drawing must put the target back, as Present does. The
 * free functions at the end reach the device through the general interface and raise if it is not
 * an OpenGL one.
 */
#include "d3d/gl/gl_device.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "d3d/call_rules.hpp"
#include "d3d/d3dx8_math.hpp"
#include "d3d/gl/gl_errors.hpp"
#include "d3d/gl/gl_loader.hpp"
#include "d3d/gl/gl_shaders.hpp"
#include "d3d/result.hpp"
#include "support/letterbox.hpp"

namespace d3d::gl {
namespace {

GLenum primitive_mode(uint32_t type) { return type == D3DPT_TRIANGLELIST ? GL_TRIANGLES : GL_TRIANGLE_STRIP; }

// A fragment alpha of 1 turns the factors that read it into constants.
uint32_t with_opaque_source(uint32_t d3d_blend) {
    // The common pair SRCALPHA and INVSRCALPHA becomes ONE and ZERO, which apply recognises as no
    // blending at all.
    switch (d3d_blend) {
        case D3DBLEND_SRCALPHA: return D3DBLEND_ONE;
        case D3DBLEND_INVSRCALPHA: return D3DBLEND_ZERO;
        default: return d3d_blend;
    }
}

}  // namespace

// The letterbox counts y from the top, OpenGL from the bottom. With y = 10 and a height of 480 in
// a drawable 600 high, OpenGL's y is 600 - 10 - 480 = 110.
rectangle present_area(int drawable_width, int drawable_height, int target_width, int target_height) {
    const support::screen_rect r = support::letterbox(drawable_width, drawable_height, target_width, target_height);
    return {r.x, drawable_height - r.y - r.height, r.width, r.height};
}

// A context that is passed in must already be current, because the swap interval below applies to
// whichever one is; without one, a new context is made on the window.
gl_device::gl_device(SDL_Window* window, const D3DPRESENT_PARAMETERS& params, std::shared_ptr<context> ctx)
    : ctx_(ctx ? std::move(ctx) : std::make_shared<context>(window, "CreateDevice")),
      has_depth_(wants_depth(params)),
      state_(has_depth_),
      overlay_(static_cast<int>(params.BackBufferHeight)) {
    SDL_GL_SetSwapInterval(0);  // no vertical sync; "not supported" is no failure
    if (!make_target(*ctx_, static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight),
                     has_depth_, target_)) {
        // The destructor does not run when a constructor throws, so what was made so far is
        // deleted by hand, here and in the catch below.
        delete_target(target_);
        raise(D3DERR_NOTAVAILABLE, "CreateDevice: the R5G6B5 target" +
                                       std::string(has_depth_ ? " with D16 depth" : "") +
                                       " is not complete on this OpenGL");
    }
    try {
        lit_ = make_drawing_program(ctx_->language(), shaders::lit_vertex);
        screen_ = make_drawing_program(ctx_->language(), shaders::screen_vertex);
        present_ = make_present_program(ctx_->language());
        // glUniform acts on the program in use, hence the switch. The size is sent just once,
        // here, so a target that changed size would need it sent again.
        glUseProgram(screen_.name);
        glUniform2f(screen_.target_size, static_cast<float>(target_.width), static_cast<float>(target_.height));
        glUseProgram(0);
        glViewport(0, 0, target_.width, target_.height);
        // Equal depths pass, so a later draw at the same depth covers an earlier one.
        glDepthFunc(GL_LEQUAL);
        // Clear needs this too: glClear leaves the depth buffer alone while depth writes are off.
        glDepthMask(GL_TRUE);
        glCullFace(GL_BACK);
        glDisable(GL_DITHER);
        glActiveTexture(GL_TEXTURE0);
        // Rows are packed without padding. At OpenGL's default alignment of 4, a row of three
        // 16-bit texels would take 8 bytes instead of 6, and read's tightly sized vector would be
        // overrun for odd widths.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        check_errors(*ctx_, "CreateDevice");
    } catch (...) {
        release_gl();
        throw;
    }
}

gl_device::~gl_device() {
    // If the context cannot be made current, GL deletes would reach another context or none, so
    // nothing is released.
    if (ctx_->make_current_quietly()) release_gl();
}

// Serves both the destructor and a constructor that failed halfway, so it skips what was never
// made. That includes scaled_, which exists only after a Present that had to scale. The context
// must be current.
void gl_device::release_gl() {
    for (present_program* p : {&present_, &scaled_}) {
        if (p->vao) glDeleteVertexArrays(1, &p->vao);
        if (p->sampler) glDeleteSamplers(1, &p->sampler);
        if (p->name) glDeleteProgram(p->name);
    }
    if (lit_.name) glDeleteProgram(lit_.name);
    if (screen_.name) glDeleteProgram(screen_.name);
    delete_target(target_);
}

std::shared_ptr<IDirect3DVertexBuffer8> gl_device::CreateVertexBuffer(uint32_t length, uint32_t usage,
                                                                      uint32_t fvf, uint32_t pool) {
    check_vertex_buffer(length, usage, fvf, pool);
    ctx_->make_current("CreateVertexBuffer");
    auto buffer = std::make_shared<gl_buffer>(ctx_, length, fvf);
    check_errors(*ctx_, "CreateVertexBuffer");
    return buffer;
}

void gl_device::SetVertexShader(uint32_t handle) { state_.set_vertex_shader(handle); }
void gl_device::SetRenderState(uint32_t state, uint32_t value) { state_.set_render_state(state, value); }
void gl_device::SetTransform(uint32_t kind, const D3DMATRIX& matrix) {
    // Only marks the product as out of date; apply multiplies when a lit draw needs it. Setting an
    // equal matrix again costs neither a multiplication nor an upload.
    if (state_.set_transform(kind, matrix)) matrix_stale_ = true;
}
void gl_device::BeginScene() { state_.begin_scene(); }
void gl_device::EndScene() { state_.end_scene(); }

// The whole target to black and the depth buffer to 1.
void gl_device::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                      uint32_t stencil) {
    check_clear(count, rects, flags, color, z, stencil);
    ctx_->make_current("Clear");
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    glClearColor(0, 0, 0, 0);
    if (has_depth_) {
        // The overlay is told of the clear because DrawPrimitive and read_depth later ask it to
        // settle the depth.
        overlay_.depth_cleared();
        set_clear_depth(ctx_->language(), 1.0f);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    check_errors_in_debug(*ctx_, "Clear");
}

void gl_device::SetTexture(uint32_t stage, const std::shared_ptr<IDirect3DBaseTexture8>& texture) {
    check_texture_stage(stage);
    // The test compares contexts: a texture's GL name belongs to the context it was made in, so
    // another device's texture would name something else here.
    texture_ = own<gl_texture>(
        texture, [&](const gl_texture& t) { return t.home() == ctx_.get(); }, "SetTexture", "texture");
}

void gl_device::SetStreamSource(uint32_t stream, const std::shared_ptr<IDirect3DVertexBuffer8>& buffer,
                                uint32_t stride) {
    check_stream(stream);
    stream_ = own<gl_buffer>(
        buffer, [&](const gl_buffer& b) { return b.home() == ctx_.get(); }, "SetStreamSource", "vertex buffer");
    // Not checked here, since the vertex format may still change; DrawPrimitive passes it to
    // check_draw together with the format in force.
    stride_ = stride;
}

void gl_device::DrawPrimitive(uint32_t primitive_type, uint32_t start_vertex, uint32_t primitive_count) {
    const uint32_t fvf = state_.vertex_shader();
    const uint32_t vertices = check_draw(fvf, stream_ != nullptr, stream_ ? stream_->length() : 0, stride_,
                                         primitive_type, start_vertex, primitive_count);
    // An empty draw ends here, before the context or any GL state is touched.
    if (vertices == 0) return;
    ctx_->make_current("DrawPrimitive");
    // Done before apply, so that the state apply sets is the last set before the draw.
    if (depth_tested()) overlay_.settle_depth(ctx_->language());
    apply(fvf);
    if (is_keyed_overlay(primitive_type, primitive_count)) {
        overlay_.draw(*texture_->plan(), depth_tested(), cache_);
        ++keyed_overlay_draws_;
    } else {
        glDrawArrays(primitive_mode(primitive_type), 0, static_cast<GLsizei>(vertices));
    }
    check_errors_in_debug(*ctx_, "DrawPrimitive");
}

// The framing picture drawn over the whole target as the game draws it:
// the keyed overlay's draw.
bool gl_device::is_keyed_overlay(uint32_t primitive_type, uint32_t primitive_count) const {
    // Two triangles in a strip are four vertices, and 32 bytes are eight floats: the layout in
    // which gl_buffer keeps its first four vertices. If any test in this method fails, the draw
    // takes the ordinary path.
    if (primitive_type != D3DPT_TRIANGLESTRIP || primitive_count != 2 || stride_ != 32) return false;
    // Only a texture whose picture has the target's size can have a plan; see make_texture.
    if (!texture_ || !texture_->plan()) return false;
    if (!state_.alpha_blend() || state_.src_blend() != D3DBLEND_SRCALPHA ||
        state_.dest_blend() != D3DBLEND_INVSRCALPHA || state_.cull_mode() != D3DCULL_NONE)
        return false;
    const float* quad = stream_->screen_quad();
    return quad && is_overlay_quad(quad, target_.width, target_.height);
}

void gl_device::Present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window,
                        const void* dirty_region) {
    check_present(source, dest, override_window, dirty_region);
    ctx_->make_current("Present");
    int width = 0, height = 0;
    // Asked at every Present, so a resized window is followed from the next frame. The size is in
    // pixels, which can differ from the window's size in SDL units.
    SDL_GL_GetDrawableSize(ctx_->window(), &width, &height);
    const rectangle to = present_area(width, height, target_.width, target_.height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, width, height);
    if (to.width != width || to.height != height) {  // the bars beside a letterboxed picture
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Scaling is judged against the target, not the window. A 640x480 target shown at 640x480
    // inside a larger window gets bars but is still copied texel for texel.
    draw_target(to, to.width != target_.width || to.height != target_.height);
    present_window(ctx_->window());
    // Later clears and draws count on the target being bound with its full viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, target_.width, target_.height);
    last_present_ = to;
    check_frame_errors(*ctx_);
}

// The target into the window at the rectangle: texel for texel, or scaled
// to it with linear filtering.
void gl_device::draw_target(const rectangle& to, bool scaled) {
    glViewport(to.x, to.y, to.width, to.height);
    // Made at the first Present that scales, then kept until release_gl.
    if (scaled && !scaled_.name) scaled_ = make_scaled_present_program(ctx_->language());
    const present_program& p = scaled ? scaled_ : present_;
    cache_.use_program(p.name);
    if (!scaled) glUniform2i(p.origin, to.x, to.y);
    cache_.bind_vertex_array(p.vao);
    glBindTexture(GL_TEXTURE_2D, target_.colour);
    // A sampler object overrides the texture's own filtering for its whole unit. It is unbound
    // after the draw, or textures drawn later from unit 0 would be filtered by it as well.
    if (scaled) glBindSampler(0, p.sampler);
    // Blending, depth test and culling are changed through the cache, so the next apply sees the
    // difference and sets them back as the device's state asks.
    cache_.set_blending(false);
    cache_.set_depth_test(false);
    cache_.set_cull(D3DCULL_NONE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (scaled) glBindSampler(0, 0);
    // Not left bound: the target is drawn into next.
    glBindTexture(GL_TEXTURE_2D, 0);
    // Both binds of the target's texture went around the cache. Without this it could take the
    // last game texture for still bound and skip binding it.
    cache_.texture_bound(0);
}

// Brings OpenGL's state to what the device's state asks for this format,
// sending only what differs from what it holds.
void gl_device::apply(uint32_t fvf) {
    drawing_program& p = fvf == fvf_lit ? lit_ : screen_;
    cache_.use_program(p.name);
    if (fvf == fvf_lit) {
        // However many transforms were set since the last lit draw, there is one product. Setting
        // world, view and projection marks it stale three times but multiplies once and raises the
        // version by one.
        if (matrix_stale_) {
            world_view_projection_ = multiply(multiply(state_.world(), state_.view()), state_.projection());
            ++matrix_version_;
            matrix_stale_ = false;
        }
        if (p.matrix_version != matrix_version_) {
            // Sent without transposing: Direct3D multiplies a row vector by the matrix, and OpenGL
            // reads the same floats as columns, so GLSL's matrix times vector gives the same
            // result.
            glUniformMatrix4fv(p.matrix, 1, GL_FALSE, &world_view_projection_.m[0][0]);
            p.matrix_version = matrix_version_;
        }
        const int lighting = state_.lighting() ? 1 : 0;
        // Uniforms keep their values while another program is in use, so each program remembers
        // what it was last sent.
        if (p.lighting_value != lighting) {
            glUniform1i(p.lighting, lighting);
            p.lighting_value = lighting;
        }
    }
    // No texture counts as name 0, and the program is then told not to sample.
    const GLuint texture = texture_ ? texture_->name() : 0;
    const int textured = texture != 0 ? 1 : 0;
    if (p.textured_value != textured) {
        glUniform1i(p.textured, textured);
        p.textured_value = textured;
    }
    cache_.bind_texture(texture);
    cache_.set_depth_test(depth_tested());
    // With a texture of a format without alpha, every fragment's alpha is 1:
    // blending by it is a plain write, and costs nothing skipped.
    uint32_t src = state_.src_blend(), dest = state_.dest_blend();
    if (texture_ && texture_->opaque()) {
        src = with_opaque_source(src);
        dest = with_opaque_source(dest);
    }
    // ONE and ZERO write the source unchanged, so blending is switched off for them even when the
    // game has it on. The factors are then not sent; the next draw that does blend sends its own.
    const bool blend = state_.alpha_blend() && !(src == D3DBLEND_ONE && dest == D3DBLEND_ZERO);
    cache_.set_blending(blend);
    if (blend) cache_.set_blend_factors(src, dest);
    cache_.set_cull(state_.cull_mode());
    bool made = false;
    const GLuint vao = stream_->vertex_array(fvf, stride_, made);
    // A new vertex array was bound directly by gl_buffer. The cache hears of it first, so that the
    // call below compares with what is really bound; for one made earlier, that call does the
    // binding.
    if (made) cache_.vertex_array_bound(vao);  // made and left bound
    cache_.bind_vertex_array(vao);
}

std::shared_ptr<IDirect3DTexture8> gl_device::make_texture(const picture& pic) {
    ctx_->make_current("CreateTextureFromFileEx");
    // An overlay plan is worked out only for a picture exactly as large as the target, as only
    // such a picture can be the framing one; others are always drawn the ordinary way.
    const bool target_sized = pic.width == static_cast<uint32_t>(target_.width) &&
                              pic.height == static_cast<uint32_t>(target_.height);
    auto texture = std::make_shared<gl_texture>(ctx_, pic, target_sized ? plan_overlay(pic) : std::nullopt);
    // Creating the texture changed the binding without the cache, which would otherwise go on
    // trusting the previous name.
    cache_.texture_bound(texture->name());  // left bound
    check_errors(*ctx_, "CreateTextureFromFileEx");
    return texture;
}

std::vector<uint16_t> gl_device::read(GLenum what, GLenum type, const char* call) {
    ctx_->make_current(call);
    // One 16-bit value a pixel, for colour and depth alike: a 640x480 target gives 307200 values.
    std::vector<uint16_t> rows(static_cast<size_t>(target_.width) * target_.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    // Once the drawing has all reached the target: WebKitGTK's WebGL, on a
    // busy machine, read it before (two reads in a row differed, the first
    // holding the frame before).
    glFinish();
    glReadPixels(0, 0, target_.width, target_.height, what, type, rows.data());
    check_errors(*ctx_, call);
    // OpenGL's rows run bottom up, the device's top down.
    std::vector<uint16_t> top_down(rows.size());
    const size_t w = static_cast<size_t>(target_.width);
    // Row y comes from row height - 1 - y: with 480 rows, row 0 is taken from row 479.
    for (int y = 0; y < target_.height; ++y)
        std::copy_n(rows.begin() + static_cast<ptrdiff_t>((target_.height - 1 - y) * w), w,
                    top_down.begin() + static_cast<ptrdiff_t>(y * w));
    return top_down;
}

std::vector<uint16_t> gl_device::read_colour() { return read(GL_RGB, GL_UNSIGNED_SHORT_5_6_5, "read_target"); }

std::vector<uint16_t> gl_device::read_depth() {
    // A device without a depth buffer answers with an empty vector rather than raising.
    if (!has_depth_) return {};
    if (const std::string shortfall = depth_read_shortfall(ctx_->language()); !shortfall.empty())
        raise(D3DERR_NOTAVAILABLE, "read_depth: " + shortfall);
    // read makes the context current too, but settle_depth uses OpenGL before that.
    ctx_->make_current("read_depth");
    overlay_.settle_depth(ctx_->language());
    return read(GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, "read_depth");
}

std::string gl_device::describe() {
    ctx_->make_current("describe");
    const auto text = [](GLenum what) {
        // glGetString answers null on an error, and a std::string must not be built from null.
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    // ES's version string names ES itself ("OpenGL ES 3.2 Mesa ...").
    const std::string version = text(GL_VERSION);
    // A version text such as "3.3.0" becomes "OpenGL 3.3.0", while one that already starts with
    // the name is left as it is.
    return text(GL_RENDERER) + "; " + (version.starts_with("OpenGL") ? "" : "OpenGL ") + version;
}

namespace {
gl_device& as_gl(IDirect3DDevice8& device) {
    auto* gl = dynamic_cast<gl_device*>(&device);
    if (!gl) raise(D3DERR_INVALIDCALL, "the device is not an OpenGL one");
    return *gl;
}
}  // namespace

// Tells without raising whether a device is this kind; make_backend hands it over together with
// make_texture.
bool is_gl(const IDirect3DDevice8& device) { return dynamic_cast<const gl_device*>(&device) != nullptr; }
std::shared_ptr<IDirect3DTexture8> make_texture(IDirect3DDevice8& device, const picture& pic) {
    return as_gl(device).make_texture(pic);
}
std::vector<uint16_t> read_target(IDirect3DDevice8& device) { return as_gl(device).read_colour(); }
std::vector<uint16_t> read_depth(IDirect3DDevice8& device) { return as_gl(device).read_depth(); }
// The rectangle is in OpenGL's window coordinates, with y counted from the bottom, as of the
// latest Present.
rectangle last_present(IDirect3DDevice8& device) { return as_gl(device).last_present(); }
uint64_t keyed_overlay_draws(IDirect3DDevice8& device) { return as_gl(device).keyed_overlay_draws(); }
std::string describe(IDirect3DDevice8& device) { return as_gl(device).describe(); }

}  // namespace d3d::gl
