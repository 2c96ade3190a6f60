// Plays the game's page (make web's build-web/) in headless Chromium,
// served on 127.0.0.1, and checks it as a player would see it, against the
// Linux build of the same game: the help dialog says the game's own four
// lines; the first frame's target equals the Linux program's; a quarter
// turn, a snap back and an orbit by mouse show on the picture (the Linux
// build's view_check judges the screenshots), also on a wider window,
// where the picture is letterboxed; on an emulated phone, by touch alone
// and as a finger sends it, slides of every length choosing once, turns
// and orbits as far as the finger goes, a tap that drifts still a tap, a
// snap back (a slide that chooses turns nothing), the page taking the
// touches and saying how to play by touch beside the help box and at the
// end, and held upright the whole picture; at rest no more frames than the
// screen shows; a lost WebGL context said; the canvas at the screen's own
// pixels; each file that fails to load named; installable and playing
// offline, a new build never mixed with the old; Esc ends the game and the
// page says so; a data file missing from the package brings the failure
// dialog naming it, a browser without WebGL 2 the one saying so; ?data=
// takes a package's name and nothing else; the browser's own keys stay the
// browser's.
//
//   node page_e2e.mjs WEB_BUILD LINUX_BUILD CASE [ENGINE]
//     CASE: help | first-frame | quarter-turn | snap-back | orbit | letterbox | escape |
//           wtbk3-missing | frame-missing | touch-slices | touch-snap-back | touch-orbit |
//           touch-page | touch-help | paced | context-lost | sharp | load-fails | offline |
//           data-name | no-webgl2 | browser-keys
//     ENGINE: chromium (unless given) | firefox | webkit (browser.mjs); a
//             case that needs what the engine's automation cannot do says
//             so and answers 77 (skipped)
//
// WEB_BUILD holds the page, alone in page/ (served from there, as make
// serve-web serves it), and under tests/e2e_web/ the test programs and
// pages built for the web (box_words.js, the first frames' page, the data
// packages each without a picture), served beside the page; LINUX_BUILD
// holds first_frames and tests/e2e/view_check. With ZARVO_E2E_SHOTS set to
// a folder, the screenshots checked are kept there. Answers 0 when the case
// holds, 1 (with one line saying what failed) when it does not.
import { execFileSync } from 'node:child_process';
import { appendFileSync, copyFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { consoleLines, engines, gameViewport, launch, newPage, NotThere, TimedOut, waitUntil } from './browser.mjs';
import { compareTargets } from './targets.mjs';
import { serve } from './server.mjs';

const [webBuild, linuxBuild, caseName, engine = 'chromium'] = process.argv.slice(2);
// The test programs and pages built for the web, served beside the page.
const testFolder = path.join(webBuild ?? '.', 'tests/e2e_web');
// The page's sources (its service worker's template and maker).
const sourceWeb = path.join(path.dirname(new URL(import.meta.url).pathname), '../../packaging/web');
const cases = {};

class Failure extends Error {}
const fail = (what) => {
  throw new Failure(what);
};

const work = mkdtempSync(path.join(os.tmpdir(), `zarvo-web-${engine}-${caseName}-`));
const log = path.join(work, `${engine}.log`);
const say = (line) => console.log(line);

// A program of the build, under a time limit; its standard output.
function run(program, args, what) {
  try {
    return execFileSync(program, args, { encoding: 'utf8', timeout: 60000, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (e) {
    fail(`${what}: ${program} ${args.join(' ')} failed (${e.status ?? e.signal}): ${String(e.stderr ?? '').trim()}`);
  }
}

// The game's own words for a box (box_words, built for the web, under node).
function boxWords(...args) {
  const out = run(process.execPath, ['--no-experimental-fetch', path.join(testFolder, 'box_words.js'), ...args],
                  'the game\'s words for its box');
  const [title, ...rest] = out.split(/\r?\n/);
  while (rest.length && rest[rest.length - 1] === '') rest.pop();
  return { title, lines: rest };
}

// Keeps a screenshot (the PNG beside the BMP checked) for a person to look at.
function keep(bmp, name) {
  const shots = process.env.ZARVO_E2E_SHOTS;
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  const prefix = engine === 'chromium' ? '' : `${engine}-`;
  copyFileSync(bmp.replace(/\.bmp$/, '.png'), path.join(shots, `${prefix}${caseName}-${name}.png`));
}

// --- The page --------------------------------------------------------------

// Where the game's 1024x768 picture lies on a page of this size: as large
// as fits, in the middle (letterboxed 4:3).
function pictureOn(viewport) {
  const scale = Math.min(viewport.width / 1024, viewport.height / 768);
  return { x: (viewport.width - 1024 * scale) / 2, y: (viewport.height - 768 * scale) / 2, scale };
}

// Opens the page (QUERY after the '?', at the game's size unless another
// VIEWPORT is given) and waits for its game to be there.
async function openGame(browser, note, url, query = '', viewport = gameViewport) {
  const page = await newPage(browser, note);
  await page.setViewport(viewport);
  page.picture = pictureOn(viewport);
  await page.goto(url + (query ? `?${query}` : ''), { waitUntil: 'load', timeout: 60000 });
  await waitUntil(page, 'the page did not load its game (zarvoPage)', 30, () => window.zarvoPage !== undefined);
  return page;
}

// The dialog as the player sees it: open (and modal), its caption, its
// text's lines, its button.
async function dialog(page) {
  return page.evaluate(() => {
    const box = document.getElementById('box');
    if (!box) return null;
    return {
      open: box.open,
      modal: box.matches(':modal'),
      title: document.getElementById('box-title')?.textContent ?? null,
      lines: (document.getElementById('box-text')?.textContent ?? '').split('\n'),
      button: document.getElementById('box-ok')?.textContent ?? null,
    };
  });
}

async function waitDialog(page, what) {
  await waitUntil(page, `${what} did not open`, 60, () => document.getElementById('box')?.open === true);
  return dialog(page);
}

function sameBox(seen, want, what) {
  if (!seen.modal) fail(`${what} is open but not modal`);
  if (seen.title !== want.title) fail(`${what}'s caption is ${JSON.stringify(seen.title)}, not ${JSON.stringify(want.title)}`);
  const lines = [...seen.lines];
  while (lines.length && lines[lines.length - 1] === '') lines.pop();
  if (JSON.stringify(lines) !== JSON.stringify(want.lines)) {
    fail(`${what} shows ${lines.length} lines, not the game's ${want.lines.length}: ` +
         `${JSON.stringify(lines)} instead of ${JSON.stringify(want.lines)}`);
  }
  if (seen.button !== 'OK') fail(`${what}'s button says ${JSON.stringify(seen.button)}, not OK`);
}

// The box is closed once the dialog is shut, or once the game has already
// opened its next box in the same dialog: a failure right after the help
// box reopens it sooner than a look at the page may come.
async function closeDialog(page, how = 'Enter') {
  const shown = await page.evaluate(() => window.zarvoPage.boxes.length);
  if (how === 'click') await page.click('#box-ok');
  else if (how === 'tap') await page.tap('#box-ok');
  else await page.keyboard.press(how);
  await waitUntil(page, 'the dialog did not close', 30, (n) =>
    document.getElementById('box')?.open === false || window.zarvoPage.boxes.length > n, shown);
}

const frames = (page) => page.evaluate(() => window.zarvoPage.frames);

// Waits until the page has presented N more frames: the game has read
// what came before and drawn it.
async function framesPass(page, n = 2) {
  const from = await frames(page);
  await waitUntil(page, `the game did not draw ${n} more frames`, 30, (f) => window.zarvoPage.frames >= f,
                  from + n);
}

// --- Pictures ----------------------------------------------------------------

const viewCheck = path.join(linuxBuild, 'tests/e2e/view_check');

// The game's picture as the player sees it on the page, as a 1024x768 BMP
// view_check reads (a letterboxed picture scaled to that size).
async function shoot(page, name = 'shot') {
  const png = path.join(work, `${name}.png`);
  const bmp = path.join(work, `${name}.bmp`);
  const p = page.picture;
  if (p.scale === 1 && p.x === 0 && p.y === 0) {
    await page.screenshot({ path: png, type: 'png' });
    run('convert', [png, `BMP3:${bmp}`], 'the screenshot as a BMP');
  } else {
    await page.screenshot({ path: png, type: 'png', clip: { x: p.x, y: p.y, width: 1024 * p.scale, height: 768 * p.scale } });
    run('convert', [png, '-resize', '1024x768!', `BMP3:${bmp}`], 'the screenshot as a BMP');
  }
  return bmp;
}

// Waits until the screen passes (want true) or fails (want false) the
// sticker check for the camera and turns.
async function waitScreen(page, want, azimuth, elevation, ...turns) {
  let last = '';
  for (let i = 0; i < 100; ++i) {
    const bmp = await shoot(page);
    try {
      last = execFileSync(viewCheck, ['stickers', bmp, String(azimuth), String(elevation), ...turns],
                          { encoding: 'utf8', timeout: 30000 });
      if (want) return bmp;
    } catch (e) {
      if (e.status !== 1) fail(`view_check could not check the screenshot: ${String(e.stderr ?? e.message).trim()}`);
      last = String(e.stdout);
      if (!want) return bmp;
    }
    await framesPass(page, 1);
  }
  const lines = last.trim().split('\n');
  fail(`the screen never ${want ? 'showed' : 'left'} the puzzle at ${azimuth} ${elevation} ${turns.join(' ')}` +
       ` (view_check: ${lines[lines.length - 1]})`);
}

// --- The mouse ---------------------------------------------------------------

// The pointer is kept in the game's picture's own pixels (1024x768) and
// moved to where they lie on the page.
function movePointer(page) {
  const p = page.picture;
  return page.mouse.move(p.x + page.pointer.x * p.scale, p.y + page.pointer.y * p.scale);
}

// One pointer move a frame, so that the game takes each as one step.
async function moves(page, n, dx, dy) {
  for (let i = 0; i < n; ++i) {
    page.pointer.x += dx;
    page.pointer.y += dy;
    await movePointer(page);
    await framesPass(page, 2);
  }
}

async function moveTo(page, x, y) {
  page.pointer = { x, y };
  await movePointer(page);
  await framesPass(page, 2);
}

// Moves with no button choose the slice: a vertical one slice 6, then a
// horizontal one slice 0 (from 6), another horizontal one slice 3.
async function chooseSlice(page, slice) {
  await moveTo(page, 512, 600);
  await moves(page, 1, 0, -40);
  if (slice === 6) return;
  await moves(page, 1, 40, 0);
  if (slice === 0) return;
  await moves(page, 1, 40, 0);
}

async function drag(page, slice, n, dx, dy) {
  await chooseSlice(page, slice);
  await page.mouse.down({ button: 'left' });
  await moves(page, n, dx, dy);
}

// --- Fingers -----------------------------------------------------------------

// A phone held sideways and upright, as Chromium emulates one: a touch
// screen, no mouse of its own, two device pixels to a CSS pixel.
const phone = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const upright = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false };

// The fingers on the screen, each {id, x, y} in the game's picture's own
// pixels, sent where they lie on the page as one touch event
// (touchStart, touchMove; touchEnd lifts them all).
async function touch(page, type, points = []) {
  page.cdp ??= await page.createCDPSession();
  const p = page.picture;
  await page.cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((f) => ({ id: f.id, x: p.x + f.x * p.scale, y: p.y + f.y * p.scale })),
  });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// As a finger sends them: fingers landed at POINTS moved together by (dx,
// dy) CSS pixels in all, in N touch events 16 ms apart (a screen's
// reports at 60 a second), however far each goes; then two frames, so
// that the game has taken them all.
async function swipe(page, points, n, dx, dy) {
  const p = page.picture;
  const from = points.map((f) => ({ x: f.x, y: f.y }));
  for (let i = 1; i <= n; ++i) {
    points.forEach((f, k) => {
      f.x = from[k].x + (dx * i / n) / p.scale;
      f.y = from[k].y + (dy * i / n) / p.scale;
    });
    await touch(page, 'touchMove', points);
    await pause(16);
  }
  await framesPass(page, 2);
}

// One finger landed at (x, y) in the picture's pixels and swiped by (dx,
// dy) CSS pixels in N moves, not lifted.
async function fingerDrag(page, n, dx, dy, x = 512, y = 600) {
  const finger = [{ id: 1, x, y }];
  await touch(page, 'touchStart', finger);
  await pause(16);
  await swipe(page, finger, n, dx, dy);
}

// A tap (the finger drifting by DRIFT CSS pixels across before it lifts),
// then a finger that slides by (dx, dy) CSS pixels in N moves and stays
// down: a move with no button, which chooses the slice.
async function tapThenSlide(page, n, dx, dy, drift = 0, x = 512, y = 600) {
  const tap = [{ id: 1, x, y }];
  await touch(page, 'touchStart', tap);
  if (drift) await swipe(page, tap, Math.max(1, Math.round(Math.abs(drift) / 3)), drift, 0);
  await touch(page, 'touchEnd');
  const finger = [{ id: 2, x, y }];
  await pause(50);
  await touch(page, 'touchStart', finger);
  await pause(16);
  await swipe(page, finger, n, dx, dy);
}

// A quarter turn by touch: ten steps of the finger's distance
// (touch_gestures.hpp: 8 CSS pixels a step), with a few pixels to spare.
const quarter = 84;

const lift = (page) => touch(page, 'touchEnd');

// What the page shows of its text on how to play and of its word on
// turning the screen sideways: shown or not, and where.
async function pageWords(page) {
  return page.evaluate(() => {
    const shown = (el) => !!el && getComputedStyle(el).display !== 'none' && el.getClientRects().length > 0 &&
      !el.closest('[hidden]');
    const rect = (el) => {
      const r = el.getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
    };
    const side = document.getElementById('sideways');
    return {
      mouseLine: shown(document.querySelector('#how-to-play .mouse-line')),
      touchLine: shown(document.querySelector('#how-to-play .touch-line')),
      touchText: (document.querySelector('#how-to-play .touch-line')?.textContent ?? '').replace(/\s+/g, ' ').trim(),
      sideways: shown(side),
      sidewaysAt: side && rect(side),
      canvas: (() => {
        const c = getComputedStyle(document.getElementById('canvas'));
        return { touchAction: c.touchAction, userSelect: c.userSelect || c.webkitUserSelect,
                 overscroll: getComputedStyle(document.body).overscrollBehaviorY };
      })(),
    };
  });
}

// The page with the game started: help closed (by the key given), the
// start on the screen, the game still running.
async function startGame(browser, note, url, close = 'Enter', viewport = gameViewport) {
  const page = await openGame(browser, note, url, '', viewport);
  await waitDialog(page, 'the help dialog');
  await closeDialog(page, close);
  await waitScreen(page, true, 310, 0.5);
  const state = await page.evaluate(() => window.zarvoPage.state);
  if (state !== 'running') fail(`the game is ${state} once the help dialog is closed by ${close}`);
  return page;
}

async function endGame(page) {
  await page.keyboard.press('Escape');
  const ended = await waitUntil(page, 'the game did not end after Esc', 30, () =>
    window.zarvoPage.state === 'ended' && { status: window.zarvoPage.exitStatus });
  if (ended.status !== 0) fail(`the game ended with status ${ended.status} after Esc, not 0`);
  return ended;
}

// --- The cases ---------------------------------------------------------------

cases.help = async (browser, note, url) => {
  // The help dialog is up alone, modal, says the game's four lines and OK;
  // OK lets the game start and draw.
  const page = await openGame(browser, note, url);
  const seen = await waitDialog(page, 'the help dialog');
  const want = boxWords('help');
  sameBox(seen, want, 'the help dialog');
  const dialogs = await page.evaluate(() => document.querySelectorAll('dialog[open]').length);
  if (dialogs !== 1) fail(`${dialogs} dialogs are open with the help, not one`);
  keep(await shoot(page, 'help'), 'dialog');
  await closeDialog(page, 'click');
  await waitScreen(page, true, 310, 0.5);
  const boxes = await page.evaluate(() => window.zarvoPage.boxes);
  if (boxes.length !== 1) fail(`the page lists ${boxes.length} boxes opened, not the help alone`);
  say(`the help dialog: ${want.lines.length} lines, caption ${want.title}, OK`);
  await endGame(page);
};

cases.escape = async (browser, note, url) => {
  // Esc ends the game with status 0; the page says so and offers to play
  // again, which starts the game anew.
  const page = await startGame(browser, note, url);
  await endGame(page);
  const ended = await page.evaluate(() => {
    const section = document.getElementById('ended');
    return section && {
      shown: !section.hidden && getComputedStyle(section).display !== 'none' && section.getClientRects().length > 0,
      text: document.getElementById('ended-text')?.textContent ?? '',
      again: document.getElementById('again')?.textContent ?? null,
    };
  });
  if (!ended || !ended.shown) fail('the page does not show that the game has ended');
  if (!/ended/i.test(ended.text)) fail(`the page's words at the end do not say the game ended: ${JSON.stringify(ended.text)}`);
  if (ended.again !== 'Play again') fail(`the page offers ${JSON.stringify(ended.again)}, not Play again`);
  keep(await shoot(page, 'ended'), 'ended');
  say(`ended: ${ended.text.trim()}`);
  await page.click('#again');
  await waitDialog(page, 'the help dialog after Play again');
  say('Play again brought the help dialog back');
};

cases['quarter-turn'] = async (browser, note, url) => {
  // Ten steps up turn slice 0 a quarter turn; it stays when released.
  const page = await startGame(browser, note, url);
  await drag(page, 0, 10, 0, -20);
  await waitScreen(page, true, 310, 0.5, '0+');
  await page.mouse.up({ button: 'left' });
  keep(await waitScreen(page, true, 310, 0.5, '0+'), 'released');
  say('slice 0 turned a quarter and stayed');
  await endGame(page);
};

cases['snap-back'] = async (browser, note, url) => {
  // Three steps, then the release turns the slice back to the start. The
  // help dialog is closed by Esc here: that Esc is the dialog's, and must
  // not end the game behind it.
  const page = await startGame(browser, note, url, 'Escape');
  await drag(page, 0, 3, 0, -20);
  keep(await waitScreen(page, false, 310, 0.5), 'three-steps');
  await page.mouse.up({ button: 'left' });
  keep(await waitScreen(page, true, 310, 0.5), 'snapped-back');
  say('three steps snapped back to the start');
  await endGame(page);
};

cases.orbit = async (browser, note, url) => {
  // Eighteen right-button moves right: azimuth 310 + 90 = 40; four up:
  // elevation 0.9. The right button opens no context menu.
  const page = await startGame(browser, note, url);
  await page.evaluate(() => {
    window.zarvoMenus = 0;
    window.addEventListener('contextmenu', (e) => {
      if (!e.defaultPrevented) window.zarvoMenus += 1;
    }, { capture: false });
  });
  await moveTo(page, 300, 400);
  await page.mouse.down({ button: 'right' });
  await moves(page, 18, 30, 0);
  keep(await waitScreen(page, true, 40, 0.5), 'azimuth-40');
  await moves(page, 4, 0, -30);
  await page.mouse.up({ button: 'right' });
  keep(await waitScreen(page, true, 40, 0.9), 'elevation-0.9');
  const menus = await page.evaluate(() => window.zarvoMenus);
  if (menus !== 0) fail('the right button let the context menu open');
  say('the orbit showed azimuth 40 and elevation 0.9');
  await endGame(page);
};

cases.letterbox = async (browser, note, url) => {
  // On a wide window the canvas fills it and the game's picture stands in
  // the middle at 4:3, black beside it; the pointer is taken where the
  // picture shows it: a quarter turn made there, in its pixels.
  const viewport = { width: 1280, height: 720 };
  const page = await startGame(browser, note, url, 'Enter', viewport);
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.x, r.y, r.width, r.height];
  });
  if (canvas.join() !== [0, 0, viewport.width, viewport.height].join()) fail(`the canvas lies at ${canvas}, not over the whole window`);
  const whole = path.join(work, 'whole.png');
  await page.screenshot({ path: whole, type: 'png' });
  keep(whole.replace(/\.png$/, '.bmp'), 'window');
  const p = page.picture;
  // The bars' brightest colour, on each side of the picture (the alpha
  // channel of a screenshot that has one left out: ImageMagick 7 counts it
  // among the channels, and it is 1 everywhere).
  for (const [x, w] of [[0, p.x], [p.x + 1024 * p.scale, p.x]]) {
    const mean = run('convert', [whole, '-alpha', 'off', '-crop', `${w}x${viewport.height}+${x}+0`, '-format', '%[fx:maxima]', 'info:'], 'the bars').trim();
    if (Number(mean) > 0.02) fail(`the bar at x ${x} is not black (brightest ${mean})`);
  }
  await drag(page, 0, 10, 0, -20);
  await page.mouse.up({ button: 'left' });
  keep(await waitScreen(page, true, 310, 0.5, '0+'), 'turned');
  say(`the picture letterboxed at ${1024 * p.scale}x${768 * p.scale} in ${viewport.width}x${viewport.height}; slice 0 turned there`);
  await endGame(page);
};

