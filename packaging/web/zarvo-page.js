// The page around the game: it loads the data package and the game,
// checking each file, shows the game's boxes as its own modal dialog, and
// says when the game has ended or could not be loaded. window.zarvoPage tells the game's state to whoever looks at the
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
  const howToPlay = document.getElementById("how-to-play");

  const page = {
    state: "loading",
    exitStatus: null,
    frames: 0,
    boxes: [],
    // Shows a box of the game's and answers a promise kept when the player
    // closes it (OK, Return or Esc). The game awaits it.
    showBox(title, text) {
      page.boxes.push({ title, text });
      // The game's first box is its help: on a touch screen the fingers'
      // controls stand beside its lines (which are the mouse's).
      if (page.boxes.length === 1 && touch) document.getElementById("box-body").append(howToPlay);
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

  // The game's end, or a load that failed (LOADING): the page says so, and
  // offers to play again or to try again.
  function end(status, why, loading = false) {
    if (page.state === "ended") return;
    page.state = "ended";
    page.exitStatus = status;
    document.getElementById("ended-text").textContent =
      loading ? "The game could not be loaded: " + why + "."
      : status === 0 ? "The game has ended." : "The game has ended" + (why ? ": " + why : " (status " + status + ").");
    document.getElementById("again").textContent = loading ? "Try again" : "Play again";
    intro.hidden = true;
    // The line on how to play goes with the offer to play again.
    ended.insertBefore(howToPlay, document.getElementById("again"));
    ended.hidden = false;
    document.getElementById("again").focus();
  }
  // Installed and offline: the service worker keeps the page's files
  // (zarvo-sw.js, made by the build). It is registered once the game has
  // its files, so that its own fetching of them does not slow the first
  // start; a server that is no secure context (not https, not localhost)
  // has none, and the page plays as before.
  function keepFiles() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("zarvo-sw.js").catch((e) => console.warn("no service worker: " + e.message));
  }

  // Playing or trying again reloads the page: a newer build's worker, if
  // one waits, takes over first, so the page comes back as that build.
  document.getElementById("again").addEventListener("click", async () => {
    const waiting = navigator.serviceWorker && (await navigator.serviceWorker.getRegistration())?.waiting;
    if (waiting) {
      const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
      waiting.postMessage("take-over");
      await Promise.race([changed, new Promise((resolve) => setTimeout(resolve, 2000))]);
    }
    location.reload();
  });

  // The game reads no error back from WebGL each frame: the browser tells
  // the page when it has taken the context back (a reset of the graphics,
  // a page long in the background), and that ends the game. The game
  // waits for ever at its next frame (support/browser_turn_web.cpp).
  canvas.addEventListener("webglcontextlost", () =>
    end(1, "the browser took back the picture's WebGL 2 context (its graphics were reset)"));

  // --- Loading -------------------------------------------------------------
  // The page fetches the game's files itself and checks each: one that is
  // missing, that the server will not give, that is cut short or that is
  // not what it should be ends the loading at once, named, with a way to
  // try again; never a page left saying it is loading.
  class LoadFailure extends Error {}
  const megabytes = (n) => (n / 1e6).toFixed(1);

  async function fetchChecked(file) {
    let response;
    try {
      response = await fetch(file);
    } catch {
      throw new LoadFailure(file + " could not be downloaded (no answer from the server)");
    }
    if (!response.ok) {
      throw new LoadFailure(file + " could not be downloaded: the server answered " + response.status +
                            (response.statusText ? " " + response.statusText : ""));
    }
    return response;
  }

  // The data package's bytes, the download's progress on the page.
  async function download(file) {
    const response = await fetchChecked(file);
    const total = Number(response.headers.get("Content-Length")) || 0;
    const reader = response.body.getReader();
    const parts = [];
    let loaded = 0;
    for (;;) {
      let part;
      try {
        part = await reader.read();
      } catch {
        throw new LoadFailure(file + " was cut off while downloading");
      }
      if (part.done) break;
      parts.push(part.value);
      loaded += part.value.length;
      loading.textContent = "Downloading the game's data… " + megabytes(loaded) +
        (loaded <= total ? " of " + megabytes(total) : "") + " MB";
    }
    const bytes = new Uint8Array(loaded);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes.buffer;
  }

  function script(file) {
    return new Promise((resolve, reject) => {
      const element = document.createElement("script");
      element.src = file;
      element.onload = resolve;
      // The server's answer, to say why.
      element.onerror = () => fetchChecked(file).then(
        () => reject(new LoadFailure(file + " could not be loaded")), reject);
      document.body.appendChild(element);
    });
  }

  // A script of the game's that does not run (cut short, not JavaScript).
  let broken = null;
  window.addEventListener("error", (e) => {
    if (page.state !== "loading" || broken || !e.filename) return;
    const file = new URL(e.filename, location.href).pathname.split("/").pop();
    if (/^[A-Za-z0-9_-]+(\.data)?\.js$/.test(file) && file !== "zarvo-page.js") {
      broken = new LoadFailure(file + " is damaged (" + e.message + ")");
      end(1, broken.message, true);
    }
  });

  const failed = (error) => {
    const why = error instanceof LoadFailure ? error.message : String(error);
    loading.textContent = why;
    end(1, why, true);
  };

  const dataName = new URLSearchParams(location.search).get("data") ?? "zarvo";
  const dataFile = dataName + ".data";
  let data = null;

  window.Module = {
    canvas,
    noInitialRun: false,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => {
      if (text) loading.textContent = text;
    },
    preRun: [],
    // The data package's loader takes the bytes the page downloaded, once
    // it has checked their size against its own.
    getPreloadedPackage(name, size) {
      if (name !== dataFile || !data) return null;
      if (data.byteLength !== size) {
        broken = new LoadFailure(dataFile + " is damaged: " + data.byteLength + " bytes, not " + size);
        throw broken;
      }
      const bytes = data;
      data = null;
      return bytes;
    },
    // The game's code, compiled once it has all come: Firefox ESR 140
    // compiling a cut-short module as it streams in neither finishes nor
    // fails, and the page would wait for ever.
    instantiateWasm(imports, receive) {
      (async () => {
        const response = await fetchChecked("zarvo.wasm");
        try {
          return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
        } catch (e) {
          throw new LoadFailure("zarvo.wasm is damaged (" + e.message + ")");
        }
      })().then((result) => receive(result.instance, result.module)).catch(failed);
      return {};
    },
    onRuntimeInitialized() {
      // main() runs right after this.
      page.state = "running";
      intro.hidden = true;
      keepFiles();
    },
    onExit(status) {
      end(status);
    },
    onAbort(what) {
      end(1, "it stopped on an error (" + what + ")");
    },
  };

  (async () => {
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(dataName)) {
      throw new LoadFailure("no data package is named " + JSON.stringify(dataName.slice(0, 80)));
    }
    data = await download(dataFile);
    await script(dataName + ".data.js");
    if (broken) throw broken;
    await script("zarvo.js");
    if (broken) throw broken;
  })().catch(failed);
})();
