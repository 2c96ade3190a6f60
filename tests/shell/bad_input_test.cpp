// Every class of bad input the game's files can bring, on the headless game:
// the set-up fails, no frame is drawn, standard error gets one line naming
// the file and the cause, and the status is non-zero. docs/bad-input.md
// lists the same classes with what the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/system.hpp"
#include "session.hpp"

namespace {

namespace fs = std::filesystem;

using session::joined;
using session::values_of;

// cube.dat with value `index` (0-based) replaced by `text`.
std::function<void(const harness::scene_dir&)> cube_value(std::size_t index, std::string text) {
    return [=](const harness::scene_dir& data) {
        auto values = values_of(data.read("cube.dat"));
        values.at(index) = text;
        data.write("cube.dat", joined(values, "\n"));
    };
}

std::function<void(const harness::scene_dir&)> cube_values_kept(std::size_t count) {
    return [=](const harness::scene_dir& data) {
        auto values = values_of(data.read("cube.dat"));
        values.resize(count);
        data.write("cube.dat", joined(values, "\n"));
    };
}

// Replaces a file with a symbolic link to `target`.
std::function<void(const harness::scene_dir&)> link(std::string file, fs::path target) {
    return [=](const harness::scene_dir& data) {
        data.remove(file);
        fs::create_symlink(target, data.path() / file);
    };
}

std::function<void(const harness::scene_dir&)> folder_for(std::string file) {
    return [=](const harness::scene_dir& data) {
        data.remove(file);
        fs::create_directory(data.path() / file);
    };
}

// Replaces a file with a named pipe no one writes to.
std::function<void(const harness::scene_dir&)> named_pipe_for(std::string file) {
    return [=](const harness::scene_dir& data) {
        data.remove(file);
        ASSERT_TRUE(test_support::make_named_pipe(data.path() / file));
    };
}

void put_u32(std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

// Changes a picture's bytes in place.
std::function<void(const harness::scene_dir&)> picture_bytes(std::string file, std::function<void(std::string&)> change) {
    return [=](const harness::scene_dir& data) {
        std::string bytes = data.read(file);
        change(bytes);
        data.write(file, bytes);
    };
}

using test_support::test_system;

// A class that one system has and the other has not; each system's own
// rows give the text it shows for the same trouble.
struct only {
    test_system on;
    const char* why_not_elsewhere;
};
const only posix_links{test_system::posix, "symbolic links: none on Windows here"};
const only posix_pipes{test_system::posix, "named pipes: none in a Windows folder"};
const only posix_proc{test_system::posix, "/proc/self/mem: none on Windows"};
const only posix_texts{test_system::posix, "Linux's C library text; Windows has its own row"};
const only windows_texts{test_system::windows, "the Windows C runtime's text; Linux has its own row"};
const only windows_holds{test_system::windows, "a file held without sharing: Linux has no such open"};

struct bad_input {
    const char* name;
    std::function<void(const harness::scene_dir&)> arrange;
    std::vector<std::string> says;  // each found in the line on standard error
    std::optional<only> system = std::nullopt;
    const char* held = nullptr;  // a file held open without sharing while the game starts
};

[[maybe_unused]] void PrintTo(const bad_input& c, std::ostream* os) { *os << c.name; }

// Colours are the fourth value of each record: value 4r + 3.
const bad_input cases[] = {
    {"CubeDatMissing", [](const harness::scene_dir& d) { d.remove("cube.dat"); },
     {"cube.dat: cannot open: No such file or directory"}},
    {"CubeDatEmpty", [](const harness::scene_dir& d) { d.write("cube.dat", ""); },
     {"cube.dat: ends after 0 of the 3888 values, before record 1 (cubie 0, vertex 0), field x"}},
    {"CubeDatOnlySeparators", [](const harness::scene_dir& d) { d.write("cube.dat", " \r\n\t\n "); },
     {"cube.dat: ends after 0 of the 3888 values"}},
    {"CubeDatShort", cube_values_kept(2000), {"cube.dat: ends after 2000 of the 3888 values, before record 501"}},
    {"CubeDatNotANumber", cube_value(40, "1.2.3"),
     {"cube.dat: line 41, record 11 (cubie 0, vertex 10), field x: \"1.2.3\" is not a number"}},
    {"CubeDatMissingValueBetweenCommas",
     [](const harness::scene_dir& d) { d.write("cube.dat", "1,2,,3\n" + d.read("cube.dat")); },
     {"line 1, record 1 (cubie 0, vertex 0), field z: \"\" is not a number"}},
    {"CubeDatCoordinateOverflows", cube_value(1, "3.5e38"),
     {"record 1 (cubie 0, vertex 0), field y: \"3.5e38\" does not fit a 32-bit float"}},
    {"CubeDatCoordinateOverflowsAnyType", cube_value(2, "-1e999999"), {"field z: \"-1e999999\" does not fit"}},
    {"CubeDatCoordinateInfinite", cube_value(4, "inf"), {"record 2 (cubie 0, vertex 1), field x: \"inf\" is not a number"}},
    {"CubeDatCoordinateNaN", cube_value(5, "NaN"), {"field y: \"NaN\" is not a number"}},
    {"CubeDatColourTooLarge", cube_value(4 * 500 + 3, "2147483648"),
     {"record 501 (cubie 13, vertex 32), field colour: \"2147483648\" lies outside the signed 32-bit range"}},
    {"CubeDatColourTooSmall", cube_value(3, "-2147483649"), {"\"-2147483649\" lies outside the signed 32-bit range"}},
    {"CubeDatColourNotANumber", cube_value(3, "0xFF00FF00"), {"field colour: \"0xFF00FF00\" is not a number"}},
    {"CubeDatValueTooLong", cube_value(0, std::string(5000, '1')),
     {"field x: \"111111111111111111111111...\" is not a number (longer than 1024 characters)"}},
    {"CubeDatFolder", folder_for("cube.dat"), {"cube.dat: cannot read: Is a directory"}, posix_texts},
    {"CubeDatFolderOnWindows", folder_for("cube.dat"), {"cube.dat: cannot open: Permission denied"}, windows_texts},
    // Opens, but every read fails (address 0 of the process is never mapped):
    // unreadable even for root.
    {"CubeDatUnreadable", link("cube.dat", "/proc/self/mem"), {"cube.dat: cannot read: Input/output error"}, posix_proc},
    // Another program has it open and shares it with no one.
    {"CubeDatHeldByAnotherProgram", [](const harness::scene_dir&) {}, {"cube.dat: cannot open: Permission denied"},
     windows_holds, "cube.dat"},
    {"CubeDatLinkLoop", link("cube.dat", "cube.dat"), {"cube.dat: cannot open: Too many levels of symbolic links"},
     posix_links},
    {"CubeDatLinkDangling", link("cube.dat", "nowhere.dat"), {"cube.dat: cannot open: No such file or directory"},
     posix_links},

    // Not a file that reads to an end: refused at once, without waiting
    // for a writer that never comes.
    {"CubeDatNamedPipe", named_pipe_for("cube.dat"), {"cube.dat: cannot open: a named pipe, not a regular file"},
     posix_pipes},
    {"CubeDatDevice", link("cube.dat", "/dev/null"), {"cube.dat: cannot open: a character device, not a regular file"},
     posix_links},

    {"FrameMissing", [](const harness::scene_dir& d) { d.remove("textures/frame.bmp"); },
     {"textures/frame.bmp\": no such file"}},
    {"CubiePictureMissing", [](const harness::scene_dir& d) { d.remove("textures/wtbk4.bmp"); },
     {"textures/wtbk4.bmp\": no such file"}},
    {"TexturesFolderMissing", [](const harness::scene_dir& d) { fs::remove_all(d.path() / "textures"); },
     {"textures/frame.bmp\": its folder \"", "textures\" is missing"}},
    {"FrameTruncated", picture_bytes("textures/frame.bmp", [](std::string& b) { b.resize(b.size() / 2); }),
     {"frame.bmp\": truncated (the pixels need"}},
    {"CubiePictureTruncatedInItsHeader", picture_bytes("textures/wtbk2.bmp", [](std::string& b) { b.resize(30); }),
     {"wtbk2.bmp\": truncated BMP header"}},
    {"FrameEmpty", [](const harness::scene_dir& d) { d.write("textures/frame.bmp", ""); }, {"frame.bmp\": is empty"}},
    {"FrameHeaderCorrupt", picture_bytes("textures/frame.bmp", [](std::string& b) { put_u32(b, 14, 7); }),
     {"frame.bmp\": corrupt BMP header (header size 7)"}},
    {"CubiePictureDepthCorrupt",
     picture_bytes("textures/wtbk1.bmp", [](std::string& b) { b.at(28) = 13; }),
     {"wtbk1.bmp\": corrupt BMP header (13 bits a pixel)"}},
    {"FrameIsAPng",
     [](const harness::scene_dir& d) { d.write("textures/frame.bmp", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
     {"frame.bmp\": not a BMP picture (no \"BM\" signature)"}},
    {"CubiePictureCompressedAsJpeg", picture_bytes("textures/wtbk0.bmp", [](std::string& b) { put_u32(b, 30, 4); }),
     {"wtbk0.bmp\": corrupt BMP header (compression 4)"}},
    {"FrameEnormousWidth", picture_bytes("textures/frame.bmp", [](std::string& b) { put_u32(b, 18, 100000); }),
     {"frame.bmp\": corrupt BMP header (size 100000x768, more than 16384 pixels a side)"}},
    {"FrameEnormousButAllowedSides",
     picture_bytes("textures/frame.bmp",
                   [](std::string& b) {
                       put_u32(b, 18, 16384);
                       put_u32(b, 22, 16384);
                   }),
     {"frame.bmp\": truncated (the pixels need"}},
    // 13312x16264 in 136 bytes of run-length data.
    {"FrameRunLengthEnormous",
     [](const harness::scene_dir& d) {
         std::ifstream in(fs::path(ZARVO_SOURCE_DIR) / "fuzz/regressions/picture/rle8-enormous-size-out-of-memory.bmp",
                          std::ios::binary);
         d.write("textures/frame.bmp", std::string(std::istreambuf_iterator<char>(in), {}));
     },
     {"frame.bmp\": corrupt BMP header (size 13312x16264, more than 18 bytes of run-length data can hold)"}},
    {"FrameFolder", folder_for("textures/frame.bmp"), {"frame.bmp\": is a folder, not a picture"}},
    {"FrameUnreadable", link("textures/frame.bmp", "/proc/self/mem"),
     {"frame.bmp\": cannot be read: Input/output error"}, posix_proc},
    {"FrameHeldByAnotherProgram", [](const harness::scene_dir&) {},
     {"frame.bmp\": cannot be opened: Permission denied"}, windows_holds, "textures/frame.bmp"},
    {"FrameNamedPipe", named_pipe_for("textures/frame.bmp"),
     {"frame.bmp\": cannot be opened: a named pipe, not a regular file"}, posix_pipes},
    {"CubiePictureNamedPipe", named_pipe_for("textures/wtbk3.bmp"),
     {"wtbk3.bmp\": cannot be opened: a named pipe, not a regular file"}, posix_pipes},
    {"FrameDevice", link("textures/frame.bmp", "/dev/zero"),
     {"frame.bmp\": cannot be opened: a character device, not a regular file"}, posix_links},
    {"FrameLinkLoop", link("textures/frame.bmp", "frame.bmp"),
     {"frame.bmp\": cannot be opened: Too many levels of symbolic links"}, posix_links},
};

class BadInput : public ::testing::TestWithParam<bad_input> {};

TEST_P(BadInput, EndsTheGameWithOneLineNamingTheCauseAndAFailingStatus) {
    const bad_input& c = GetParam();
    if (c.system && c.system->on != test_support::this_system()) GTEST_SKIP() << c.system->why_not_elsewhere;
    harness::scene_dir data(ZARVO_DATA_DIR);
    c.arrange(data);
    std::unique_ptr<test_support::exclusive_hold> hold;
    if (c.held) {
        std::string why_not;
        hold = test_support::hold_exclusively(data.path() / c.held, why_not);
        ASSERT_TRUE(hold) << why_not;
    }
    harness::headless_game game(data.path());

    const int status = game.run();

    EXPECT_NE(status, 0);
    EXPECT_EQ(game.frames(), 0);
    const std::string& err = game.error_output();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("zarvo: cannot start: ", 0), 0u) << err;
    for (std::string s : c.says) {
        std::replace(s.begin(), s.end(), '/', static_cast<char>(fs::path::preferred_separator));  // the system's own paths
        EXPECT_NE(err.find(s), std::string::npos) << "\"" << s << "\" in " << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A cube.dat far larger than its values (64 GiB on Linux, sparse, so it
// costs the disk nothing; 1 GiB on Windows, test_support::huge_file_size).
// Only the blocks the 3,888 values need are read.
class HugeCubeDat : public ::testing::Test {
protected:
    static constexpr uint64_t reading_allowance = uint64_t{64} << 20;  // the pictures and some blocks

    harness::scene_dir data{ZARVO_DATA_DIR};

    void grow_cube_dat() const { fs::resize_file(data.path() / "cube.dat", test_support::huge_file_size()); }

    // Bytes this process has read through the system so far; 0 where the
    // system does not count them.
    static uint64_t bytes_read_so_far() { return test_support::bytes_read_so_far().value_or(0); }

    // That the game read something, but under the allowance; where the
    // system does not count reads, the test (its other checks done) is
    // skipped with that reason.
    static void expect_read_only_the_start(uint64_t before) {
        if (!test_support::bytes_read_so_far())
            GTEST_SKIP() << "this system does not count the bytes a process reads (Wine's I/O counters stay at "
                            "zero): the game's result was checked, not how much it read";
        const uint64_t read = bytes_read_so_far() - before;
        EXPECT_GT(read, 0u) << "the reading was not counted";
        EXPECT_LT(read, reading_allowance);
    }
};

TEST_F(HugeCubeDat, ValidValuesThenAnythingPlaysAndReadsOnlyTheStart) {
    grow_cube_dat();  // the values, then zero bytes to the huge size
    harness::headless_game game(data.path());
    const uint64_t before = bytes_read_so_far();

    EXPECT_EQ(game.run_frames(2), 0) << game.error_output();

    EXPECT_EQ(game.frames(), 2);
    EXPECT_EQ(game.error_output(), "");
    expect_read_only_the_start(before);
}

TEST_F(HugeCubeDat, OneEndlessValueFailsAfterReadingOnlyTheStart) {
    data.write("cube.dat", "");
    grow_cube_dat();  // zero bytes to the huge size, all one value
    harness::headless_game game(data.path());
    const uint64_t before = bytes_read_so_far();

    EXPECT_NE(game.run(), 0);

    EXPECT_NE(game.error_output().find("field x: \"????????????????????????...\" is not a number (longer than 1024"),
              std::string::npos)
        << game.error_output();
    expect_read_only_the_start(before);
}

}  // namespace
