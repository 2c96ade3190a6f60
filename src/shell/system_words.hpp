// The failure box's sentences that depend on the system the game runs on:
// how a player gets a lost file back, and what to do when the computer has
// no 3D device the game can draw with. One file a system answers.
#pragma once

namespace Zarvo::system_words {

// How a missing or damaged file of the game's comes back ("Reinstalling
// Zarvo brings it back.").
extern const char* const file_back;

// Why the game cannot draw here and what may help, after "Zarvo cannot
// start. ".
extern const char* const no_device;

}  // namespace Zarvo::system_words