// The turns the touch cases make, as view_check names them: slice 3 and
// slice 0 dragged up, slice 6 dragged to the right.
const up3 = '3-';
const right6 = '6+';
const up0 = '0+';

cases['touch-slices'] = async (browser, note, url) => {
  // On a phone held sideways, by touch alone, touches 16 ms apart as a
  // finger sends them: a tap and a slide choose the slice once, however
  // long the slide and in however many moves it comes (across: 0 and 3 in
  // turn, up or down: 6), as the mouse's one move would; a tap whose
  // finger drifts a little is still a tap; a slide turns nothing while
  // the finger is still down. Each choice judged by the quarter turn a
  // drag makes of it, on the picture.
  const page = await startGame(browser, note, url, 'tap', phone);
  // The fingers alone reach the game: the browser makes no mouse of them
  // over the canvas (the game's touch handler cancels them).
  await page.evaluate(() => {
    window.zarvoMice = 0;
    for (const kind of ['mousedown', 'mousemove', 'mouseup']) {
      document.getElementById('canvas').addEventListener(kind, () => { window.zarvoMice += 1; });
    }
  });
  const slides = [
    // what, moves, dx, dy (CSS pixels), the tap's drift, the slice chosen
    ['20 px across in one move', 1, 20, 0, 0, 3],
    ['20 px across in five moves', 5, 20, 0, 0, 0],
    ['64 px across in sixteen moves of 4', 16, 64, 0, 0, 3],
    ['120 px up in thirty moves, after a tap that drifted 10 px', 30, 0, -120, 10, 6],
    ['40 px across in ten moves, from slice 6', 10, 40, 0, 0, 0],
    ['30 px down in three moves', 3, 0, 30, 0, 6],
    ['200 px across in fifty moves', 50, 200, 0, 0, 0],
  ];
  const turns = [];
  for (const [what, n, dx, dy, drift, slice] of slides) {
    await tapThenSlide(page, n, dx, dy, drift);
    // Still down: nothing turned.
    await waitScreen(page, true, 310, 0.5, ...turns);
    await lift(page);
    if (slice === 6) {
      await fingerDrag(page, 10, quarter, 0, 300, 600);
      turns.push(right6);
    } else {
      await fingerDrag(page, 10, 0, -quarter);
      turns.push(slice === 3 ? up3 : up0);
    }
    await lift(page);
    const shot = await waitScreen(page, true, 310, 0.5, ...turns).catch((e) => {
      throw new Failure(`${what} did not choose slice ${slice}: ${e.message}`);
    });
    keep(shot, `slice-${slice}-${turns.length}`);
  }
  const mice = await page.evaluate(() => window.zarvoMice);
  if (mice !== 0) fail(`the browser made ${mice} mouse events of the fingers over the canvas`);
  say(`by touch: ${slides.length} slides of 20 to 200 px in 1 to 50 moves each chose once (${turns.join(' ')})`);
  await endGame(page);
};

