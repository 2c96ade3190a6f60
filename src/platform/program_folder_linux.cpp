#include <sys/auxv.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/program_folder.hpp"

namespace platform {
namespace {

// The file mapped where the running program's headers lie, as
// /proc/self/maps names it (links resolved), or empty.
std::filesystem::path file_mapped_at(uintptr_t address) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        const auto dash = range.find('-');
        if (dash == std::string::npos || path.empty() || path.front() != '/') continue;
        const uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16);
        const uintptr_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (address >= from && address < to) return path;
    }
    return {};
}

}  // namespace

// Linux names the program's file through /proc. /proc/self/exe is the file
// the system started, which is the dynamic loader when the program was
// started through it (/lib64/ld-linux-x86-64.so.2 ./zarvo); the file that
// holds the program's own headers is the program either way.
std::filesystem::path program_folder() {
    const std::filesystem::path mapped = file_mapped_at(static_cast<uintptr_t>(getauxval(AT_PHDR)));
    if (!mapped.empty()) return mapped.parent_path();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace platform
