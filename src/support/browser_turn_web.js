// The browser's turn until it next paints, for support/browser_turn_web.cpp
// (linked with --js-library, and one of ASYNCIFY's imports: cmake/web.cmake).
// The frame just drawn is shown and the next one is drawn in the animation
// frame's callback, once per refresh of the screen. A hidden page has no
// animation frames, and the game waits here until it is shown again;
// outside a page (node) the runtime's own timer stands in. Once the page
// has ended the game (a lost WebGL context), it waits for ever: nothing is
// shown any more. The runtime's Browser resumes the game as it resumes it
// from any of its callbacks, so that the program's end is heard.
mergeInto(LibraryManager.library, {
  zarvo_await_animation_frame__deps: ['$Browser'],
  zarvo_await_animation_frame: function() {
    Asyncify.handleSleep(function(wakeUp) {
      Browser.safeRequestAnimationFrame(function() {
        var page = typeof window !== 'undefined' ? window.zarvoPage : undefined;
        if (!(page && page.state === 'ended')) wakeUp();
      });
    });
  },
});