cases['touch-snap-back'] = async (browser, note, url) => {
  // A finger's 28 px are three steps, whether they come in three moves or
  // in twenty-eight; lifting it turns the slice back. A quarter turn's
  // distance is a quarter turn in ten moves and in sixty (a slow finger,
  // a second), never more.
  const page = await startGame(browser, note, url, 'tap', phone);
  for (const n of [3, 28]) {
    await fingerDrag(page, n, 0, -28);
    keep(await waitScreen(page, false, 310, 0.5), `three-steps-in-${n}`);
    await lift(page);
    keep(await waitScreen(page, true, 310, 0.5), `snapped-back-${n}`);
  }
  await fingerDrag(page, 10, 0, -quarter);
  await lift(page);
  keep(await waitScreen(page, true, 310, 0.5, up0), 'quarter-in-10');
  await fingerDrag(page, 60, 0, -quarter);
  await lift(page);
  keep(await waitScreen(page, true, 310, 0.5, up0, up0), 'quarter-in-60');
  say(`by touch: 28 px snapped back in 3 and in 28 moves; ${quarter} px turned a quarter in 10 and in 60 moves`);
  await endGame(page);
};

cases['touch-orbit'] = async (browser, note, url) => {
  // Two fingers dragged right together, eighteen steps: azimuth 310 + 90
  // = 40. Then the mouse beside them: four right-button moves up give
  // elevation 0.9.
  const page = await startGame(browser, note, url, 'tap', phone);
  const fingers = [{ id: 1, x: 300, y: 400 }, { id: 2, x: 500, y: 420 }];
  await touch(page, 'touchStart', fingers.slice(0, 1));
  await touch(page, 'touchStart', fingers);
  await framesPass(page, 2);
  // Their mid-point 148 px to the right: eighteen steps of 8 px.
  await swipe(page, fingers, 37, 148, 0);
  await lift(page);
  keep(await waitScreen(page, true, 40, 0.5), 'azimuth-40');
  await moveTo(page, 300, 400);
  await page.mouse.down({ button: 'right' });
  await moves(page, 4, 0, -30);
  await page.mouse.up({ button: 'right' });
  keep(await waitScreen(page, true, 40, 0.9), 'mouse-elevation-0.9');
  say('two fingers orbited to azimuth 40; the mouse beside them to elevation 0.9');
  await endGame(page);
};

