// File names as the game's text holds them: UTF-8 on every system, so that
// a folder named in any language is opened, shown in a box and printed as
// it is (a narrow path on Windows would be the local code page instead).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace support {

std::string path_text(const std::filesystem::path& path);
std::filesystem::path path_of(const std::string& text);

// std::fopen(text, "rb") with the name taken as UTF-8; errno says why not.
std::FILE* open_to_read(const std::string& text);

}  // namespace support
