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
//   bytes, slow load        what the page fetches, and from the
//                           navigation to the help dialog on a phone's
//                           link (10 Mbit/s, 40 ms each way, the cache
//                           off: DevTools' Network.emulateNetworkConditions),
//                           the page as built against the same page with
//                           its data package left uncompressed (packed
//                           here by the build's file_packager without
//                           --lz4), which is what the page fetched before
//                           it was compressed;
//   at rest, dragging       the game at rest on its page, and with the left
//                           button held and moved a step every 16 ms: the
//                           frames it drew a second, the screen's refreshes
//                           a second (the page's animation frames), and the
//                           CPU the page's renderer process and the GPU
//                           process took (in cores, from /proc); against
//                           the least page that draws the same scene into
//                           the same target once an animation frame
//                           (floorPage below), in the same browser: the
//                           ratio is what the game's own work costs.
//   node bench/web.mjs WEB_BUILD [ROUNDS] [SECONDS] [SHOT.png]
// With SHOT.png the floor page's picture is kept there, to be looked at.
// With ZARVO_WEB_BEFORE naming another web build tree (an earlier build of
// the game), its page is measured the same way in the same run, before
// the game's, so that the two can be compared.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';

import { launch, newPage, waitUntil } from '../tests/e2e_web/browser.mjs';
import { serve } from '../tests/e2e_web/server.mjs';

const [webBuild, roundsArg, secondsArg, floorShot] = process.argv.slice(2);
const rounds = Number(roundsArg ?? 5);
const seconds = Number(secondsArg ?? 4);
const slowRounds = 3;
if (!webBuild) {
  console.error('usage: node bench/web.mjs WEB_BUILD [ROUNDS] [SECONDS] [SHOT.png]');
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

// The CPU time so far, in seconds, of the browser's processes of KIND
// (--type=renderer, --type=gpu-process): those under the browser's own
// process, read from /proc.
const ticks = 100;  // USER_HZ, the unit of /proc/PID/stat's times on Linux
function cpuOf(browser, kind) {
  const root = browser.process()?.pid;
  const parents = new Map();
  const kinds = new Map();
  const times = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
      kinds.set(Number(entry), readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes(`--type=${kind}`));
    } catch {
      // gone meanwhile
    }
  }
  const under = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === root) return true;
    return false;
  };
  let total = 0;
  for (const [pid, is] of kinds) if (is && under(pid)) total += times.get(pid);
  return total;
}