cases['touch-page'] = async (browser, note, url) => {
  // On a phone the canvas takes every touch, the lines on how to play say
  // the fingers' controls (at the end too); held upright the picture is
  // shown whole, with the word on turning it sideways below it.
  const page = await startGame(browser, note, url, 'tap', phone);
  const flat = await pageWords(page);
  if (flat.canvas.touchAction !== 'none') fail(`the canvas's touch-action is ${flat.canvas.touchAction}, not none`);
  if (flat.canvas.userSelect !== 'none') fail(`the canvas's text can be selected (user-select ${flat.canvas.userSelect})`);
  if (flat.canvas.overscroll !== 'none') fail(`the page pulls to refresh (overscroll-behavior ${flat.canvas.overscroll})`);
  if (flat.sideways) fail('held sideways, the page still asks to turn the phone sideways');
  const wide = path.join(work, 'phone-sideways.png');
  await page.screenshot({ path: wide, type: 'png' });
  keep(wide.replace(/\.png$/, '.bmp'), 'sideways');
  // Turned upright while it plays, and back.
  await turnPhone(page, upright);
  keep(await waitScreen(page, true, 310, 0.5), 'turned-upright');
  belowPicture(page, await pageWords(page));
  await turnPhone(page, phone);
  await waitScreen(page, true, 310, 0.5);
  if ((await pageWords(page)).sideways) fail('turned sideways again, the page still asks to turn the phone sideways');
  await endGame(page);
  const ended = await pageWords(page);
  if (!ended.touchLine) fail('at the end of the game the page does not say how to play by touch');
  if (!/tap, then slide/i.test(ended.touchText) || !/two fingers/i.test(ended.touchText)) {
    fail(`the line on playing by touch does not say the gestures: ${JSON.stringify(ended.touchText)}`);
  }
  say(`at the end: ${ended.touchText}${ended.mouseLine ? ' (and the mouse\'s line)' : ''}`);

  // Started upright: the whole picture, the word below it, and a finger
  // turns there too.
  const tall = await startGame(browser, note, url, 'tap', upright);
  keep(await waitScreen(tall, true, 310, 0.5), 'upright-picture');
  const words = await pageWords(tall);
  belowPicture(tall, words);
  await fingerDrag(tall, 10, 0, -quarter);
  await lift(tall);
  keep(await waitScreen(tall, true, 310, 0.5, up0), 'upright-turned');
  const p = tall.picture;
  const whole = path.join(work, 'phone-upright.png');
  await tall.screenshot({ path: whole, type: 'png' });
  keep(whole.replace(/\.png$/, '.bmp'), 'upright');
  say(`upright: the whole picture at ${1024 * p.scale}x${768 * p.scale}, the word below it at ${words.sidewaysAt.top}`);
  await endGame(tall);
};

