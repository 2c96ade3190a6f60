// Writes the data that ships beside the program into the folder given:
// cube.dat, textures/frame.bmp, textures/wtbk0.bmp .. wtbk4.bmp and the
// icons zarvo.bmp (32x32, the window's) and zarvo-256.bmp (the desktop's).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "cube_file.hpp"
#include "parameters.hpp"
#include "pictures.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argc > 0 ? argv[0] : "zarvo_assetgen");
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvo_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
