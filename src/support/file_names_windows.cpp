#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/file_names.hpp"

namespace support {

// Windows takes a narrow name in the local code page: the name goes as
// UTF-16 instead. A name under the game's folder is a file or a folder:
// Windows' pipes and devices have names of their own (\\.\pipe\...).
std::FILE* open_to_read(const std::string& text, open_refusal& refused) {
    std::FILE* file = _wfopen(path_of(text).c_str(), L"rb");
    if (!file) refused = {errno, std::strerror(errno)};
    return file;
}

}  // namespace support
