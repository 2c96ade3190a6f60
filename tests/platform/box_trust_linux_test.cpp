// Whether the game runs the box program it finds beside it: only one that
// no one but the player or root could have put there or changed.
#include "platform/sdl/box_trust.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::temp_dir;

// A user that is neither root nor whoever runs the tests (the tests give
// files to it only when run as root).
constexpr uid_t someone_else = 65534;

struct trust_case {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& program)> arrange;
    const char* says;  // nullptr: it is run
    bool needs_root = false;
};

const trust_case cases[] = {
    {"the player's, closed to others", [](const fs::path&, const fs::path&) {}, nullptr},
    {"writable by anyone", [](const fs::path&, const fs::path& p) { chmod(p.c_str(), 0777); },
     "is not run: it can be written by anyone (mode 0777)"},
    {"in a folder anyone can write to", [](const fs::path& f, const fs::path&) { chmod(f.c_str(), 01777); },
     "is not run: its folder "},
    {"writable by a group not the player's", [](const fs::path&, const fs::path& p) {
         chmod(p.c_str(), 0775);
         if (chown(p.c_str(), static_cast<uid_t>(-1), 4242) != 0) GTEST_SKIP() << "no group to give the file to";
     },
     "can be written by group 4242 (mode 0775)", true},
    {"another user's", [](const fs::path&, const fs::path& p) { ASSERT_EQ(chown(p.c_str(), someone_else, 0), 0); },
     "is not run: it belongs to user 65534, neither the player nor root", true},
    {"in another user's folder", [](const fs::path& f, const fs::path&) { ASSERT_EQ(chown(f.c_str(), someone_else, 0), 0); },
     "belongs to user 65534", true},
    {"a link into a folder anyone can write to",
     [](const fs::path& f, const fs::path& p) {
         fs::create_directory(f / "open");
         chmod((f / "open").c_str(), 0777);
         fs::rename(p, f / "open" / "zarvo-box");
         fs::create_symlink(f / "open" / "zarvo-box", p);
     },
     "/open can be written by anyone"},
    {"missing", [](const fs::path&, const fs::path& p) { fs::remove(p); }, "zarvo-box: No such file or directory"},
    {"a folder", [](const fs::path&, const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
     },
     "is not run: it is not a regular file"},
};

TEST(box_trust, only_a_program_no_one_else_could_have_put_there_is_run) {
    for (const trust_case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && geteuid() != 0) continue;  // only root gives files away
        temp_dir dir;
        const fs::path folder = dir.path() / "game";
        fs::create_directory(folder);
        chmod(folder.c_str(), 0755);
        const fs::path program = folder / "zarvo-box";
        std::ofstream(program) << "#!/bin/sh\n";
        chmod(program.c_str(), 0755);
        c.arrange(folder, program);
        const std::string why = platform::sdl::why_not_run(program);
        if (!c.says) {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }
        chmod(folder.c_str(), 0755);
    }
}

}  // namespace
