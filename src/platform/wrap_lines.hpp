// Breaking a box's text into lines that fit its width: the message boxes
// draw each line as it is given, as wide as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How wide a piece of text is drawn, in pixels.
using text_width = std::function<int(std::string_view)>;

// Breaks each of the text's CR LF separated lines into lines no wider than
// max_width as `width` measures them. A line that fits stays as it is;
// one that does not is broken between words, the spaces at the break
// dropped. A word wider than a line of its own (a long path) is broken
// after the last path separator ('/' or '\') that leaves a part that fits,
// else after the last character that fits; a line never breaks inside a
// UTF-8 character and always takes at least one. Empty lines stay.
std::vector<std::string> wrap_lines(const std::string& text, int max_width, const text_width& width);

}  // namespace platform
