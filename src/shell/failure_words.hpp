// What the failure box tells a player when the game cannot start: what is
// wrong and what to do, in the player's words, then the line standard
// error got, for a bug report.
#pragma once

#include <string>

#include "support/error.hpp"

namespace Zarvo {

// The player's sentence for a set-up failure of the kind given (initialize's
// setup_failure_kind): the file that is missing or damaged (a picture with
// the folder it belongs in) or the folder of pictures that is missing, and
// how to get it back; or that this computer cannot draw the game and what
// may help.
std::string failure_in_players_words(const support::failure& what);

// The failure box's text: the player's sentence, an empty line, then
// `line` (what standard error got) under a heading for a bug report. Lines
// separated by CR LF.
std::string failure_box_text(const support::failure& what, const std::string& line);

}  // namespace Zarvo
