// Shared pieces of the whole-game tests: the generated data, and slicing
// the device's call log.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "d3d/d3dx8_math.hpp"
#include "d3d/headless/headless_device.hpp"
#include "graphics/number_reader.hpp"
#include "harness/headless_game.hpp"

namespace session {

using hw = platform::headless_windowing;

inline const char* generated_data() { return ZARVO_DATA_DIR; }

inline bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The entries from the first one starting with `from` up to and including
// the first one after it starting with `to`.
inline std::vector<std::string> slice(const std::vector<std::string>& log, std::string_view from,
                                      std::string_view to, std::size_t skip = 0) {
    auto begin = log.begin();
    for (;;) {
        begin = std::find_if(begin, log.end(), [&](const std::string& e) { return starts_with(e, from); });
        if (begin == log.end() || skip == 0) break;
        --skip;
        ++begin;
    }
    if (begin == log.end()) return {};
    auto end = std::find_if(begin + 1, log.end(), [&](const std::string& e) { return starts_with(e, to); });
    if (end != log.end()) ++end;
    return {begin, end};
}

inline std::size_t index_of(const std::vector<std::string>& log, std::string_view entry) {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

// The values of a cube file's text, in order, and a text of values again.
inline std::vector<std::string> values_of(const std::string& text) {
    std::vector<std::string> values;
    geometry_data::number_reader reader(text);
    geometry_data::number_reader::token t{};
    while (reader.next(t)) values.emplace_back(t.text);
    return values;
}

inline std::string joined(const std::vector<std::string>& values, const char* separator) {
    std::string text;
    for (const auto& v : values) text += v + separator;
    return text;
}

inline std::string matrix(const d3d::D3DMATRIX& m) { return d3d::headless::recorder::format_matrix(m); }

}  // namespace session
