// Reading cube.dat into the cubie records, and the buffers made from them.
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "d3d/d3d8.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "graphics/number_reader.hpp"
#include "model/flash_rotate.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"
#include "support/file_names.hpp"

namespace geometry_data {
namespace {

constexpr int fields_per_record = 4;
constexpr int record_count = cubie_count * vertices_per_cubie;  // 972
constexpr std::array<const char*, fields_per_record> field_names = {"x", "y", "z", "colour"};

// cube.dat opened for reading, handed to the number reader a block at a
// time: only as much of the file is read as its values need. A read that
// fails raises, naming the file and the cause.
class cube_file {
public:
    explicit cube_file(const std::filesystem::path& path) : path_(support::path_text(path)) {
        support::open_refusal refused;
        file_ = support::open_to_read(path_, refused);
        if (!file_) {
            const auto kind = refused.cause == ENOENT ? support::failure_kind::missing_file
                                                      : support::failure_kind::unopenable_file;
            throw support::error(support::errc::file_not_found, path_ + ": cannot open: " + refused.why,
                                 {kind, path_});
        }
    }
    ~cube_file() { std::fclose(file_); }
    cube_file(const cube_file&) = delete;
    cube_file& operator=(const cube_file&) = delete;

    const std::string& name() const { return path_; }

    number_reader::block_source blocks() {
        return [this](char* into, std::size_t room) {
            errno = 0;
            const std::size_t got = std::fread(into, 1, room, file_);
            if (got == 0 && std::ferror(file_)) {
                const int cause = errno;
                throw support::error(support::errc::bad_file,
                                     path_ + ": cannot read: " + (cause ? std::strerror(cause) : "unknown reason"),
                                     {support::failure_kind::damaged_file, path_});
            }
            return got;
        };
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

// Reads the values of one file in order and names, in every error, the file,
// the record and field being read and what was wrong.
class value_source {
public:
    value_source(const std::string& name, number_reader::block_source source)
        : path_(name), reader_(std::move(source)) {}

    float coordinate(int record, int field) {
        const auto token = take(record, field);
        float value = 0;
        check(parse_float(token.text, value), record, field, token, "does not fit a 32-bit float");
        return value;
    }

    uint32_t colour(int record, int field) {
        const auto token = take(record, field);
        int32_t value = 0;
        check(parse_int32(token.text, value), record, field, token, "lies outside the signed 32-bit range of a colour");
        return static_cast<uint32_t>(value);
    }

private:
    number_reader::token take(int record, int field) {
        number_reader::token token{};
        if (!reader_.next(token)) {
            const int needed = record_count * fields_per_record;
            throw support::error(support::errc::input_past_end,
                                 path_ + ": ends after " + std::to_string(values_read_) + " of the " +
                                     std::to_string(needed) + " values, before " + position(record, field),
                                 damaged());
        }
        ++values_read_;
        return token;
    }

    // "record 12 (cubie 0, vertex 11), field y"
    static std::string position(int record, int field) {
        return "record " + std::to_string(record + 1) + " (cubie " + std::to_string(record / vertices_per_cubie) +
               ", vertex " + std::to_string(record % vertices_per_cubie) + "), field " + field_names[field];
    }

    void check(parse_result result, int record, int field, const number_reader::token& token,
               const char* out_of_range) const {
        if (result == parse_result::ok) return;
        const bool number = result == parse_result::out_of_range;
        const bool too_long = token.text.size() > number_reader::longest_value;
        throw support::error(number ? support::errc::overflow : support::errc::type_mismatch,
                             path_ + ": line " + std::to_string(token.line) + ", " + position(record, field) + ": " +
                                 quote_token(token.text) + " " +
                                 (number     ? out_of_range
                                  : too_long ? "is not a number (longer than " +
                                                   std::to_string(number_reader::longest_value) + " characters)"
                                             : std::string("is not a number")),
                             damaged());
    }

    support::failure damaged() const { return {support::failure_kind::damaged_file, path_}; }

    std::string path_;
    number_reader reader_;
    int values_read_ = 0;
};

void make_overlay_buffer() {
    initialize::overlay_buffer =
        initialize::device->CreateVertexBuffer(overlay_buffer_bytes, 0, screen_vertex_format, d3d::D3DPOOL_DEFAULT);
    // The buffer has room for six records and the quad array holds five:
    // copy the five into the start and leave the rest zero, reading nothing
    // past the array.
    std::array<unsigned char, overlay_buffer_bytes> bytes{};
    static_assert(sizeof(screen_vertex) * overlay_vertices.size() <= overlay_buffer_bytes);
    std::memcpy(bytes.data(), overlay_vertices.data(), sizeof(screen_vertex) * overlay_vertices.size());
    d3d::D3DVertexBuffer8SetData(*initialize::overlay_buffer, 0, overlay_buffer_bytes, 0, bytes.data());
}

// Runs one step of making a buffer; an error from the device gets the
// buffer's name in front.
template <typename Step>
void naming_failure(const std::string& what, Step&& step) {
    try {
        step();
    } catch (const support::error& e) {
        throw support::error(e.number(), "cannot make " + what + ": " + e.text(), e.failure());
    }
}

}  // namespace

cube_vertex make_cube_vertex(float x, float y, float z, uint32_t diffuse, uint32_t specular, float tu, float tv) {
    return cube_vertex{x, y, z, diffuse, specular, tu, tv};
}

void read_cube_vertices(const std::string& name, number_reader::block_source source) {
    value_source values(name, std::move(source));

    // Texture coordinates by vertex index: two flags that run through
    // (0,0) (0,-1) (-1,0) (-1,-1) and start again, never reset between
    // cubies.
    int16_t a = 0;
    int16_t b = 0;
    float tu = 0;
    float tv = 0;
    for (int c = 0; c < cubie_count; ++c) {
        for (int v = 0; v < vertices_per_cubie; ++v) {
            const int record = c * vertices_per_cubie + v;
            const float x = values.coordinate(record, 0);
            const float y = values.coordinate(record, 1);
            const float z = values.coordinate(record, 2);
            const uint32_t diffuse = values.colour(record, 3);
            cube_vertices(v, c) = make_cube_vertex(x, y, z, diffuse, 0, tu, tv);
            if (b != 0) a = static_cast<int16_t>(~a);
            b = static_cast<int16_t>(~b);
            tu = a;
            tv = b;
            platform::host().pump_events();
        }
    }
}

void load_cube_geometry() {
    {
        cube_file file(platform::host().app_path() / "cube.dat");
        read_cube_vertices(file.name(), file.blocks());
    }

    for (int p = 0; p < cubie_count; ++p) flash_rotate::position_map[p] = static_cast<uint8_t>(p);
    for (int c = 0; c < cubie_count; ++c)
        naming_failure("cubie " + std::to_string(c) + "'s vertex buffer", [c] { refresh_cubie_buffer(c); });
    naming_failure("the overlay's vertex buffer", make_overlay_buffer);
    flash_rotate::select_slice();
}

}  // namespace geometry_data
