// The page around the game: it loads the data package and the game, shows
// the game's boxes as its own modal dialog, and says when the game has
// ended. window.zarvoPage tells the game's state to whoever looks at the
// page (the browser tests read it):
//   state      "loading", "running" once the game's main runs, "ended"
//   exitStatus the game's exit status once it has ended
//   frames     the frames the game has presented
//   boxes      every box shown so far, {title, text}
// The query ?data=NAME loads the data package NAME.data (through its
// loader NAME.data.js, beside the page) instead of zarvo.data; NAME is
// letters, digits, '_' and '-', 64 at most, and with any other the page
// loads nothing and says so.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const intro = document.getElementById("intro");
  const loading = document.getElementById("loading");
  const box = document.getElementById("box");
  const ended = document.getElementById("ended");

  const page = {
    state: "loading",
    exitStatus: null,
    frames: 0,
    boxes: [],
    // Shows a box of the game's and answers a promise kept when the player
    // closes it (OK, Return or Esc). The game awaits it.
    showBox(title, text) {
      page.boxes.push({ title, text });
      document.getElementById("box-title").textContent = title;
      document.getElementById("box-text").textContent = text;
      return new Promise((resolve) => {
        box.addEventListener("close", () => resolve(), { once: true });
        box.showModal();
        document.getElementById("box-ok").focus();
      });
    },
  };
  window.zarvoPage = page;

  // Keys pressed in a box are the box's: they close it, and never reach the
  // game behind it.
  box.addEventListener("keydown", (e) => {
    if (e.key === "Enter") {
      e.preventDefault();
      box.close();
    }
    e.stopPropagation();
  });
  box.addEventListener("keyup", (e) => e.stopPropagation());
  box.addEventListener("keypress", (e) => e.stopPropagation());

  // The right button turns the cube: no context menu over the game (nor
  // the long press's menu on a touch screen).
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // The game's canvas has CSS size x devicePixelRatio pixels, taken again
  // at every resize of the page (SDL's high-DPI window). The ratio also
  // changes without a resize (the page zoomed, or dragged to a screen of
  // another density, where the window keeps its size in CSS pixels): that
  // change is told to the game as a resize. The query is kept, so that its
  // listener lasts.
  let ratioQuery = null;
  (function followRatio() {
    ratioQuery = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    ratioQuery.addEventListener("change", () => {
      window.dispatchEvent(new Event("resize"));
      followRatio();
    }, { once: true });
  })();

  // On a touch screen the lines on how to play say the fingers' controls
  // too, and only those where there is no mouse.
  const touch = navigator.maxTouchPoints > 0 || "ontouchstart" in window;
  const mouse = !touch || window.matchMedia("(any-pointer: fine)").matches;
  document.documentElement.classList.toggle("touch", touch);
  document.documentElement.classList.toggle("touch-only", touch && !mouse);

  function end(status, why) {
    if (page.state === "ended") return;
    page.state = "ended";
    page.exitStatus = status;
    document.getElementById("ended-text").textContent =
      status === 0 ? "The game has ended." : "The game has ended" + (why ? ": " + why : " (status " + status + ").");
    intro.hidden = true;
    // The line on how to play goes with the offer to play again.
    ended.insertBefore(document.getElementById("how-to-play"), document.getElementById("again"));
    ended.hidden = false;
    document.getElementById("again").focus();
  }
  document.getElementById("again").addEventListener("click", () => location.reload());

  // The game reads no error back from WebGL each frame: the browser tells
  // the page when it has taken the context back (a reset of the graphics,
  // a page long in the background), and that ends the game. The game
  // waits for ever at its next frame (support/browser_turn_web.cpp).
  canvas.addEventListener("webglcontextlost", () =>
    end(1, "the browser took back the picture's WebGL 2 context (its graphics were reset)"));

  window.Module = {
    canvas,
    noInitialRun: false,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => {
      if (text) loading.textContent = text;
    },
    preRun: [],
    onRuntimeInitialized() {
      // main() runs right after this.
      page.state = "running";
      intro.hidden = true;
    },
    onExit(status) {
      end(status);
    },
    onAbort(what) {
      end(1, "it stopped on an error (" + what + ")");
    },
  };

  const dataName = new URLSearchParams(location.search).get("data") ?? "zarvo";
  function load(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error("cannot load " + src));
      document.body.appendChild(script);
    });
  }
  (/^[A-Za-z0-9_-]{1,64}$/.test(dataName)
    ? load(dataName + ".data.js")
    : Promise.reject(new Error("no data package is named " + JSON.stringify(dataName.slice(0, 80)))))
    .then(() => load("zarvo.js"))
    .catch((error) => {
      loading.textContent = error.message;
      end(1, error.message);
    });
})();
