// The whole game stood up without a screen: the main window on the headless
// windowing layer, the recording device behind the 3D layer, a chosen
// application directory, every module's state zeroed as at process start.
// Tests, benchmarks and soak runs drive it with a script and read back the
// exit status, the windowing layer's record, the device's call log and the
// game's own state.
//
//     harness::scene_dir data(ZARVO_DATA_DIR);          // a temp copy of the generated data
//     data.remove("textures/wtbk3.bmp");              // ...changed as the case needs
//     harness::headless_game game(data.path());
//     game.device().fail("Present", d3d::D3DERR_DEVICELOST, 3);
//     game.on_frame([&](int64_t frame) {              // after each frame's Present
//         if (frame == 1) game.window().post(hw::mouse_move(platform::button_left, 0, 300, 200));
//         if (frame == 5) game.press_escape();
//     });
//     int status = game.run();                        // or game.run_frames(5)
//     game.window().message_boxes(); game.device().calls("DrawPrimitive");
//     game.error_output();                            // what reached standard error
//
// Nothing is posted for the help box: with no item to close it, it closes
// once the script is spent, so game.run_frames(n) alone shows the help box,
// sets up, draws n frames and ends by Esc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "d3d/headless/headless_device.hpp"
#include "platform/headless/headless_windowing.hpp"

namespace harness {

// A temporary application directory, removed with the object: empty, or a
// copy of cube.dat and textures/ from a source directory (the build tree,
// where the generated data lies). Tests then change it file by file.
class scene_dir {
public:
    scene_dir();
    explicit scene_dir(const std::filesystem::path& source);
    ~scene_dir();
    scene_dir(const scene_dir&) = delete;
    scene_dir& operator=(const scene_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes (or replaces) a file below the directory, making folders.
    void write(const std::filesystem::path& relative, const std::string& content) const;
    void remove(const std::filesystem::path& relative) const;
    std::string read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

class headless_game {
public:
    // Zeroes every module's state and installs a fresh recording device.
    explicit headless_game(std::filesystem::path app_dir);
    // Zeroes the state again (releasing the graphics objects) and only then
    // removes the back end.
    ~headless_game();
    headless_game(const headless_game&) = delete;
    headless_game& operator=(const headless_game&) = delete;

    platform::headless_windowing& window() { return window_; }
    d3d::headless::recorder& device() { return *recorder_; }

    // Called at the event pump that ends each frame, before that pump's
    // items are delivered, with the frame's number (1 for the first). Items
    // posted from here are delivered in the same pump.
    void on_frame(std::function<void(int64_t frame)> hook) { frame_hook_ = std::move(hook); }
    // Called at the start of every event pump (the help box's, the geometry
    // loading's, the frames'), with the pump's index.
    void on_pump(std::function<void(int64_t pump)> hook) { pump_hook_ = std::move(hook); }

    // Posts Esc: the frame loop ends after the frame whose pump delivers it.
    void press_escape();

    // Runs the game to its end and answers the exit status. Standard error
    // is collected meanwhile (error_output()).
    int run();
    // Runs until n frames are drawn, then presses Esc (posted at the pump of
    // frame n, after anything already in the script).
    int run_frames(int64_t n);

    // Frames drawn so far (Present calls that succeeded).
    int64_t frames() const { return frames_; }
    const std::string& error_output() const { return error_output_; }

private:
    void pump_started(int64_t index);

    platform::headless_windowing window_;
    std::shared_ptr<d3d::headless::recorder> recorder_;
    std::function<void(int64_t)> frame_hook_;
    std::function<void(int64_t)> pump_hook_;
    int64_t frames_ = 0;
    std::string error_output_;
};

}  // namespace harness
