// The game's page in headless Chromium (WebGL2 on SwiftShader), served on
// 127.0.0.1 by the browser tests' server, several rounds, each figure the
// median of the rounds:
//   load -> help box        from the page's navigation to the help dialog
//                           opening (the page, zarvo.js, the wasm compiled,
//                           zarvo.data preloaded, the game's set-up);
//   help closed -> frame    from the dialog's closing (at once) to the
//                           first frame the game presented;
//   load -> first frame     the two together, as a player with the help
//                           box closed at once would wait;
//   frames a second         the game at rest on its page, against a bare
//                           WebGL2 page clearing a canvas of the same size
//                           every animation frame, in the same browser
//                           (the ratio says what the game leaves of it).
//   node bench/web.mjs WEB_BUILD [ROUNDS] [SECONDS]
import path from 'node:path';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';

import { launch, newPage, waitUntil } from '../tests/e2e_web/browser.mjs';
import { serve } from '../tests/e2e_web/server.mjs';

const [webBuild, roundsArg, secondsArg] = process.argv.slice(2);
const rounds = Number(roundsArg ?? 5);
const seconds = Number(secondsArg ?? 4);
if (!webBuild) {
  console.error('usage: node bench/web.mjs WEB_BUILD [ROUNDS] [SECONDS]');
  process.exit(2);
}

// Before the page's own scripts: the help dialog closed the moment it
// opens, and the moments of that and of the first presented frame noted.
function watchStart() {
  window.zarvoBench = { help: null, closed: null, first: null };
  let page;
  let frames = 0;
  const watchFrames = (p) => {
    Object.defineProperty(p, 'frames', {
      configurable: true,
      enumerable: true,
      get: () => frames,
      set: (n) => {
        if (frames === 0 && n > 0 && window.zarvoBench.first === null) window.zarvoBench.first = performance.now();
        frames = n;
      },
    });
  };
  Object.defineProperty(window, 'zarvoPage', {
    configurable: true,
    get: () => page,
    set: (p) => {
      frames = p?.frames ?? 0;
      page = p;
      if (p) watchFrames(p);
    },
  });
  new MutationObserver(() => {
    const box = document.getElementById('box');
    if (box?.open && window.zarvoBench.help === null) {
      window.zarvoBench.help = performance.now();
      document.getElementById('box-ok').click();
      window.zarvoBench.closed = performance.now();
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['open'], childList: true });
}

// Frames a second over the bench's seconds, counted by the page's counter.
async function rate(page, count) {
  const start = await page.evaluate(count);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const end = await page.evaluate(count);
  return ((end.frames - start.frames) * 1000) / (end.at - start.at);
}

const gameFrames = () => ({ frames: window.zarvoPage.frames, at: performance.now() });

async function gameRound(browser, note, url) {
  const page = await newPage(browser, note);
  await page.evaluateOnNewDocument(watchStart);
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  const t = await waitUntil(page, 'the game presented no frame', 60, () =>
    window.zarvoBench.first !== null && { ...window.zarvoBench });
  const fps = await rate(page, gameFrames);
  await page.close();
  return { help: t.help, close: t.first - t.closed, first: t.first, fps };
}

const barePage = `<!doctype html><canvas id="c" width="1024" height="768"></canvas><script>
  const gl = document.getElementById('c').getContext('webgl2');
  window.bare = { frames: 0 };
  (function frame() {
    gl.clearColor(0, 0, window.bare.frames % 2, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    window.bare.frames += 1;
    requestAnimationFrame(frame);
  })();
</script>`;

async function bareRound(browser, note) {
  const page = await newPage(browser, note);
  await page.setContent(barePage);
  await waitUntil(page, 'the bare WebGL2 page drew nothing', 30, () => window.bare.frames > 2);
  const fps = await rate(page, () => ({ frames: window.bare.frames, at: performance.now() }));
  await page.close();
  return fps;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

const work = mkdtempSync(path.join(os.tmpdir(), 'zarvo-web-bench-'));
const site = await serve(webBuild);
let browser;
let status = 0;
try {
  let note;
  ({ browser, note } = await launch(path.join(work, 'chromium.log')));
  console.log(`browser: ${await browser.version()}, WebGL2 on SwiftShader; machine: ${os.cpus().length} CPUs, ` +
              `load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  // A round of each first, not counted: the browser's caches warm.
  await gameRound(browser, note, site.url);
  await bareRound(browser, note);
  const game = [];
  const bare = [];
  for (let r = 0; r < rounds; ++r) {
    // The order turns every round, so that the machine's drift falls on both.
    if (r % 2) {
      bare.push(await bareRound(browser, note));
      game.push(await gameRound(browser, note, site.url));
    } else {
      game.push(await gameRound(browser, note, site.url));
      bare.push(await bareRound(browser, note));
    }
  }
  const ms = (x) => `${x.toFixed(0)} ms`;
  const gameFps = median(game.map((g) => g.fps));
  const bareFps = median(bare);
  console.log(`web load -> help box       ${ms(median(game.map((g) => g.help)))}`);
  console.log(`web help closed -> frame   ${ms(median(game.map((g) => g.close)))}`);
  console.log(`web load -> first frame    ${ms(median(game.map((g) => g.first)))}`);
  console.log(`web frames a second        ${gameFps.toFixed(1)} (bare WebGL2 page ${bareFps.toFixed(1)}; ` +
              `ratio ${(gameFps / bareFps).toFixed(2)})`);
  console.log(`(${rounds} rounds, medians; frames counted over ${seconds} s)`);
} catch (e) {
  console.error(`bench/web.mjs: ${e.message} (the browser's log: ${path.join(work, 'chromium.log')})`);
  status = 1;
} finally {
  await browser?.close().catch(() => {});
  await site.close();
}
if (status === 0) rmSync(work, { recursive: true, force: true });
process.exit(status);
