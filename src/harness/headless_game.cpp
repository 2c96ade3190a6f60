/*
 * Drives whole game runs from a script and tells frames apart by watching the window's event
 * pumps. Each pump reaches pump_started, which compares the device's Present count with frames_
 * and calls the hooks, so hook code runs inside Zarvo::run. The game state and the back end are
 * process-wide, so two headless_game objects alive together would reset each other.
 */
#include "harness/headless_game.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "shell/game_state.hpp"
#include "shell/zarvo.hpp"
#include "support/error.hpp"
#include "support/fresh_folder.hpp"

namespace harness {
namespace fs = std::filesystem;

namespace {

// A session whose script is spent ends with an unhandled error instead of
// drawing frames for ever; the allowance covers the geometry loading's 972
// pumps.
constexpr int64_t empty_pump_allowance = 5000;

// Collects standard error for as long as it lives.
class capture_stderr {
public:
    explicit capture_stderr(std::string& into) : into_(into), previous_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~capture_stderr() {
        // Restored before text_ is destroyed, or std::cerr would be left writing to a dead buffer.
        std::cerr.rdbuf(previous_);
        into_ += text_.str();
    }

private:
    std::string& into_;
    std::ostringstream text_;
    // Must stay declared after text_: its initialiser uses text_'s buffer, and members are built
    // in declaration order.
    std::streambuf* previous_;
};

}  // namespace

scene_dir::scene_dir() : path_(support::make_fresh_folder("zarvo-scene-")) {}

// Delegating first means the object counts as built, so if a copy throws, the destructor still
// removes the folder.
scene_dir::scene_dir(const fs::path& source) : scene_dir() {
    fs::copy_file(source / "cube.dat", path_ / "cube.dat");
    fs::copy(source / "textures", path_ / "textures", fs::copy_options::recursive);
}

scene_dir::~scene_dir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void scene_dir::write(const fs::path& relative, const std::string& content) const {
    const fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw support::error(support::errc::bad_file, "cannot write " + p.string());
}

void scene_dir::remove(const fs::path& relative) const { fs::remove(path_ / relative); }

std::string scene_dir::read(const fs::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream text;
    // A file that can't be opened inserts nothing, so it reads as an empty string.
    text << in.rdbuf();
    return text.str();
}

headless_game::headless_game(fs::path app_dir) {
    Zarvo::reset_game_state();
    recorder_ = d3d::headless::install([this](int width, int height) { window_.cover_with_back_buffer(width, height); });
    window_.set_app_path(std::move(app_dir));
    window_.set_empty_pump_limit(empty_pump_allowance);
    window_.on_pump([this](int64_t index) { pump_started(index); });
}

headless_game::~headless_game() {
    // The graphics objects go before the back end they came from.
    Zarvo::reset_game_state();
    d3d::install_backend(nullptr);
}

void headless_game::pump_started(int64_t index) {
    if (pump_hook_) pump_hook_(index);
    // A pump that follows a new Present ends a frame.
    if (recorder_->live_devices() == 0) return;
    const auto presents = static_cast<int64_t>(recorder_->device().presents());
    // With frames_ at 2, a count of 3 reports frame 3; further pumps before the next Present stop
    // here.
    if (presents <= frames_) return;
    // Stored before the hook runs, so frames() called from it already gives this frame's number.
    frames_ = presents;
    if (frame_hook_) frame_hook_(frames_);
}

void headless_game::press_escape() { window_.post(platform::headless_windowing::key_down(platform::key_escape)); }

int headless_game::run() {
    capture_stderr capture(error_output_);
    return Zarvo::run(window_);
}

int headless_game::run_frames(int64_t n) {
    auto user_hook = frame_hook_;
    frame_hook_ = [this, n, user_hook](int64_t frame) {
        if (user_hook) user_hook(frame);
        // Compared with the running count, which run() doesn't reset; an n below 1 never matches,
        // so no Esc is posted.
        if (frame == n) press_escape();
    };
    const int status = run();
    frame_hook_ = user_hook;
    return status;
}

}  // namespace harness
