#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/program_folder.hpp"

namespace platform {
namespace {

// A name as /proc/self/maps writes it, which writes a line break in a name
// as \012.
std::string unescaped(const std::string& name) {
    std::string plain;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (name.compare(at, 4, "\\012") == 0) {
            plain += '\n';
            at += 3;
        } else {
            plain += name[at];
        }
    }
    return plain;
}

// The target of a link, whatever its length; empty when it cannot be read.
std::string link_target(const std::string& link) {
    for (std::size_t room = 4096; room <= (std::size_t{1} << 20); room *= 4) {
        std::string target(room, '\0');
        const ssize_t n = readlink(link.c_str(), target.data(), target.size());
        if (n < 0) return "";
        if (static_cast<std::size_t>(n) < room) return target.substr(0, static_cast<std::size_t>(n));
    }
    return "";
}

// The file mapped where the running program's headers lie (links
// resolved), or empty. /proc/self/map_files names it exactly, whatever its
// name holds; where that cannot be read, /proc/self/maps names it, a line
// break written as \012, and a name that does not give the mapped file
// (a folder really named with \012 in it) is not taken.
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
        if (address < from || address >= to) continue;
        if (const std::string exact = link_target("/proc/self/map_files/" + range); !exact.empty()) return exact;
        for (const std::string& name : {unescaped(path), path}) {
            struct stat status{};
            if (stat(name.c_str(), &status) == 0 && std::to_string(status.st_ino) == inode) return name;
        }
        return {};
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
