// The box's text broken into lines that fit: measured here at 10 pixels a
// character (a UTF-8 character counts once), lines of at most 100 pixels,
// ten characters.
#include "platform/wrap_lines.hpp"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

int ten_a_character(std::string_view s) {
    int characters = 0;
    for (const char c : s) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 10 * characters;
}

TEST(wrap_lines, breaks_between_words_then_at_separators_then_between_characters) {
    struct wrap_case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<wrap_case> cases{
        {"a line that fits stays, spaces and all", "Hit  Esc  ", {"Hit  Esc  "}},
        {"exactly ten characters fit", "abcdefghij", {"abcdefghij"}},
        {"an empty text is one empty line", "", {""}},
        {"between words, the space at the break dropped", "one two three four", {"one two", "three four"}},
        {"a run of spaces at a break is dropped, inside a line kept", "ab  cd    efghij k",
         {"ab  cd", "efghij k"}},
        {"CR LF lines are wrapped each, empty ones kept", "one two three\r\n\r\nfour",
         {"one two", "three", "", "four"}},
        {"a long path breaks after its last separator that fits", "at /usr/lib/games/zarvo/cube.dat:",
         {"at", "/usr/lib/", "games/", "zarvo/", "cube.dat:"}},
        {"Windows separators count too", "C:\\Games\\Zarvo\\x", {"C:\\Games\\", "Zarvo\\x"}},
        {"a word with no separator breaks between characters", "abcdefghijklmnopqrstuvwxy",
         {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"a separator too far in does not help", "abcdefghijkl/m", {"abcdefghij", "kl/m"}},
        {"never inside a UTF-8 character", "\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6"
                                             "\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xC3\xA9",
         {"\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6"
          "\xE2\x80\xA6\xE2\x80\xA6",
          "\xC3\xA9"}},
        {"the rest of a broken word starts the next line", "abcdefghijklm no", {"abcdefghij", "klm no"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::wrap_lines(c.text, 100, ten_a_character), c.lines);
    }
}

TEST(wrap_lines, a_line_narrower_than_one_character_still_takes_one) {
    // No width fits anything: each line takes one character, so the text
    // is never lost and the breaking ends.
    EXPECT_EQ(platform::wrap_lines("ab c", 5, ten_a_character), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(wrap_lines, no_line_is_wider_than_asked_for_any_width) {
    // A cause as long as the game's longest, at every width from two
    // characters up: every line fits, and the words come back in order.
    const std::string text =
        "zarvo: cannot start: picture \"/home/a-player/a-long-folder-name/games/zarvo/textures/wtbk3.bmp\": "
        "truncated (the pixels need 2359350 bytes, the file has 5000) (D3DXERR_INVALIDDATA)";
    for (int max = 20; max <= 300; max += 10) {
        SCOPED_TRACE(max);
        std::string joined;
        for (const std::string& line : platform::wrap_lines(text, max, ten_a_character)) {
            EXPECT_LE(ten_a_character(line), max) << line;
            joined += line;
        }
        std::string without_spaces;
        for (const char c : text) if (c != ' ') without_spaces += c;
        std::string joined_without;
        for (const char c : joined) if (c != ' ') joined_without += c;
        EXPECT_EQ(joined_without, without_spaces);
    }
}

}  // namespace
