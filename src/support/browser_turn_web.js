// The browser's turn until it next paints, for support/browser_turn_web.cpp
// (linked with --js-library, and one of ASYNCIFY's imports: cmake/web.cmake).
// The frame just drawn is shown and the next one is drawn in the animation
// frame's callback, once per refresh of the screen. A hidden page has no
// animation frames, and the game waits here until it is shown again;
// outside a page (node) a timer of a refresh's length stands in. Once the
// page has ended the game (a lost WebGL context), it waits for ever:
// nothing is shown any more. The game is resumed as the runtime resumes it
// from any of its callbacks (callUserCallback), so that the program's end
// is heard, and the runtime is kept alive while it waits. Only what every
// emscripten the build meets has is used (Debian 12's 3.1.6, Debian 13's
// 3.1.69: the runtime's own animation-frame helper moved between them).
mergeInto(LibraryManager.library, {
  zarvo_await_animation_frame__deps: ['$callUserCallback', '$runtimeKeepalivePush', '$runtimeKeepalivePop'],
  zarvo_await_animation_frame: function() {
    Asyncify.handleSleep(function(wakeUp) {
      var nextFrame = typeof requestAnimationFrame == 'function' ? requestAnimationFrame
                                                               : function(f) { setTimeout(f, 1000 / 60); };
      runtimeKeepalivePush();
      nextFrame(function() {
        runtimeKeepalivePop();
        callUserCallback(function() {
          var page = typeof window != 'undefined' ? window.zarvoPage : undefined;
          if (!(page && page.state === 'ended')) wakeUp();
        });
      });
    });
  },
});
