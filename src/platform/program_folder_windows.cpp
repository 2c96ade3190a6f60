#include <windows.h>

#include <vector>

#include "platform/program_folder.hpp"

namespace platform {

// Windows names the program's module file; a path longer than the buffer is
// asked for again with a larger one.
std::filesystem::path program_folder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

}  // namespace platform