// What the open dialog shows beside the game's box: the line on playing
// by touch, shown or not, its words, and whether it and the dialog lie
// whole on the screen, the line inside the dialog.
async function besideTheBox(page) {
  return page.evaluate(() => {
    const line = document.querySelector('#how-to-play .touch-line');
    const box = document.getElementById('box').getBoundingClientRect();
    const r = line?.getBoundingClientRect();
    const shown = !!line && getComputedStyle(line).display !== 'none' && line.getClientRects().length > 0 &&
      !line.closest('[hidden]');
    const inside = (a, b) => a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
    const screen = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    return { shown, text: line?.textContent.replace(/\s+/g, ' ').trim() ?? '',
             inDialog: shown && inside(r, box), onScreen: inside(box, screen) };
  });
}

cases['touch-help'] = async (browser, note, url) => {
  // On a phone, sideways and upright, the fingers' controls stand beside
  // the help box while it is open (the box says the game's own lines),
  // all of it on the screen, and say that the side that pulses is the one
  // a turn moves; with a mouse they are not there, neither in the box nor
  // at the end.
  for (const [name, viewport] of [['sideways', phone], ['upright', upright]]) {
    const page = await openGame(browser, note, url, '', viewport);
    sameBox(await waitDialog(page, 'the help dialog'), boxWords('help'), `the help dialog ${name}`);
    const beside = await besideTheBox(page);
    if (!beside.shown || !beside.inDialog) fail(`${name}, the help dialog does not show how to play by touch beside its lines`);
    if (!beside.onScreen) fail(`${name}, the help dialog does not fit on the screen`);
    if (!/tap, then slide/i.test(beside.text) || !/pulses is the one a turn moves/.test(beside.text) ||
        !/two fingers/i.test(beside.text)) {
      fail(`${name}, the lines on playing by touch do not say the gestures: ${JSON.stringify(beside.text)}`);
    }
    await page.screenshot({ path: path.join(work, 'dialog.png'), type: 'png' });
    keep(path.join(work, 'dialog.bmp'), name);
    await closeDialog(page, 'tap');
    await page.close();
  }
  const page = await openGame(browser, note, url);
  await waitDialog(page, 'the help dialog');
  if ((await besideTheBox(page)).shown) fail('with a mouse, the help dialog shows how to play by touch');
  await closeDialog(page, 'Enter');
  await waitScreen(page, true, 310, 0.5);
  await endGame(page);
  const ended = await pageWords(page);
  if (ended.touchLine || !ended.mouseLine) fail('with a mouse, the end of the game says how to play by touch, or not by mouse');
  say('the touch lines stood beside the help box sideways and upright, and were not there with a mouse');
};

// The phone turned: the page takes the new size, and the picture stands
// where a page of that size shows it.
async function turnPhone(page, viewport) {
  await page.setViewport(viewport);
  page.picture = pictureOn(viewport);
  await canvasPixels(page, viewport, 'the canvas did not take the turned screen\'s size');
  await framesPass(page, 2);
}

// Upright, the word on turning sideways is shown, below the whole picture
// and on the screen.
function belowPicture(page, words) {
  const p = page.picture;
  const bottom = p.y + 768 * p.scale;
  if (!words.sideways) fail('held upright, the page does not say that the game plays best sideways');
  if (words.sidewaysAt.top < bottom || words.sidewaysAt.bottom > page.viewport().height) {
    fail(`the word on turning sideways (${words.sidewaysAt.top}-${words.sidewaysAt.bottom}) is not below the picture ` +
         `(which ends at ${bottom}) on the screen`);
  }
}

// Over SECONDS of the game at rest: the frames it presented and the
// animation frames the page saw (the screen's refreshes), counted
// together in the page.
async function framesAtRest(page, seconds) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const from = window.zarvoPage.frames;
    let refreshes = 0;
    const start = performance.now();
    const count = (now) => {
      if (now - start >= ms) {
        resolve({ drawn: window.zarvoPage.frames - from, refreshes, ms: now - start });
        return;
      }
      refreshes += 1;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  }), seconds * 1000);
}

cases.paced = async (browser, note, url) => {
  // The game at rest on a phone, sideways and upright (where the engine's
  // automation has no phone, in its window), draws no frame the screen
  // does not show: over 10 s its presented frames are at most the page's
  // animation frames and 2 %.
  const seen = [];
  const screens = engines[engine].lacks.includes('touch') ? [['in the window', gameViewport, 'Enter']]
    : [['sideways', phone, 'tap'], ['upright', upright, 'tap']];
  for (const [name, viewport, close] of screens) {
    const page = await startGame(browser, note, url, close, viewport);
    const { drawn, refreshes, ms } = await framesAtRest(page, 10);
    seen.push(`${name}: ${drawn} frames drawn, ${refreshes} animation frames in ${(ms / 1000).toFixed(1)} s`);
    if (refreshes < 100) fail(`the page saw only ${refreshes} animation frames in 10 s`);
    if (drawn > refreshes * 1.02) fail(`${seen[seen.length - 1]}: more frames drawn than the screen showed`);
    if (drawn < refreshes * 0.1) fail(`${seen[seen.length - 1]}: the game hardly drew`);
    await endGame(page);
    await page.close();
  }
  say(seen.join('; '));
};

cases.hidden = async (browser, note, url) => {
  // A page in a tab behind another draws nothing, or next to nothing (the
  // game waits for an animation frame: a hidden page has none in
  // Chromium, one a second in Firefox), and goes on drawing once it is in
  // front again.
  const page = await startGame(browser, note, url);
  const other = await newPage(browser, note);
  await other.goto('about:blank');
  await other.bringToFront();
  await waitUntil(page, 'the page behind another tab is not hidden', 10, () => document.visibilityState === 'hidden');
  await pause(300);
  const before = await frames(page);
  await pause(2000);
  const behind = (await frames(page)) - before;
  if (behind > 2) fail(`the page behind another tab drew ${behind} frames in 2 s`);
  await page.bringToFront();
  await framesPass(page, 10);
  say(`behind another tab ${behind} frames in 2 s; in front again it draws`);
  await endGame(page);
};

cases['context-lost'] = async (browser, note, url) => {
  // The browser takes the WebGL context back (as a phone does to a page in
  // the background): within 5 s the page says that the game has ended and
  // why, and offers to play again; the game draws no more.
  const page = await startGame(browser, note, url);
  await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
  const ended = await waitUntil(page, 'the page did not report the lost context', 5, () =>
    window.zarvoPage.state === 'ended' && { status: window.zarvoPage.exitStatus,
                                            text: document.getElementById('ended-text').textContent,
                                            shown: !document.getElementById('ended').hidden });
  if (ended.status !== 1 || !ended.shown || !/WebGL/.test(ended.text)) {
    fail(`after the context was lost the page shows ${JSON.stringify(ended)}`);
  }
  const before = await frames(page);
  await pause(500);
  const after = await frames(page);
  if (after !== before) fail(`the game drew ${after - before} frames after its context was lost`);
  say(`the lost context: ${ended.text}`);
};

