#include <system_error>

#include "platform/program_folder.hpp"

namespace platform {

// Linux names the program's file through /proc, links resolved.
std::filesystem::path program_folder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace platform
