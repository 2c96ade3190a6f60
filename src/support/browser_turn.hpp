// The browser's turn: in the web build the game runs on the page's one
// thread, and ASYNCIFY lets it hand the browser control and carry on where
// it was. Each frame does so at its present, until the browser's next
// animation frame (the page shows the frame, and draws no more frames than
// the screen shows);
// a loop that pumps the game's events without presenting (the loading of
// the cube's geometry, the help box) does so once a frame's time has gone
// by without one, so that the page keeps drawing and taking input. Only
// the web build has these (browser_turn_web.cpp).
#pragma once

namespace support {

// Hands the browser its turn until its next animation frame.
void wait_for_next_frame();

// The browser has just had its turn.
void browser_turn_taken();

// Gives the browser its turn when it has had none for a frame's time.
void give_browser_turn_when_due();

// Counts a frame the page has shown (window.zarvoPage.frames).
void note_frame_shown();

}  // namespace support