// Waits until the canvas has the page's CSS size times the screen's
// devicePixelRatio in pixels (to the pixel: the CSS size may be a
// fraction of one); its size, CSS and pixels.
async function canvasPixels(page, viewport, what) {
  return waitUntil(page, what, 30, (w, h, ratio) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const near = (a, b) => Math.abs(a - b) <= 1;
    return r.width === w && r.height === h && near(c.width, w * ratio) && near(c.height, h * ratio) &&
      window.devicePixelRatio === ratio && { css: [r.width, r.height], pixels: [c.width, c.height] };
  }, viewport.width, viewport.height, viewport.deviceScaleFactor ?? 1);
}

cases.sharp = async (browser, note, url) => {
  // The canvas has the screen's own pixels: CSS size x devicePixelRatio at
  // ratios 1, 2 and 3, following a change of the ratio and of the size
  // while the game plays; the picture stays the game's, and the pointer
  // and the fingers are taken where it shows them.
  const seen = [];
  for (const ratio of [1, 2, 3]) {
    const viewport = { ...phone, deviceScaleFactor: ratio };
    const page = await startGame(browser, note, url, 'tap', viewport);
    const at = await canvasPixels(page, viewport, `the canvas did not take ${ratio} pixels a CSS pixel`);
    seen.push(`ratio ${ratio}: ${at.css.join('x')} CSS, ${at.pixels.join('x')} pixels`);
    keep(await waitScreen(page, true, 310, 0.5), `ratio-${ratio}`);
    await page.close();
  }
  // One page through changes of both (a phone's all along: Chromium
  // reloads a page that stops or starts being a phone's; and its emulation
  // tells the page of a change of the ratio alone only at its next change
  // of size, so each change here is of both).
  const page = await startGame(browser, note, url, 'tap', { ...phone, deviceScaleFactor: 1 });
  for (const viewport of [{ ...phone, width: 1280, height: 720, deviceScaleFactor: 2 }, { ...phone, deviceScaleFactor: 3 },
                          { ...upright, deviceScaleFactor: 1 }, { ...phone, deviceScaleFactor: 2 }]) {
    await page.setViewport(viewport);
    page.picture = pictureOn(viewport);
    const at = await canvasPixels(page, viewport, `the canvas did not follow the page to ${JSON.stringify(viewport)}`);
    seen.push(`then ${at.css.join('x')} CSS at ${viewport.deviceScaleFactor}: ${at.pixels.join('x')} pixels`);
  }
  await waitScreen(page, true, 310, 0.5);
  await fingerDrag(page, 10, 0, -quarter);
  await lift(page);
  keep(await waitScreen(page, true, 310, 0.5, up0), 'followed-turned');
  say(seen.join('; '));
  await endGame(page);
};

cases['load-fails'] = async (browser, note, url, site) => {
  // Each of the page's files missing (404), refused (500) or damaged (cut
  // to half its size): within 5 s the page says that the game could not
  // be loaded, names the file and offers to try again; trying again once
  // the server serves it brings the help dialog.
  const pageFolder = path.join(webBuild, 'page');
  const half = (file) => {
    const bytes = readFileSync(path.join(pageFolder, file));
    return bytes.subarray(0, bytes.length >> 1);
  };
  const seen = [];
  let page;
  for (const file of ['zarvo.data', 'zarvo.data.js', 'zarvo.wasm', 'zarvo.js']) {
    for (const [what, fault, words] of [['missing', { status: 404 }, /404/], ['refused', { status: 500 }, /500/],
                                        ['damaged', { status: 200, body: half(file) }, /damaged/]]) {
      site.faults.clear();
      site.faults.set(`/${file}`, fault);
      await page?.close();
      page = await openGame(browser, note, url);
      const ended = await waitUntil(page, `the page did not say that ${file} is ${what}`, 5, () =>
        window.zarvoPage.state === 'ended' && {
          status: window.zarvoPage.exitStatus,
          text: document.getElementById('ended-text').textContent,
          shown: !document.getElementById('ended').hidden,
          again: document.getElementById('again').textContent,
        });
      const named = new RegExp(`(^|\\s)${file.replace(/\./g, '\\.')}\\s`);
      if (ended.status !== 1 || !ended.shown || !named.test(ended.text) || !words.test(ended.text) ||
          !/could not be loaded/.test(ended.text)) {
        fail(`${file} ${what}: the page says ${JSON.stringify(ended)}`);
      }
      if (ended.again !== 'Try again') fail(`${file} ${what}: the page offers ${JSON.stringify(ended.again)}, not Try again`);
      seen.push(ended.text);
    }
  }
  site.faults.clear();
  await page.click('#again');
  sameBox(await waitDialog(page, 'the help dialog after Try again'), boxWords('help'), 'the help dialog after Try again');
  for (const line of seen) say(line);
  say('Try again, with every file served, brought the help dialog');
};

// The build a page was served from: the marks a new build put in its
// page, its script and its data package's loader (null where none).
const builds = (page) => page.evaluate(() => ({
  html: document.querySelector('meta[name=zarvo-build]')?.content ?? null,
  script: window.zarvoPageBuild ?? null,
  data: window.zarvoDataBuild ?? null,
}));

