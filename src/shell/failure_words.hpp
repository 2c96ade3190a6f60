// What the failure box tells a player when the game cannot start: what is
// wrong and what to do, in the player's words, then the line standard
// error got, for a bug report.
#pragma once

#include <string>

namespace Zarvo {

// The player's sentence for a set-up failure's cause (initialize's
// setup_failure): the file that is missing or damaged and that reinstalling
// brings it back, or that the display or its driver cannot draw the game.
std::string failure_in_players_words(const std::string& cause);

// The failure box's text: the player's sentence, an empty line, then
// `line` (what standard error got) under a heading for a bug report. Lines
// separated by CR LF.
std::string failure_box_text(const std::string& cause, const std::string& line);

}  // namespace Zarvo
