// Writes the data that ships beside the program into the folder given:
// cube.dat, textures/frame.bmp, textures/wtbk0.bmp .. wtbk4.bmp and the
// icons zarvo.bmp and zarvo-256.bmp (the desktop's); and, given a second
// path, the window's icon as C++ source for the program to compile in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cube_file.hpp"
#include "parameters.hpp"
#include "pictures.hpp"

namespace {

// The window icon's definitions, for src/platform/window_icon.cpp.
void write_window_icon_source(const std::filesystem::path& file) {
    const assets::canvas icon = assets::draw_icon_picture(assets::icon::small_size);
    const assets::rgb8 key = assets::icon::window_key;
    const std::vector<uint8_t> rgb = icon.keyed_rgb(key);
    std::ofstream out(file);
    out << "// The window icon, drawn by zarvo_assetgen (assets/pictures.cpp); made at build time.\n"
        << "constexpr int icon_side = " << icon.width() << ";\n"
        << "constexpr uint8_t icon_key[3] = {" << int{key.r} << ", " << int{key.g} << ", " << int{key.b} << "};\n"
        << "constexpr uint8_t icon_rgb[] = {\n";
    for (std::size_t i = 0; i < rgb.size(); ++i) out << int{rgb[i]} << ((i + 1) % 48 == 0 ? ",\n" : ",");
    out << "};\n";
    if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [WINDOW_ICON_SOURCE]\n", argc > 0 ? argv[0] : "zarvo_assetgen");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out / "textures");
        assets::write_cube_file(out / "cube.dat", assets::build_cubies());
        for (int frame = 0; frame <= 4; ++frame)
            assets::draw_cubie_picture(frame).save_bmp(out / "textures" / ("wtbk" + std::to_string(frame) + ".bmp"));
        assets::draw_frame_picture().save_bmp(out / "textures" / "frame.bmp");
        assets::draw_icon_picture(assets::icon::small_size).save_bmp(out / "zarvo.bmp");
        assets::draw_icon_picture(assets::icon::large_size).save_bmp(out / "zarvo-256.bmp");
        if (argc == 3) write_window_icon_source(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvo_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