cases.offline = async (browser, note, url, site) => {
  // Installable: the manifest and the service worker as Chromium asks of
  // an app. After one visit the worker keeps the page's files; a new build
  // is fetched whole in the background and serves the next visit (or the
  // page's own Play again), never a page of two builds' files; with the
  // network gone (and the server too) the page starts and plays.
  const folder = mkdtempSync(path.join(work, 'site-'));
  cpSync(path.join(webBuild, 'page'), folder, { recursive: true });
  const own = await serve(folder);
  let sizes = '';
  try {
    const first = await openGame(browser, note, own.url);
    await waitDialog(first, 'the help dialog');
    const cdp = await first.createCDPSession();
    const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data || '{}');
    sizes = (manifest.icons ?? []).map((i) => i.sizes).sort().join(' ');
    if (manifest.name !== 'Zarvo' || manifest.short_name !== 'Zarvo' || manifest.display !== 'fullscreen' ||
        manifest.orientation !== 'landscape' || sizes !== '192x192 512x512' || !manifest.theme_color ||
        !manifest.background_color) {
      fail(`the manifest is not an app's: ${JSON.stringify(manifest)}`);
    }
    await waitUntil(first, 'the service worker did not take the page', 30, () => navigator.serviceWorker.controller !== null);
    const errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors.map((e) => e.errorId);
    if (errors.length) fail(`Chromium does not take the page for an app: ${errors.join(', ')}`);
    const kept = await first.evaluate(async () => {
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname);
    });
    for (const file of ['/', '/index.html', '/zarvo.js', '/zarvo.wasm', '/zarvo.data', '/zarvo.data.js', '/icon-512.png']) {
      if (!kept || !kept.includes(file)) fail(`the service worker keeps ${JSON.stringify(kept)}, without ${file}`);
    }
    await first.close();

    // A new build: its page, script and data loader marked, its worker
    // made anew for them as the build makes it.
    appendFileSync(path.join(folder, 'index.html'), '<meta name="zarvo-build" content="2">\n');
    appendFileSync(path.join(folder, 'zarvo-page.js'), '\nwindow.zarvoPageBuild = "2";\n');
    appendFileSync(path.join(folder, 'zarvo.data.js'), '\nwindow.zarvoDataBuild = "2";\n');
    run('cmake', [`-DPAGE=${folder}`, `-DTEMPLATE=${path.join(sourceWeb, 'zarvo-sw.js.in')}`, '-P',
                  path.join(sourceWeb, 'service_worker.cmake')], 'the new build\'s service worker');
    const second = await openGame(browser, note, own.url);
    await waitDialog(second, 'the help dialog');
    const old = await builds(second);
    if (old.html || old.script || old.data) fail(`the visit after the new build mixes its files: ${JSON.stringify(old)}`);
    await waitUntil(second, 'the new build\'s worker was not fetched', 30, async () =>
      !!(await navigator.serviceWorker.getRegistration())?.waiting);
    await closeDialog(second, 'Enter');
    await endGame(second);
    await second.click('#again');
    await waitDialog(second, 'the help dialog after Play again');
    const again = await builds(second);
    if (again.html !== '2' || again.script !== '2' || again.data !== '2') {
      fail(`Play again did not bring the new build whole: ${JSON.stringify(again)}`);
    }
    await second.close();
    const next = await openGame(browser, note, own.url);
    await waitDialog(next, 'the help dialog');
    const now = await builds(next);
    if (now.html !== '2' || now.script !== '2' || now.data !== '2') fail(`the next visit is not the new build whole: ${JSON.stringify(now)}`);
    await next.close();
  } finally {
    await own.close();
  }

  // No network, no server: the page starts, draws and turns.
  const page = await newPage(browser, note);
  await page.setOfflineMode(true);
  await page.setViewport(gameViewport);
  page.picture = pictureOn(gameViewport);
  await page.goto(own.url, { waitUntil: 'load', timeout: 60000 });
  sameBox(await waitDialog(page, 'the help dialog offline'), boxWords('help'), 'the help dialog offline');
  await closeDialog(page, 'Enter');
  await waitScreen(page, true, 310, 0.5);
  await drag(page, 0, 10, 0, -20);
  await page.mouse.up({ button: 'left' });
  keep(await waitScreen(page, true, 310, 0.5, '0+'), 'offline-turned');
  say(`installable (${sizes}); the new build fetched whole and served at Play again and the next visit; ` +
      'offline, with no server, the help, the first frame and a quarter turn');
  await endGame(page);
};

cases['data-name'] = async (browser, note, url, site) => {
  // ?data= takes a package's name, not a path: the page loads nothing for
  // any other and says so.
  for (const name of ['uploads%2Fevil', '..%2Fzarvo', 'evil.data.js%3F', 'x'.repeat(65), '']) {
    const page = await openGame(browser, note, url, `data=${name}`);
    const ended = await waitUntil(page, `the page did not refuse ?data=${name}`, 30, () =>
      window.zarvoPage.state === 'ended' && { status: window.zarvoPage.exitStatus,
                                              text: document.getElementById('ended-text').textContent });
    if (ended.status !== 1 || !/no data package/.test(ended.text)) {
      fail(`?data=${name} ended with status ${ended.status}: ${JSON.stringify(ended.text)}`);
    }
    await page.close();
  }
  const asked = [...site.requests.keys()].filter((p) => p.endsWith('.js') && p !== '/zarvo-page.js');
  if (asked.length) fail(`the page asked for ${asked.join(', ')} with a name it should refuse`);
  say('?data= refused a path, a climb, a query, 65 letters and nothing, and loaded no script for them');
};

cases['first-frame'] = async (browser, note, url) => {
  // The device's target at each brightness of the start, written by the
  // same harness program in each build, compared pixel by pixel.
  const linuxDir = path.join(work, 'linux');
  mkdirSync(linuxDir);
  say(run(path.join(linuxBuild, 'first_frames'), [linuxDir], 'the Linux first frames').trim());
  const page = await newPage(browser, note);
  await page.goto(`${url}first_frames.html`, { waitUntil: 'load', timeout: 60000 });
  const result = await waitUntil(page, 'the first frames\' page did not finish', 120, () => window.firstFrames);
  for (const line of result.out) say(`web: ${line}`);
  if (result.status !== 0) fail(`first_frames in the browser ended with status ${result.status}: ${result.err.join(' ')}`);
  // SwiftShader rounds the filtered and lit colours otherwise than Mesa's
  // llvmpipe: a pixel may be one step of a channel off anywhere, and a few
  // along the edges of the stickers (where the two rasterize a boundary
  // pixel to different sides) more than that: at most this share
  // of the picture (0.1 % unless ZARVO_WEB_TARGET_SHARE says otherwise;
  // Firefox's WebGL on llvmpipe is closer to the Linux build (0.3 % of the
  // pixels differ at all) but settles the seams between the cubies
  // otherwise, by up to 9 steps in 0.18 % of the picture: 0.25 % there).
  const share = Number(process.env.ZARVO_WEB_TARGET_SHARE ?? (engine === 'firefox' ? 0.0025 : 0.001));
  const over = [];
  for (const [n, base64] of Object.entries(result.targets)) {
    const web = Buffer.from(base64, 'base64');
    writeFileSync(path.join(work, `web-flash-${n}.target`), web);
    const linux = readFileSync(path.join(linuxDir, `flash-${n}.target`));
    const d = compareTargets(linux, web, 1024, 768);
    if (d.sizeWrong) fail(`the web target at brightness ${n} is ${web.length} bytes, not 1024x768 pixels`);
    say(`brightness ${n}: ${d.pixels} of ${d.total} pixels differ from the Linux build's ` +
        `(${(100 * d.pixels / d.total).toFixed(2)} %), ${d.beyondOne} by more than one step ` +
        `(${(100 * d.beyondOne / d.total).toFixed(3)} %), by at most ${d.most} steps`);
    if (d.beyondOne > share * d.total) over.push(`brightness ${n}: ${d.beyondOne} pixels`);
  }
  if (over.length) fail(`the targets differ from the Linux build's by more than one step in more than ${100 * share} % of the picture: ${over.join(', ')}`);
  if (Object.keys(result.targets).length !== 5) fail(`${Object.keys(result.targets).length} targets written, not 5`);
};

// The package without one picture: the help, then the failure dialog in
// the game's words naming the file, then the game ends with status 1.
async function missingPicture(browser, note, url, picture) {
  const page = await openGame(browser, note, url, `data=${missingPackage(picture)}`);
  const { line, cause } = await failureAfterHelp(page);
  if (!cause.includes(picture)) fail(`the failure does not name ${picture}: ${line}`);
  // The file as the game named it, between the quotes of the cause.
  const file = cause.slice(cause.indexOf('"') + 1, cause.indexOf('"', cause.indexOf('"') + 1));
  await failureEnds(page, boxWords('fails', 'missing-file', file, line));
  say(`the failure dialog named ${picture} (${cause}); status 1`);
}

