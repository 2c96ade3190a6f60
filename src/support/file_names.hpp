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

// Why a data file was not opened: the system's error number (0 when the
// file is there but is no file the game can read to its end, such as a
// named pipe or a device) and the words for it.
struct open_refusal {
    int cause = 0;
    std::string why;
};

// The data file at `text` (the name taken as UTF-8) opened for reading in
// binary, or null with `refused` saying why. Only what reads to an end
// without waiting on anyone is opened: a named pipe, a device or a socket
// is refused at once, without waiting for a writer, as is what the system
// will not open. A folder opens where the system lets it (its reads then
// fail).
std::FILE* open_to_read(const std::string& text, open_refusal& refused);

}  // namespace support
