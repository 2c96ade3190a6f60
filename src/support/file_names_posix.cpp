#include <cstdio>
#include <string>

#include "support/file_names.hpp"

namespace support {

// The system takes the name's bytes as they are.
std::FILE* open_to_read(const std::string& text) { return std::fopen(text.c_str(), "rb"); }

}  // namespace support