// The help, closed, then the failure dialog: the line the game wrote on
// standard error (which the box repeats for a bug report) and its cause.
async function failureAfterHelp(page) {
  sameBox(await waitDialog(page, 'the help dialog'), boxWords('help'), 'the help dialog');
  await closeDialog(page, 'Enter');
  await waitUntil(page, 'the failure dialog did not open', 60, () =>
    window.zarvoPage.boxes.length >= 2 && document.getElementById('box')?.open === true);
  const line = (await consoleLines(page)).find((l) => l.startsWith('zarvo: cannot start: '));
  if (!line) fail('the game wrote no "zarvo: cannot start:" line');
  return { line, cause: line.slice('zarvo: cannot start: '.length) };
}

// The failure dialog says WANT; closing it ends the game with status 1.
async function failureEnds(page, want) {
  sameBox(await dialog(page), want, 'the failure dialog');
  keep(await shoot(page, 'failure'), 'dialog');
  await closeDialog(page, 'click');
  const status = await waitUntil(page, 'the game did not end after the failure dialog', 30, () =>
    window.zarvoPage.state === 'ended' && { status: window.zarvoPage.exitStatus });
  if (status.status !== 1) fail(`the game ended with status ${status.status} after the failure, not 1`);
}

// The name of a data package like the page's, lacking textures/PICTURE,
// made by the test build beside the tests (tests/e2e_web/CMakeLists.txt).
function missingPackage(picture) {
  const name = `without-${path.parse(picture).name}`;
  if (!existsSync(path.join(testFolder, `${name}.data.js`))) fail(`no package ${name}.data.js in ${testFolder}`);
  return name;
}

cases['wtbk3-missing'] = (browser, note, url) => missingPicture(browser, note, url, 'wtbk3.bmp');
cases['frame-missing'] = (browser, note, url) => missingPicture(browser, note, url, 'frame.bmp');

cases['no-webgl2'] = async (browser, note, url) => {
  // A browser without WebGL 2 (started so): the failure dialog in the
  // game's words, and its line for a bug report naming WebGL 2 and what the
  // browser said when it refused a context, not the desktop's OpenGL.
  const page = await openGame(browser, note, url);
  const refusal = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    let said = '';
    canvas.addEventListener('webglcontextcreationerror', (e) => { said = e.statusMessage; });
    return { webgl2: canvas.getContext('webgl2') !== null, said };
  });
  if (refusal.webgl2) fail('the browser started without WebGL 2 gives it');
  const { line, cause } = await failureAfterHelp(page);
  if (!/no WebGL 2 context/.test(cause) || /OpenGL 3\.3/.test(cause)) fail(`the failure does not name WebGL 2: ${line}`);
  if (refusal.said && !cause.includes(refusal.said)) fail(`the failure does not say what the browser said (${refusal.said}): ${line}`);
  await failureEnds(page, boxWords('fails', 'no-device', '', line));
  say(`without WebGL 2: ${cause}; status 1`);
};

// Keys the browser itself acts on, which the game does not read.
const browserKeys = [['Control', 'KeyL'], ['Control', 'KeyT'], ['Control', 'KeyW'], ['F5'], ['F11'], ['Tab']];

cases['browser-keys'] = async (browser, note, url) => {
  // While the game runs, the browser's own keys keep their action: no
  // keydown of theirs is prevented (their action itself is the browser
  // window's, which a test's browser may not have). Esc still reaches the
  // game and ends it.
  const page = await startGame(browser, note, url);
  await page.evaluate(() => {
    window.zarvoKeys = [];
    window.addEventListener('keydown', (e) => window.zarvoKeys.push(e), { capture: true });
  });
  const taken = [];
  for (const chord of browserKeys) {
    for (const key of chord) await page.keyboard.down(key);
    for (const key of [...chord].reverse()) await page.keyboard.up(key);
    const last = chord[chord.length - 1];
    const seen = await page.evaluate((code) => {
      const down = window.zarvoKeys.filter((e) => e.code === code);
      return { count: down.length, prevented: down.some((e) => e.defaultPrevented) };
    }, last);
    if (seen.count !== 1) fail(`${chord.join('+')} reached the page ${seen.count} times, not once`);
    if (seen.prevented) taken.push(chord.join('+'));
  }
  if (taken.length) fail(`the game took the browser's keys: ${taken.join(', ')} had their keydown prevented`);
  await framesPass(page, 2);
  const state = await page.evaluate(() => window.zarvoPage.state);
  if (state !== 'running') fail(`the game is ${state} after the browser's keys, not running`);
  await endGame(page);
  const esc = await page.evaluate(() => window.zarvoKeys.filter((e) => e.key === 'Escape').map((e) => e.defaultPrevented));
  say(`${browserKeys.map((c) => c.join('+')).join(', ')} left to the browser; Esc ended the game` +
      (esc.every((p) => p) ? ' (its keydown the game\'s)' : ''));
};

// --- Running a case ------------------------------------------------------------

// The cases that need a browser started otherwise.
const launchWith = { 'no-webgl2': { webgl2: false } };
// What the cases need of an engine's automation beyond a page, its
// keyboard, its mouse and its screenshots: the touch cases an emulated
// phone, touched through the DevTools protocol (Chromium's alone).
const needs = {
  'touch-slices': ['touch'], 'touch-snap-back': ['touch'], 'touch-orbit': ['touch'], 'touch-page': ['touch'],
  'touch-help': ['touch'], sharp: ['touch'],
  // The manifest, the installability check and the network cut off.
  offline: ['devtools'],
  hidden: ['tabs'],
};

async function main() {
  if (!cases[caseName]) {
    console.error(`page_e2e: unknown case ${caseName} (one of ${Object.keys(cases).join(', ')})`);
    return 2;
  }
  if (!engines[engine]) {
    console.error(`page_e2e: unknown engine ${engine} (one of ${Object.keys(engines).join(', ')})`);
    return 2;
  }
  const lacking = (needs[caseName] ?? []).filter((n) => engines[engine].lacks.includes(n));
  if (lacking.length) {
    console.log(`page_e2e ${caseName}: skipped in ${engine}, whose automation has no ${lacking.join(', ')}`);
    return 77;
  }
  const pageFolder = path.join(webBuild, 'page');
  for (const f of [path.join(pageFolder, 'index.html'), path.join(pageFolder, 'zarvo.wasm'), viewCheck]) {
    if (!existsSync(f)) {
      console.error(`page_e2e ${caseName}: ${f} is not built`);
      return 1;
    }
  }
  const site = await serve(pageFolder, [testFolder]);
  let browser;
  try {
    let note;
    ({ browser, note } = await launch(log, gameViewport, launchWith[caseName], engine));
    await cases[caseName](browser, note, site.url, site);
    return 0;
  } catch (e) {
    console.error(`page_e2e ${caseName}: ${[Failure, TimedOut, NotThere].some((c) => e instanceof c) ? e.message : e.stack}`);
    console.error(`(the ${engine} browser's log: ${log})`);
    return 1;
  } finally {
    await browser?.close().catch(() => {});
    await site.close();
  }
}

const status = await main();
if (status !== 1 && !process.env.ZARVO_E2E_KEEP) rmSync(work, { recursive: true, force: true });
process.exit(status);
