// What the tests need from the system they run on, in one form for both:
// running a program and getting its status and output, this program's own
// file, the memory it holds, what it has read, whether there is a display,
// and the ways a file can refuse to be read. tests/common/system_linux.cpp
// and system_windows.cpp answer them, one chosen by tests/CMakeLists.txt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

enum class test_system { posix, windows };

// The system these tests were built for.
test_system this_system();

// This test program's own file.
std::filesystem::path own_program();

// The arguments this test program was started with, its name first, as the
// system holds them (readable before main, while tests are registered).
std::vector<std::string> own_arguments();

// How a program ended and what it wrote, standard output and standard
// error together in the order written.
struct program_run {
    int status = -1;  // the exit status; -1 when it could not be started, was ended by a signal or ran too long
    std::string output;
};

// Runs `program` (a bare name is looked for on the PATH on Linux) with `args`, with the environment given (NAME=value; an
// empty value removes the variable) added to this process's, in `folder`
// when one is given. A run longer than `limit_seconds` is ended.
program_run run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {}, const std::filesystem::path& folder = {},
                        int limit_seconds = 60);

// Bytes of this process's memory held in RAM now.
long resident_bytes();

// Bytes this process has read through the system so far; nothing when the
// system does not count them.
std::optional<uint64_t> bytes_read_so_far();

// Whether there is a display to open windows on: on Linux when DISPLAY names
// one; Windows always has its desktop.
bool display_available();

// What the whole screen shows, `width` by `height` pixels, 8-bit RGB rows
// from the top; empty when no shot could be taken. On Linux ImageMagick's
// import takes it, through the file `scratch`; on Windows the screen's
// device context is copied.
std::vector<uint8_t> screen_rgb(int width, int height, const std::filesystem::path& scratch);

// Why a file whose permissions forbid reading can still be read here, or
// nothing when such a file really is unreadable (on Linux, unless root).
std::optional<std::string> why_permissions_do_not_stop_reading();

// How large a file of mostly zero bytes the tests may grow, at no cost to
// the disk: on Linux a sparse 64 GiB; a Windows file grown with nothing
// written is held on the disk at its full size (under Wine too, which
// reserves it), so there it is 1 GiB.
std::uintmax_t huge_file_size();

// Why this system's tests make no symbolic links, or nothing when they do.
std::optional<std::string> why_no_symbolic_links();

// Why this system has no /proc/self/mem (a file that opens but every read
// of which fails), or nothing when it has one.
std::optional<std::string> why_no_unreadable_proc_file();

// Makes a named pipe (a FIFO) at `file`; false where the system has none
// in its folders (Windows).
bool make_named_pipe(const std::filesystem::path& file);

// A file held open by this process so that no one else may open it, as
// long as the hold lives; nothing on a system that has no such hold (then
// `why_not` says why).
class exclusive_hold {
public:
    virtual ~exclusive_hold() = default;
};
std::unique_ptr<exclusive_hold> hold_exclusively(const std::filesystem::path& file, std::string& why_not);

}  // namespace test_support
