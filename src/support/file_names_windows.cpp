#include <stdio.h>

#include <cstdio>
#include <string>

#include "support/file_names.hpp"

namespace support {

// Windows takes a narrow name in the local code page: the name goes as
// UTF-16 instead.
std::FILE* open_to_read(const std::string& text) { return _wfopen(path_of(text).c_str(), L"rb"); }

}  // namespace support
