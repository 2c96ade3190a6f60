#include "d3d/picture.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "d3d/call_rules.hpp"
#include "d3d/result.hpp"
#include "support/file_names.hpp"
#include "support/fresh_pages.hpp"

namespace d3d {
namespace {

struct surface_deleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surface_ptr = std::unique_ptr<SDL_Surface, surface_deleter>;

// A picture that is there but cannot be read or decoded is damaged; one
// that is not there at all is missing.
[[noreturn]] void fail(HRESULT code, const std::string& path, const std::string& what,
                       support::failure_kind kind = support::failure_kind::damaged_file) {
    raise(code, "picture \"" + path + "\": " + what, {kind, path});
}

uint32_t u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t u32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Reads the BMP file and information headers and rejects what SDL should
// never be handed: a file that is not a BMP, a size of no or absurdly many
// pixels, pixel data shorter than the header promises. Decoding is SDL's.
// Leaves the stream where it found it.
void check_bmp_header(SDL_RWops* rw, const std::string& path) {
    const Sint64 start = SDL_RWtell(rw);
    unsigned char h[54] = {};
    const std::size_t got = SDL_RWread(rw, h, 1, sizeof h);
    if (got == 0) fail(D3DXERR_INVALIDDATA, path, "is empty");
    if (got < 2 || h[0] != 'B' || h[1] != 'M')
        fail(D3DXERR_INVALIDDATA, path, "not a BMP picture (no \"BM\" signature)");
    if (got < 18) fail(D3DXERR_INVALIDDATA, path, "truncated BMP header");
    const uint32_t info_size = u32(h + 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    if (info_size == 12) {
        if (got < 26) fail(D3DXERR_INVALIDDATA, path, "truncated BMP header");
        width = u16(h + 18);
        height = u16(h + 20);
        bits = u16(h + 24);
    } else if (info_size >= 40 && info_size <= 124) {
        if (got < 54) fail(D3DXERR_INVALIDDATA, path, "truncated BMP header");
        width = static_cast<int32_t>(u32(h + 18));
        height = static_cast<int32_t>(u32(h + 22));
        bits = u16(h + 28);
        compression = u32(h + 30);
    } else {
        fail(D3DXERR_INVALIDDATA, path, "corrupt BMP header (header size " + std::to_string(info_size) + ")");
    }
    if (height < 0) height = -height;  // rows stored top first
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height == 0) fail(D3DXERR_INVALIDDATA, path, "corrupt BMP header (size " + size + ")");
    if (width > max_side || height > max_side)
        fail(D3DXERR_INVALIDDATA, path,
             "corrupt BMP header (size " + size + ", more than " + std::to_string(max_side) + " pixels a side)");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        fail(D3DXERR_INVALIDDATA, path, "corrupt BMP header (" + std::to_string(bits) + " bits a pixel)");
    constexpr uint32_t bi_rgb = 0, bi_rle8 = 1, bi_rle4 = 2, bi_bitfields = 3;
    if (compression != bi_rgb && compression != bi_rle8 && compression != bi_rle4 && compression != bi_bitfields)
        fail(D3DXERR_INVALIDDATA, path, "corrupt BMP header (compression " + std::to_string(compression) + ")");
    if (compression == bi_rgb || compression == bi_bitfields) {
        const uint64_t row = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
        const uint64_t needed = u32(h + 10) + row * static_cast<uint64_t>(height);
        const Sint64 actual = SDL_RWsize(rw);
        if (actual >= 0 && static_cast<uint64_t>(actual) < needed)
            fail(D3DXERR_INVALIDDATA, path,
                 "truncated (the pixels need " + std::to_string(needed) + " bytes, the file has " +
                     std::to_string(actual) + ")");
    } else {
        // Run-length data codes at most 255 pixels in each two bytes; a
        // header claiming more pixels than that describes no real picture
        // and would only make the decoder fill an enormous surface.
        const Sint64 actual = SDL_RWsize(rw);
        const uint64_t data = actual > u32(h + 10) ? static_cast<uint64_t>(actual) - u32(h + 10) : 0;
        if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > data / 2 * 255)
            fail(D3DXERR_INVALIDDATA, path,
                 "corrupt BMP header (size " + size + ", more than " + std::to_string(data) +
                     " bytes of run-length data can hold)");
    }
    if (SDL_RWseek(rw, start, RW_SEEK_SET) < 0) fail(D3DXERR_INVALIDDATA, path, "cannot be read again");
}

uint32_t sdl_format(uint32_t format) {
    switch (format) {
        case D3DFMT_R5G6B5: return SDL_PIXELFORMAT_RGB565;
        case D3DFMT_A8R8G8B8: return SDL_PIXELFORMAT_ARGB8888;
        default: return SDL_PIXELFORMAT_UNKNOWN;
    }
}

enum class scaling { point, linear };

scaling scaling_for(uint32_t filter) {
    switch (filter) {
        case D3DX_FILTER_POINT: return scaling::point;
        case D3DX_FILTER_LINEAR: return scaling::linear;
        default:
            raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: filter " + std::to_string(filter) +
                                          " is not supported (only point, 2, and linear, 3)");
    }
}

