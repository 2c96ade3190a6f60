/*
 * Carries a box request between the game and the box program as four NUL-ended fields in fixed
 * order: title, text, colours, driver. Writer and reader must change together. The rest drains
 * descriptors within a size limit and cleans text for display.
 */
#include "platform/sdl/box_request.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace platform::sdl {

// The colours travel as their 15 channels in decimal, each followed by a
// comma.
std::string box_request_bytes(const box_request& request) {
    std::string channels;
    for (const SDL_MessageBoxColor& c : request.colours.colors) {
        for (const Uint8 channel : {c.r, c.g, c.b}) channels += std::to_string(channel) + ",";
    }
    const std::string& colours = channels;
    std::string bytes;
    for (const std::string* field : {&request.title, &request.text, &colours, &request.driver}) {
        bytes += *field;
        // Written after an empty field too, so an empty driver still counts as the fourth field.
        bytes += '\0';
    }
    return bytes;
}

std::optional<box_request> read_box_request(std::string_view bytes) {
    std::vector<std::string> fields;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\0');
        // Bytes after the last NUL mean a request cut short.
        if (end == std::string_view::npos) return std::nullopt;
        fields.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    if (fields.size() != 4) return std::nullopt;
    box_request request{fields[0], fields[1], {}, fields[3]};
    const char* at = fields[2].c_str();
    for (SDL_MessageBoxColor& c : request.colours.colors) {
        for (Uint8* channel : {&c.r, &c.g, &c.b}) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(at, &end, 10);
            if (end == at || *end != ',' || value > 255) return std::nullopt;
            *channel = static_cast<Uint8>(value);
            at = end + 1;
        }
    }
    // A sixteenth channel or any other trailing text refuses the request.
    if (*at != '\0') return std::nullopt;
    return request;
}

std::optional<std::string> read_to_end(int fd, std::size_t limit) {
    std::string bytes;
    char block[4096];
    for (;;) {
        // Never 0, since the size is at most the limit here; the extra byte tells a full request
        // from one too long.
        const std::size_t room = std::min(sizeof block, limit + 1 - bytes.size());
        const ssize_t n = read(fd, block, room);
        if (n > 0) bytes.append(block, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) return bytes;
        if (bytes.size() > limit) return std::nullopt;
    }
}

void take_what_is_there(int fd, std::string& into, std::size_t limit) {
    char block[4096];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        // With nothing waiting, a non-blocking read fails and ends the loop, as the end of the
        // data does.
        if (n <= 0) return;
        // The inner min keeps the subtraction from wrapping. With limit 1024 and 1000 bytes held,
        // a read of 100 adds 24.
        into.append(block, std::min(static_cast<std::size_t>(n), limit - std::min(limit, into.size())));
    }
}

std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        // Bytes from 0x80 up are caught whether char is signed (below ' ') or unsigned (above
        // '~').
        if (c < ' ' || c > '~') c = '?';
    }
    return shown;
}

}  // namespace platform::sdl
