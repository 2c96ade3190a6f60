// The failure box's sentence for each kind of bad input (docs/bad-input.md):
// the file it names and whether it is missing or damaged, with what brings
// it back; the display's want of OpenGL 3.3 and the driver's update.
#include "shell/failure_words.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the translation of a technical set-up failure into the sentence a player reads. Each row
// of a table gives one raw cause, which goes through failure_in_players_words, and lists fragments
// the answer must hold and fragments it must not. The rows run from the cube data file through the
// pictures to the making of the device. Matching by fragments leaves the rest of the wording free
// to change.
TEST(failure_words, each_bad_input_gets_a_sentence_naming_what_is_wrong_and_what_to_do) {
    struct words_case {
        const char* cause;  // as initialize's setup_failure has it
        std::vector<const char*> says;
        std::vector<const char*> not_says;
    };
    // Several rows differ in one detail that must change the answer. Two begin with "cannot open",
    // yet "No such file or directory" gives "is missing" and "Too many levels of symbolic links"
    // gives "cannot be read". Two pictures share D3DERR_NOTFOUND, so the code alone cannot decide
    // between missing and unreadable.
    const std::vector<words_case> cases{
        {"/d/cube.dat: cannot open: No such file or directory", {"cube.dat", "is missing", "Reinstalling"}, {"damaged"}},
        {"/d/cube.dat: ends after 0 of the 3888 values, before record 1 (cubie 0, vertex 0), field x",
         {"cube.dat", "is damaged", "Reinstalling"}, {"missing"}},
        {"/d/cube.dat: line 41, record 11 (cubie 0, vertex 10), field x: \"1.2.3\" is not a number",
         {"cube.dat", "damaged"}, {"missing", "picture"}},
        {"/d/cube.dat: cannot read: Is a directory", {"cube.dat", "cannot be read", "Reinstalling"}, {"missing"}},
        {"/d/cube.dat: cannot open: Too many levels of symbolic links", {"cube.dat", "cannot be read"}, {"missing"}},
        {"picture \"/d/textures/frame.bmp\": no such file (D3DERR_NOTFOUND)",
         {"picture frame.bmp", "is missing", "Reinstalling"}, {"cube.dat", "damaged"}},
        {"picture \"/d/textures/wtbk3.bmp\": is a folder, not a picture (D3DERR_NOTFOUND)",
         {"picture wtbk3.bmp", "cannot be read", "Reinstalling"}, {"missing"}},
        {"picture \"/d/cube.dat/wtbk2.bmp\": truncated BMP header (D3DXERR_INVALIDDATA)",
         {"picture wtbk2.bmp", "damaged"}, {"cube.dat", "missing"}},
        {"picture \"C:\\Games\\Zarvo\\textures\\frame.bmp\": is empty (D3DXERR_INVALIDDATA)",
         {"picture frame.bmp", "damaged"}, {"Games"}},
        {"making the 1024x768 full-screen 16-bit device failed: CreateDevice: no OpenGL 3.3 core context: Could not "
         "create GL context: GLXBadFBConfig (D3DERR_NOTAVAILABLE)",
         {"no OpenGL 3.3", "graphics driver"}, {"Reinstalling", "16-bit", "D3DERR"}},
        {"making the 1024x768 full-screen 16-bit device failed: CreateDevice: cannot make the context current "
         "(D3DERR_NOTAVAILABLE)",
         {"graphics could not be set up", "graphics driver"}, {"OpenGL 3.3", "Reinstalling"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        const std::string words = Zarvo::failure_in_players_words(c.cause);
        // rfind with position 0 can match at the very start alone, so this tests the opening words
        // and not their mere presence.
        EXPECT_EQ(words.rfind("Zarvo cannot start. ", 0), 0u) << words;
        for (const char* part : c.says) EXPECT_NE(words.find(part), std::string::npos) << part << " in " << words;
        for (const char* part : c.not_says) EXPECT_EQ(words.find(part), std::string::npos) << part << " in " << words;
    }
}

}  // namespace
