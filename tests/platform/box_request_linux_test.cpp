// The box as the game hands it to the Linux box program: what is written
// is what is read back, and bytes that are no request are refused; the
// program's input has a limit, and its reply reaches the game without
// waiting and standard error as printable text.
#include "platform/sdl/box_request.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/system.hpp"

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

// An endless input (zarvo-box < /dev/zero) is read one byte past the limit
// and no further; an input at the limit is taken whole.
TEST(box_request, the_input_is_read_no_further_than_its_limit) {
    const int zeros = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zeros, 0);
    EXPECT_FALSE(platform::sdl::read_to_end(zeros, platform::sdl::longest_request));
    close(zeros);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string bytes(1000, 'x');
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    EXPECT_EQ(platform::sdl::read_to_end(ends[0], 1000), bytes);
    close(ends[0]);
}

// The box program itself, given an endless input: it refuses it at once
// and says so, instead of filling its memory until it is killed.
TEST(box_request, the_box_program_refuses_an_endless_input) {
    const auto started = std::chrono::steady_clock::now();
    const test_support::program_run run =
        test_support::run_program("sh", {"-c", "exec \"$0\" </dev/zero", ZARVO_DATA_DIR "/zarvo-box"}, {}, {}, 20);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("was given more than 65536 bytes"), std::string::npos) << run.output;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// What the reply pipe holds is taken without waiting for its end, which a
// process holding the pipe's other end may never bring; only up to the
// limit is kept.
TEST(box_request, the_reply_is_taken_as_it_is_without_waiting_for_its_end) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    const std::string first = "cannot show ";
    ASSERT_EQ(write(ends[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    std::string reply;
    platform::sdl::take_what_is_there(ends[0], reply, 16);
    EXPECT_EQ(reply, first);
    platform::sdl::take_what_is_there(ends[0], reply, 16);  // nothing more there: no wait
    EXPECT_EQ(reply, first);
    const std::string more = "the box, for the display is gone";
    ASSERT_EQ(write(ends[1], more.data(), more.size()), static_cast<ssize_t>(more.size()));
    platform::sdl::take_what_is_there(ends[0], reply, 16);
    EXPECT_EQ(reply, "cannot show the ");
    close(ends[0]);
    close(ends[1]);
}

TEST(box_request, standard_error_gets_the_reply_as_printable_text) {
    EXPECT_EQ(platform::sdl::printable("No fonts (x11)"), "No fonts (x11)");
    EXPECT_EQ(platform::sdl::printable("red \x1b[31mtext\x1b]0;title\x07\r\nnext\x7f"),
              "red ?[31mtext?]0;title???next?");
    EXPECT_EQ(platform::sdl::printable("Z\xC3\xA4rvo \xC2\x9B" "2J"), "Z??rvo ??2J");
}

}  // namespace
