#include "platform/wrap_lines.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windowing.hpp"

namespace platform {
namespace {

// Where the UTF-8 character after byte `at` starts.
std::size_t next_character(std::string_view s, std::size_t at) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// How many bytes of a word too wide for a line go on the line: up to and
// including the last path separator that fits, else as many characters as
// fit, at least one.
std::size_t split_point(std::string_view word, int max_width, const text_width& width) {
    std::size_t fits = 0;
    std::size_t after_separator = 0;
    for (std::size_t end = next_character(word, 0); end <= word.size(); end = next_character(word, end)) {
        if (width(word.substr(0, end)) > max_width) break;
        fits = end;
        const char last = word[end - 1];
        if (last == '/' || last == '\\') after_separator = end;
        if (end == word.size()) break;
    }
    if (after_separator > 0) return after_separator;
    return fits > 0 ? fits : next_character(word, 0);
}

void wrap_one(const std::string& line, int max_width, const text_width& width, std::vector<std::string>& out) {
    if (width(line) <= max_width) {
        out.push_back(line);
        return;
    }
    // Words split at single spaces: a run of spaces leaves empty words,
    // so that joining them again with one space each gives the run back.
    std::vector<std::string_view> words;
    const std::string_view all(line);
    for (std::size_t start = 0;;) {
        const auto space = all.find(' ', start);
        words.push_back(all.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    std::string current;
    bool line_empty = true;  // nothing is on the current line yet
    bool broke = false;      // the current line starts after a break
    for (std::string_view word : words) {
        if (line_empty && broke && word.empty()) continue;  // the spaces at a break
        const std::string joined = line_empty ? std::string(word) : current + ' ' + std::string(word);
        if (width(joined) <= max_width) {
            current = joined;
            line_empty = false;
            continue;
        }
        // The spaces before a break go with it.
        if (!line_empty) out.push_back(current.substr(0, current.find_last_not_of(' ') + 1));
        current.clear();
        line_empty = true;
        broke = true;
        if (word.empty()) continue;
        while (width(word) > max_width) {
            const std::size_t cut = split_point(word, max_width, width);
            out.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        current = std::string(word);
        line_empty = word.empty();
    }
    if (!line_empty) out.push_back(current);
}

}  // namespace

std::vector<std::string> wrap_lines(const std::string& text, int max_width, const text_width& width) {
    std::vector<std::string> out;
    for (const std::string& line : split_crlf(text)) wrap_one(line, max_width, width, out);
    return out;
}

}  // namespace platform
