// The failure box's sentence for each kind of failure (docs/bad-input.md):
// the file it names (a picture with the folder it belongs in, as this
// system writes a folder) and whether it is missing, cannot be opened or
// is damaged, or the folder of pictures that is missing, with how it comes
// back; no 3D device and what may help; anything else.
#include "shell/failure_words.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/system.hpp"
#include "shell/system_words.hpp"
#include "support/error.hpp"

namespace {

using support::failure_kind;

TEST(failure_words, each_kind_of_failure_gets_a_sentence_naming_what_is_wrong_and_what_to_do) {
    struct words_case {
        support::failure what;
        std::vector<std::string> says;
        std::vector<std::string> not_says;
    };
    const std::string file_back = Zarvo::system_words::file_back;
    const std::string no_device = Zarvo::system_words::no_device;
    // A folder as the player's system writes one.
    const std::string textures =
        test_support::this_system() == test_support::test_system::windows ? "textures\\" : "textures/";
    const std::vector<words_case> cases{
        {{failure_kind::missing_file, "/d/cube.dat"},
         {"The file cube.dat, which holds the cube's shape, is missing in the game's folder.", file_back},
         {"damaged", "/d/"}},
        {{failure_kind::damaged_file, "/d/cube.dat"}, {"cube.dat", "is damaged or cannot be read", file_back}, {"missing"}},
        {{failure_kind::missing_file, "/d/textures/frame.bmp"},
         {"The picture frame.bmp is missing in the game's " + textures + " folder. " + file_back},
         {"cube.dat", "damaged", "/d/"}},
        {{failure_kind::damaged_file, "C:\\Games\\Zarvo\\textures\\wtbk3.bmp"},
         {"The picture wtbk3.bmp is damaged or cannot be read in the game's " + textures + " folder. " + file_back},
         {"missing", "Games"}},
        // A picture named without a folder is in the game's folder itself.
        {{failure_kind::missing_file, "frame.bmp"}, {"The picture frame.bmp is missing in the game's folder. "}, {"textures"}},
        // There, but refused by the system: not called missing nor damaged.
        {{failure_kind::unopenable_file, "/d/textures/frame.bmp"},
         {"The picture frame.bmp cannot be opened in the game's " + textures + " folder. The line below says why. " +
          file_back},
         {"missing", "damaged"}},
        {{failure_kind::unopenable_file, "/d/cube.dat"}, {"cube's shape, cannot be opened in the game's folder."},
         {"missing", "damaged"}},
        // A picture under a folder named like the cube's file is still a picture.
        {{failure_kind::damaged_file, "/d/cube.dat/wtbk2.bmp"}, {"The picture wtbk2.bmp"}, {"cube's shape"}},
        // A whole folder gone is named as the folder, not as a file in it.
        {{failure_kind::missing_folder, "/d/textures"},
         {"The folder " + textures + ", which holds the game's pictures, is missing in the game's folder. " + file_back},
         {"picture ", "/d/", "damaged", ".bmp"}},
        {{failure_kind::missing_folder, "C:\\Games\\Zarvo\\textures"}, {"The folder " + textures + ", which"}, {"Games"}},
        {{failure_kind::no_device, ""}, {no_device}, {file_back, "could not be set up"}},
        {{failure_kind::other, "/d/cube.dat"}, {"graphics could not be set up", "graphics driver"}, {"cube.dat", file_back}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what.file + " as " + support::failure_kind_name(c.what.kind));
        const std::string words = Zarvo::failure_in_players_words(c.what);
        EXPECT_EQ(words.rfind("Zarvo cannot start. ", 0), 0u) << words;
        for (const auto& part : c.says) EXPECT_NE(words.find(part), std::string::npos) << part << " in " << words;
        for (const auto& part : c.not_says) EXPECT_EQ(words.find(part), std::string::npos) << part << " in " << words;
    }
}

TEST(failure_words, the_box_gives_the_sentence_then_the_line_for_a_bug_report) {
    const support::failure what{failure_kind::missing_file, "/d/textures/frame.bmp"};
    const std::string line = "zarvo: cannot start: picture \"/d/textures/frame.bmp\": no such file (D3DERR_NOTFOUND)";
    EXPECT_EQ(Zarvo::failure_box_text(what, line),
              Zarvo::failure_in_players_words(what) + "\r\n\r\nFor a bug report:\r\n" + line);
}

}  // namespace
