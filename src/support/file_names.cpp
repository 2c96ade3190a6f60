/*
 * Copies bytes between char and char8_t strings, because the u8string forms fix the path's text as
 * UTF-8.
 */
#include "support/file_names.hpp"

namespace support {

std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path path_of(const std::string& text) { return std::filesystem::path(std::u8string(text.begin(), text.end())); }

}  // namespace support
