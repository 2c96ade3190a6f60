// The box as the game hands it to the Linux box program: what is written
// is what is read back, and bytes that are no request are refused.
#include "platform/sdl/box_request.hpp"

#include <initializer_list>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

using platform::sdl::box_request;
using platform::sdl::box_request_bytes;
using platform::sdl::read_box_request;

// Each channel of each colour a value of its own, from `first` on.
box_request with_colours(box_request request, Uint8 first) {
    Uint8 channel = first;
    for (SDL_MessageBoxColor& c : request.colours.colors) {
        for (Uint8* value : {&c.r, &c.g, &c.b}) *value = channel++;
    }
    return request;
}

TEST(box_request, what_is_written_is_read_back) {
    for (const box_request& sent : {
             with_colours({"Zarvo", "one line", {}, "x11"}, 0),
             with_colours({"", "first\r\nsecond\r\n\r\nfourth", {}, ""}, 241),
             with_colours({"Zärvo — ünïcode", "Zarvo cannot start. \xE2\x80\x9C\xE2\x80\x9D", {}, "wayland"}, 100),
         }) {
        const std::optional<box_request> read = read_box_request(box_request_bytes(sent));
        ASSERT_TRUE(read) << sent.text;
        EXPECT_EQ(read->title, sent.title);
        EXPECT_EQ(read->text, sent.text);
        EXPECT_EQ(read->driver, sent.driver);
        for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX; ++i) {
            EXPECT_EQ(read->colours.colors[i].r, sent.colours.colors[i].r) << i;
            EXPECT_EQ(read->colours.colors[i].g, sent.colours.colors[i].g) << i;
            EXPECT_EQ(read->colours.colors[i].b, sent.colours.colors[i].b) << i;
        }
    }
}

TEST(box_request, bytes_that_are_no_request_are_refused) {
    const std::string whole = box_request_bytes({"Zarvo", "text", {}, "x11"});
    const std::string fourteen_channels = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
    for (const std::string& bytes : {
             ""s,
             whole.substr(0, whole.size() - 1),                         // the last field unended
             whole + "more\0"s,                                         // a field too many
             "Zarvo\0text\0"s + fourteen_channels + "\0x11\0"s,          // a channel short
             "Zarvo\0text\0"s + "256," + fourteen_channels + "\0x11\0"s,  // a channel out of range
             "Zarvo\0text\0"s + "1;" + fourteen_channels + "\0x11\0"s,    // no comma after a channel
         }) {
        EXPECT_FALSE(read_box_request(bytes)) << bytes.size() << " bytes";
    }
}

}  // namespace