// Over the bench's seconds: the frames drawn a second (COUNT's frames),
// the screen's refreshes a second (the page's animation frames), and the
// renderer's and the GPU process's CPU in cores. ACT (which must wait a
// while each time) runs again and again meanwhile.
async function measure(browser, page, count, act = null) {
  await page.evaluate(() => {
    if (window.zarvoRefreshes !== undefined) return;
    window.zarvoRefreshes = 0;
    const tick = () => {
      window.zarvoRefreshes += 1;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const start = { ...(await page.evaluate(count)), refreshes: await page.evaluate(() => window.zarvoRefreshes),
                  renderer: cpuOf(browser, 'renderer'), gpu: cpuOf(browser, 'gpu-process'), wall: Date.now() };
  let acting = true;
  const actor = (async () => {
    while (act && acting) await act();
  })();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  acting = false;
  await actor;
  const end = { ...(await page.evaluate(count)), refreshes: await page.evaluate(() => window.zarvoRefreshes),
                renderer: cpuOf(browser, 'renderer'), gpu: cpuOf(browser, 'gpu-process'), wall: Date.now() };
  const s = (end.at - start.at) / 1000;
  const wall = (end.wall - start.wall) / 1000;
  return { fps: (end.frames - start.frames) / s, refreshes: (end.refreshes - start.refreshes) / s,
           renderer: (end.renderer - start.renderer) / wall, gpu: (end.gpu - start.gpu) / wall };
}

const gameFrames = () => ({ frames: window.zarvoPage.frames, at: performance.now() });

// The left button held over the middle of the picture, moved 20 pixels up
// and down in turn, a move every 16 ms: the slice turns a step back and
// forth, never as far as a quarter turn.
function dragger(page) {
  let up = true;
  return async () => {
    await page.mouse.move(512, up ? 380 : 400);
    up = !up;
    await new Promise((resolve) => setTimeout(resolve, 16));
  };
}

async function gameRound(browser, note, url) {
  const page = await newPage(browser, note);
  await page.evaluateOnNewDocument(watchStart);
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  const t = await waitUntil(page, 'the game presented no frame', 60, () =>
    window.zarvoBench.first !== null && { ...window.zarvoBench });
  const rest = await measure(browser, page, gameFrames);
  await page.mouse.move(512, 400);
  await page.mouse.down({ button: 'left' });
  const dragging = await measure(browser, page, gameFrames, dragger(page));
  await page.mouse.up({ button: 'left' });
  await page.close();
  return { help: t.help, close: t.first - t.closed, first: t.first, rest, dragging };
}

// The page loaded over a phone's link: the bytes of every response and
// the moment the help dialog opened, QUERY after the page's address.
const link = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
async function slowLoad(browser, note, url, query = '') {
  const page = await newPage(browser, note);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', link);
  await page.evaluateOnNewDocument(watchStart);
  await page.goto(url + query, { waitUntil: 'load', timeout: 120000 });
  const help = await waitUntil(page, 'the help box did not open over the slow link', 120, () =>
    window.zarvoBench.help !== null && window.zarvoBench.help);
  // The bytes as the page's resource timing counts them (DevTools' own
  // count misses a download read as a stream, as the page reads its data
  // package, when the link is slowed).
  const bytes = await page.evaluate(() => [...performance.getEntriesByType('navigation'),
    ...performance.getEntriesByType('resource')].reduce((n, e) => n + e.transferSize, 0));
  await page.close();
  return { help, bytes };
}

// The page's data package packed again without compression, beside the
// floor page, as the package NAME (the page loads it for ?data=NAME).
function plainPackage(folder, name) {
  const cache = readFileSync(path.join(webBuild, 'CMakeCache.txt'), 'utf8');
  const packager = /^ZARVO_FILE_PACKAGER:FILEPATH=(.*)$/m.exec(cache)?.[1];
  if (!packager) throw new Error(`${webBuild}/CMakeCache.txt names no file_packager`);
  execFileSync(packager, [path.join(folder, `${name}.data`), '--preload', 'cube.dat@/cube.dat', 'textures@/textures',
                          `--js-output=${path.join(folder, `${name}.data.js`)}`], { cwd: webBuild, stdio: 'ignore' });
}

// The floor the game's frames stand on: the least page that draws the
// same scene the same way, and yields to the browser as the game does.
// It reads cube.dat and the pictures beside the page, and every frame
// clears a 1024x768 target of 16-bit colour (R5G6B5) and 16-bit depth,
// draws the 27 cubies (one draw each, the plain picture), the nine of the
// selected slice again at the same depth with the highlight of the moment,
// and the framing picture over it all, blended by its alpha (pure blue
// keyed out), then draws the target into the canvas, and draws again at
// the next animation frame, as the game's present waits for it. The camera
// is the game's at the start: azimuth 310, elevation 0.5, its left-handed
// look-at and perspective. With ?errors it also reads WebGL's error once a
// frame, as the game's device did at every present: in Chromium that waits
// for the GPU process to have drawn the frame, where the page alone would
// go on while it draws.
const floorPage = `<!doctype html><html><body style="margin:0;background:#000;overflow:hidden">
<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh;display:block"></canvas><script>
"use strict";
window.floor = { frames: 0, ready: false };
(async () => {
  const canvas = document.getElementById('c');
  canvas.width = innerWidth; canvas.height = innerHeight;
  const gl = canvas.getContext('webgl2', { antialias: false });
  const W = 1024, H = 768;
  const numbers = (await (await fetch('cube.dat')).text()).split(/[\\s,]+/).filter((t) => t).map(Number);
  // 27 cubies of 36 vertices: x y z, colour (ARGB as a signed 32-bit
  // number), texture coordinates by vertex index as the game gives them.
  const vertices = new ArrayBuffer(972 * 24);
  const f = new Float32Array(vertices), u = new Uint8Array(vertices);
  let a = 0, b = 0;
  for (let v = 0; v < 972; ++v) {
    f[v * 6] = numbers[v * 4]; f[v * 6 + 1] = numbers[v * 4 + 1]; f[v * 6 + 2] = numbers[v * 4 + 2];
    const c = numbers[v * 4 + 3] >>> 0;
    u.set([(c >> 16) & 255, (c >> 8) & 255, c & 255, c >>> 24], v * 24 + 12);
    f[v * 6 + 4] = a; f[v * 6 + 5] = b;
    if (b) a = a ? 0 : -1;
    b = b ? 0 : -1;
  }
  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STATIC_DRAW);
  const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, '#version 300 es\\nprecision highp float;\\n' + text); gl.compileShader(s); return s; };
  const program = (vs, fs) => { const p = gl.createProgram(); gl.attachShader(p, shader(gl.VERTEX_SHADER, vs)); gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fs)); gl.linkProgram(p); return p; };
  const lit = program(\`layout(location=0) in vec3 position; layout(location=1) in vec4 diffuse; layout(location=2) in vec2 uv;
    uniform mat4 wvp; out vec4 colour; out vec2 texcoord;
    void main() { vec4 p = wvp * vec4(position, 1.0); gl_Position = vec4(p.x, p.y, 2.0 * p.z - p.w, p.w); colour = diffuse; texcoord = uv; }\`,
    \`in vec4 colour; in vec2 texcoord; uniform sampler2D picture; out vec4 result;
    void main() { vec4 t = texture(picture, texcoord); result = vec4(t.rgb * colour.rgb, t.a); }\`);
  const quad = \`const vec2 corners[4] = vec2[4](vec2(-1,-1), vec2(1,-1), vec2(-1,1), vec2(1,1)); out vec2 uv;
    void main() { vec2 c = corners[gl_VertexID]; uv = c * 0.5 + 0.5; gl_Position = vec4(c, 0.0, 1.0); }\`;
  const overlay = program(quad, \`in vec2 uv; uniform sampler2D picture; out vec4 result;
    void main() { result = texture(picture, vec2(uv.x, 1.0 - uv.y)); }\`);
  const present = program(quad, \`in vec2 uv; uniform sampler2D picture; out vec4 result;
    void main() { result = texture(picture, uv); }\`);
  const vao = gl.createVertexArray();
  gl.bindVertexArray(vao);
  gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 24, 0);
  gl.enableVertexAttribArray(1); gl.vertexAttribPointer(1, 4, gl.UNSIGNED_BYTE, true, 24, 12);
  gl.enableVertexAttribArray(2); gl.vertexAttribPointer(2, 2, gl.FLOAT, false, 24, 16);
  const empty = gl.createVertexArray();
  // The pictures, as the game loads them: the cubies' at 128x128 in 5-6-5,
  // point sampled and wrapping; the frame at its size, blue keyed out.
  const pixels = async (name, w, h) => {
    const img = new Image(); img.src = 'textures/' + name; await img.decode();
    const c2 = new OffscreenCanvas(w, h).getContext('2d'); c2.imageSmoothingEnabled = false;
    c2.drawImage(img, 0, 0, w, h); return c2.getImageData(0, 0, w, h).data;
  };
  const texture = (w, h, internal, format, type, data) => {
    const t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, internal, w, h, 0, format, type, data);
    for (const [k, v] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST]]) gl.texParameteri(gl.TEXTURE_2D, k, v);
    return t;
  };
  const cubies = [];
  for (let i = 0; i < 5; ++i) {
    const p = await pixels('wtbk' + i + '.bmp', 128, 128), t = new Uint16Array(128 * 128);
    for (let k = 0; k < t.length; ++k) t[k] = ((p[4 * k] >> 3) << 11) | ((p[4 * k + 1] >> 2) << 5) | (p[4 * k + 2] >> 3);
    cubies.push(texture(128, 128, gl.RGB565, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, t));
  }
  const fp = await pixels('frame.bmp', W, H);
  for (let k = 0; k < fp.length; k += 4) if (fp[k] === 0 && fp[k + 1] === 0 && fp[k + 2] === 255) fp[k + 3] = 0;
  const frame = texture(W, H, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, fp);
  // The target.
  const colour = texture(W, H, gl.RGB565, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, null);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  const depth = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, depth);
  gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_COMPONENT16, W, H);
  const target = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, target);
  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, colour, 0);
  gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_ATTACHMENT, gl.RENDERBUFFER, depth);
  // The camera: view * projection, rows as stored, read by GLSL as columns.
  const sub = (p, q) => p.map((x, i) => x - q[i]), dot = (p, q) => p.reduce((s, x, i) => s + x * q[i], 0);
  const cross = (p, q) => [p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]];
  const unit = (p) => p.map((x) => x / Math.hypot(...p));
  const az = 310 * Math.PI / 180, el = 0.5;
  const eye = [25 * Math.cos(el) * Math.cos(az), 25 * Math.cos(el) * Math.sin(az), 25 * Math.sin(el)];
  const at = [2 * Math.sin(az), -2 * Math.cos(az), 0];
  const z = unit(sub(at, eye)), x = unit(cross([0, 0, 1], z)), y = cross(z, x);
  const view = [x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, -dot(x, eye), -dot(y, eye), -dot(z, eye), 1];
  const ys = 1 / Math.tan(Math.PI / 8), zn = 0.1, zf = 500;
  const proj = [ys, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0];
  const wvp = new Float32Array(16);
  for (let r = 0; r < 4; ++r) for (let c = 0; c < 4; ++c) for (let k = 0; k < 4; ++k) wvp[r * 4 + c] += view[r * 4 + k] * proj[k * 4 + c];
  gl.useProgram(lit); gl.uniformMatrix4fv(gl.getUniformLocation(lit, 'wvp'), false, wvp);
  const scale = Math.min(canvas.width / W, canvas.height / H);
  const to = [Math.round((canvas.width - W * scale) / 2), Math.round((canvas.height - H * scale) / 2), Math.round(W * scale), Math.round(H * scale)];
  const start = performance.now();
  const readErrors = new URLSearchParams(location.search).has('errors');
  window.floor.ready = true;
  function draw() {
    gl.bindFramebuffer(gl.FRAMEBUFFER, target); gl.viewport(0, 0, W, H);
    gl.clearColor(0, 0, 0, 1); gl.clearDepth(1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.enable(gl.DEPTH_TEST); gl.depthFunc(gl.LEQUAL); gl.disable(gl.BLEND);
    gl.useProgram(lit); gl.bindVertexArray(vao);
    gl.bindTexture(gl.TEXTURE_2D, cubies[0]);
    for (let i = 0; i < 27; ++i) gl.drawArrays(gl.TRIANGLES, i * 36, 36);
    gl.bindTexture(gl.TEXTURE_2D, cubies[1 + (Math.floor((performance.now() - start) / 150) % 4)]);
    for (let i = 0; i < 9; ++i) gl.drawArrays(gl.TRIANGLES, i * 36, 36);
    gl.useProgram(overlay); gl.bindVertexArray(empty); gl.bindTexture(gl.TEXTURE_2D, frame);
    gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA); gl.disable(gl.DEPTH_TEST);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clear(gl.COLOR_BUFFER_BIT); gl.disable(gl.BLEND);
    gl.viewport(...to); gl.useProgram(present); gl.bindTexture(gl.TEXTURE_2D, colour);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    if (readErrors) gl.getError();
    window.floor.frames += 1;
    requestAnimationFrame(draw);
  }
  draw();
})();
</script></body></html>`;

async function floorRound(browser, note, url, query = '') {
  const page = await newPage(browser, note);
  await page.goto(`${url}zarvo-bench-floor.html${query}`, { waitUntil: 'load', timeout: 60000 });
  await waitUntil(page, 'the floor page drew nothing', 30, () => window.floor.frames > 2);
  const rest = await measure(browser, page, () => ({ frames: window.floor.frames, at: performance.now() }));
  await page.close();
  return rest;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

const work = mkdtempSync(path.join(os.tmpdir(), 'zarvo-web-bench-'));
// The floor page is served beside the game's, from a folder of its own.
const floorFolder = path.join(work, 'floor');
mkdirSync(floorFolder);
writeFileSync(path.join(floorFolder, 'zarvo-bench-floor.html'), floorPage);
const before = process.env.ZARVO_WEB_BEFORE;
const site = await serve(webBuild, [floorFolder]);
const beforeSite = before ? await serve(before, [floorFolder]) : null;
let browser;
let status = 0;
try {
  let note;
  ({ browser, note } = await launch(path.join(work, 'chromium.log')));
  console.log(`browser: ${await browser.version()}, WebGL2 on SwiftShader; machine: ${os.cpus().length} CPUs, ` +
              `load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  // A round of each first, not counted: the browser's caches warm.
  await gameRound(browser, note, site.url);
  await floorRound(browser, note, site.url);
  if (floorShot) {
    const page = await newPage(browser, note);
    await page.goto(`${site.url}zarvo-bench-floor.html`, { waitUntil: 'load', timeout: 60000 });
    await waitUntil(page, 'the floor page drew nothing', 30, () => window.floor.frames > 2);
    await page.screenshot({ path: floorShot, type: 'png' });
    await page.close();
  }
  const game = [];
  const earlier = [];
  const floor = [];
  const checked = [];
  for (let r = 0; r < rounds; ++r) {
    // The order turns every round, so that the machine's drift falls on all.
    const each = [
      async () => game.push(await gameRound(browser, note, site.url)),
      async () => checked.push(await floorRound(browser, note, site.url, '?errors')),
      async () => floor.push(await floorRound(browser, note, site.url)),
      ...(beforeSite ? [async () => earlier.push(await gameRound(browser, note, beforeSite.url))] : []),
    ];
    for (let i = 0; i < each.length; ++i) await each[(i + r) % each.length]();
  }
  // Over the slow link, the page as built and with the package plain.
  plainPackage(floorFolder, 'plain');
  const slow = [];
  const plain = [];
  for (let r = 0; r < slowRounds; ++r) {
    slow.push(await slowLoad(browser, note, site.url));
    plain.push(await slowLoad(browser, note, site.url, '?data=plain'));
  }
  const ms = (x) => `${x.toFixed(0)} ms`;
  const mid = (runs, pick) => median(runs.map(pick));
  const line = (name, runs, pick = (x) => x) => {
    const fps = mid(runs, (x) => pick(x).fps);
    const refreshes = mid(runs, (x) => pick(x).refreshes);
    console.log(`${name.padEnd(27)}${fps.toFixed(1)} frames a second (screen ${refreshes.toFixed(1)}), ` +
                `renderer ${mid(runs, (x) => pick(x).renderer).toFixed(2)} and GPU process ` +
                `${mid(runs, (x) => pick(x).gpu).toFixed(2)} cores`);
    return fps;
  };
  const report = (name, runs) => {
    console.log(`${name} load -> help box       ${ms(median(runs.map((g) => g.help)))}`);
    console.log(`${name} help closed -> frame   ${ms(median(runs.map((g) => g.close)))}`);
    console.log(`${name} load -> first frame    ${ms(median(runs.map((g) => g.first)))}`);
    const rest = line(`${name} at rest`, runs, (g) => g.rest);
    line(`${name} dragging`, runs, (g) => g.dragging);
    return rest;
  };
  if (beforeSite) report('before', earlier);
  const gameFps = report('web', game);
  const floorFps = line('least page', floor);
  const checkedFps = line('least page reading errors', checked);
  console.log(`web at rest against the least page: ratio ${(gameFps / floorFps).toFixed(2)}; against it reading ` +
              `WebGL's error once a frame: ${(gameFps / checkedFps).toFixed(2)}`);
  const mb = (x) => `${(x / 1e6).toFixed(2)} MB`;
  const [slowBytes, plainBytes] = [median(slow.map((l) => l.bytes)), median(plain.map((l) => l.bytes))];
  const [slowHelp, plainHelp] = [median(slow.map((l) => l.help)), median(plain.map((l) => l.help))];
  console.log(`web page fetched           ${mb(slowBytes)} (with the data package plain ${mb(plainBytes)}; ` +
              `ratio ${(slowBytes / plainBytes).toFixed(2)})`);
  console.log(`web load -> help, 10 Mbit/s 40 ms  ${ms(slowHelp)} (with the data package plain ${ms(plainHelp)}; ` +
              `ratio ${(slowHelp / plainHelp).toFixed(2)})`);
  console.log(`(${rounds} rounds, medians; counted over ${seconds} s each; ${slowRounds} rounds over the slow link)`);
} catch (e) {
  console.error(`bench/web.mjs: ${e.message} (the browser's log: ${path.join(work, 'chromium.log')})`);
  status = 1;
} finally {
  await browser?.close().catch(() => {});
  await site.close();
  await beforeSite?.close();
}
if (status === 0) rmSync(work, { recursive: true, force: true });
process.exit(status);