uint32_t side(int32_t asked, int own) {
    return asked == D3DX_DEFAULT || asked == 0 ? static_cast<uint32_t>(own) : static_cast<uint32_t>(asked);
}

surface_ptr scaled(const std::string& path, SDL_Surface* src, uint32_t width, uint32_t height, scaling how) {
    surface_ptr dst(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
    if (!dst) fail(D3DERR_OUTOFVIDEOMEMORY, path, std::string("no memory for the scaled picture: ") + SDL_GetError());
    const int result = how == scaling::point ? SDL_SoftStretch(src, nullptr, dst.get(), nullptr)
                                             : SDL_SoftStretchLinear(src, nullptr, dst.get(), nullptr);
    if (result < 0) fail(E_FAIL, path, std::string("cannot be scaled: ") + SDL_GetError());
    return dst;
}

}  // namespace

uint32_t picture::bytes_per_texel() const { return format == D3DFMT_A8R8G8B8 ? 4 : 2; }

bool format_has_alpha(uint32_t format) { return format == D3DFMT_A8R8G8B8; }

uint32_t texture_levels(int32_t mip_levels, uint32_t width, uint32_t height) {
    uint32_t full = 1;
    for (uint32_t s = width > height ? width : height; s > 1; s /= 2) ++full;
    if (mip_levels == D3DX_DEFAULT || mip_levels <= 0) return full;
    return static_cast<uint32_t>(mip_levels) < full ? static_cast<uint32_t>(mip_levels) : full;
}

namespace {

// The request's checks, made before the file is looked at.
scaling checked_scaling(const picture_request& request) {
    const scaling how = scaling_for(request.filter);
    if (request.format != D3DFMT_UNKNOWN && sdl_format(request.format) == SDL_PIXELFORMAT_UNKNOWN)
        raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: format " + std::to_string(request.format) +
                                      " is not supported (only the file's own, 0, and R5G6B5, 23)");
    return how;
}

struct rw_closer {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using rw_ptr = std::unique_ptr<SDL_RWops, rw_closer>;

// The texels' buffer, sized for the picture (running out of memory for it
// fails as running out for any other stage of the loading does). Fresh
// memory comes a page at a time as it is first touched, each page a trip
// into the system that, for the frame, costs more than converting it; so a
// big buffer's pages are asked for in one call first (where the system
// cannot, they come as before).
void size_texels(picture& result, const std::string& path) {
    const size_t bytes = static_cast<size_t>(result.width) * result.height * result.bytes_per_texel();
    try {
        result.texels.reserve(bytes);
    } catch (const std::bad_alloc&) {
        fail(D3DXERR_INVALIDDATA, path, "cannot be converted: Out of memory");
    }
    constexpr size_t big = size_t{1} << 20;
    if (bytes >= big) support::populate_pages(result.texels.data(), bytes);
    result.texels.resize(bytes);
}

// The surface converted into the texels, rows tightly packed.
void convert_into(const std::string& path, const SDL_Surface& src, picture& result) {
    const int row_bytes = src.w * static_cast<int>(result.bytes_per_texel());
    if (SDL_ConvertPixels(src.w, src.h, src.format->format, src.pixels, src.pitch, sdl_format(result.format),
                          result.texels.data(), row_bytes) < 0)
        fail(D3DXERR_INVALIDDATA, path, std::string("cannot be converted: ") + SDL_GetError());
}

uint32_t keyed(uint32_t texel, uint32_t key) { return ((texel ^ key) & 0x00FFFFFFu) != 0 ? texel : 0; }

// Texels whose RGB equals the key's made transparent black, four at a time
// without a branch: the frame's keyed areas have too many edges for a branch
// a texel to be predicted, and this keys it about twice as fast.
//
// Why not SDL's colour key (SDL_SetColorKey): SDL keys only while blitting
// from one surface into another, leaving the keyed pixels of the destination
// as they were. Keying that way needs a second picture of the full size,
// cleared to transparent black, for every keyed load; for the 1024x768
// frame, which goes straight from the file's surface into the texels
// (load_from), that second picture's fresh memory costs more than the whole
// conversion. Here the texels are keyed in place, in the buffer that becomes
// the texture.
void clear_keyed(uint8_t* pixels, int pitch, int width, int height, uint32_t colour_key) {
    using four = uint32_t __attribute__((vector_size(16)));
    const uint32_t key = colour_key & 0x00FFFFFFu;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            four texels;
            std::memcpy(&texels, row + x * 4, sizeof texels);
            texels &= ((texels ^ key) & 0x00FFFFFFu) != 0;
            std::memcpy(row + x * 4, &texels, sizeof texels);
        }
        for (; x < width; ++x) {
            uint32_t texel;
            std::memcpy(&texel, row + x * 4, 4);
            texel = keyed(texel, key);
            std::memcpy(row + x * 4, &texel, 4);
        }
    }
}

