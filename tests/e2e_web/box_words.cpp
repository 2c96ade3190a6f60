// The game's own words for its boxes, for the browser tests to hold the
// page's dialogs to: built with the web build's game and run by node.
//
//   box_words help               the help box
//   box_words fails KIND FILE LINE   the failure box for a set-up that
//                                    failed with a failure of KIND
//                                    (missing-file, damaged-file,
//                                    no-device, other) about FILE, and
//                                    printed LINE
//
// Prints the box's caption on the first line, then its text as the game
// holds it (lines joined by CR LF). Answers 0, or 2 on bad arguments.
#include <iostream>
#include <string>
#include <vector>

#include "shell/failure_words.hpp"
#include "shell/zarvo.hpp"
#include "support/error.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string text;
    if (args.size() == 1 && args[0] == "help") {
        text = Zarvo::help_text;
    } else if (support::failure what; args.size() == 4 && args[0] == "fails" &&
                                      support::failure_kind_named(args[1], what.kind)) {
        what.file = args[2];
        text = Zarvo::failure_box_text(what, args[3]);
    } else {
        std::cerr << "usage: box_words help | box_words fails KIND FILE LINE" << std::endl;
        return 2;
    }
    std::cout << Zarvo::help_title << "\n" << text << std::flush;
    return 0;
}