// Both entries end here: the picture read from the stream (closed after).
picture load_from(rw_ptr rw, const std::string& path, const picture_request& request, scaling how) {
    check_bmp_header(rw.get(), path);

    surface_ptr loaded(SDL_LoadBMP_RW(rw.release(), 1));
    if (!loaded) fail(D3DXERR_INVALIDDATA, path, std::string("cannot be read: ") + SDL_GetError());

    // The file's own format is taken as A8R8G8B8 whatever the file holds:
    // it keeps every colour of a BMP and has the alpha a key needs.
    picture result;
    result.format = request.format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : request.format;
    result.width = side(request.width, loaded->w);
    result.height = side(request.height, loaded->h);
    const bool own_size =
        result.width == static_cast<uint32_t>(loaded->w) && result.height == static_cast<uint32_t>(loaded->h);

    // The frame's case, an unscaled A8R8G8B8 picture from a file of direct
    // colour (a palette's colours take SDL's surface conversion), goes
    // straight into the texels and is keyed there: no intermediate picture,
    // which for a big one costs more in fresh memory than in converting.
    if (own_size && result.format == D3DFMT_A8R8G8B8 && !SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
        size_texels(result, path);
        convert_into(path, *loaded, result);
        loaded.reset();
        if (request.colour_key != 0)
            clear_keyed(result.texels.data(), static_cast<int>(result.width) * 4, static_cast<int>(result.width),
                        static_cast<int>(result.height), request.colour_key);
        return result;
    }

    // Otherwise keying and scaling work on an A8R8G8B8 picture, converted
    // into the texels' format at the end.
    surface_ptr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) fail(D3DXERR_INVALIDDATA, path, std::string("cannot be converted: ") + SDL_GetError());
    loaded.reset();
    if (request.colour_key != 0)
        clear_keyed(static_cast<uint8_t*>(argb->pixels), argb->pitch, argb->w, argb->h, request.colour_key);
    if (!own_size) argb = scaled(path, argb.get(), result.width, result.height, how);
    size_texels(result, path);
    convert_into(path, *argb, result);
    return result;
}

}  // namespace

picture load_picture(const std::string& path, const picture_request& request) {
    const scaling how = checked_scaling(request);
    std::error_code ec;
    if (std::filesystem::is_directory(support::path_of(path), ec))
        fail(D3DERR_NOTFOUND, path, "is a folder, not a picture", support::failure_kind::unopenable_file);
    support::open_refusal refused;
    std::FILE* file = support::open_to_read(path, refused);
    // Not there, or a folder on its way not there: missing. Anything else
    // the system refuses (its permissions, a link loop, a named pipe) is
    // named in the system's words.
    if (!file && (refused.cause == ENOENT || refused.cause == ENOTDIR)) {
        // A whole folder gone is named as the folder, not as its first file.
        const std::filesystem::path folder = support::path_of(path).parent_path();
        if (!folder.empty() && !std::filesystem::exists(folder, ec))
            raise(D3DERR_NOTFOUND, "picture \"" + path + "\": its folder \"" + support::path_text(folder) + "\" is missing",
                  {support::failure_kind::missing_folder, support::path_text(folder)});
        fail(D3DERR_NOTFOUND, path, "no such file", support::failure_kind::missing_file);
    }
    if (!file) fail(D3DERR_NOTFOUND, path, "cannot be opened: " + refused.why, support::failure_kind::unopenable_file);
    rw_ptr rw(SDL_RWFromFP(file, SDL_TRUE));
    if (!rw) {
        std::fclose(file);
        fail(D3DERR_NOTFOUND, path, std::string("cannot be opened: ") + SDL_GetError());
    }
    // A file that opens but whose reading fails says so, not that it is
    // empty.
    errno = 0;
    const int first = std::fgetc(file);
    if (first == EOF && std::ferror(file))
        fail(D3DERR_NOTFOUND, path, std::string("cannot be read: ") + (errno ? std::strerror(errno) : "read error"));
    std::rewind(file);
    return load_from(std::move(rw), path, request, how);
}

picture load_picture_from_memory(const void* data, std::size_t size, const std::string& name,
                                 const picture_request& request) {
    const scaling how = checked_scaling(request);
    // SDL takes no empty block of memory, nor one of 2 GiB or more.
    if (size == 0) fail(D3DXERR_INVALIDDATA, name, "is empty");
    if (size > static_cast<std::size_t>(INT32_MAX)) fail(D3DXERR_INVALIDDATA, name, "is too large");
    rw_ptr rw(SDL_RWFromConstMem(data, static_cast<int>(size)));
    if (!rw) fail(D3DXERR_INVALIDDATA, name, std::string("cannot be read: ") + SDL_GetError());
    return load_from(std::move(rw), name, request, how);
}

}  // namespace d3d
