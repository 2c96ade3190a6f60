// Headless Chromium (Debian's, /usr/bin/chromium unless ZARVO_CHROMIUM
// names another) driven through puppeteer-core, which downloads no
// browser. WebGL2 runs there on ANGLE over SwiftShader, the CPU's own
// renderer, so that a machine without a GPU draws the same pictures.
// Everything the browser and the page say goes to one log file, not to
// the test's output.
import { appendFileSync, existsSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);

// What the tests say in one plain line: a wait that ran out, a browser
// that cannot be started.
export class TimedOut extends Error {}
export class NotThere extends Error {}

function loadPuppeteer() {
  try {
    return require(path.join(here, 'node_modules', 'puppeteer-core'));
  } catch (e) {
    throw new NotThere(`puppeteer-core is not installed in ${here} (scripts/install-deps.sh web-test): ${e.message.split('\n')[0]}`);
  }
}

export const chromium = process.env.ZARVO_CHROMIUM || '/usr/bin/chromium';

// The page is shown at the game's own size unless asked otherwise.
export const gameViewport = { width: 1024, height: 768 };

// Launches the browser; what it and its pages say is appended to LOG.
// With webgl2 false it gives its pages no WebGL 2.
export async function launch(log, viewport = gameViewport, { webgl2 = true } = {}) {
  writeFileSync(log, `${new Date().toISOString()} ${chromium}\n`);
  const note = (line) => appendFileSync(log, `${line}\n`);
  const puppeteer = loadPuppeteer();
  const args = [
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--ignore-gpu-blocklist',
    // A page in the background or hidden is not slowed down: the game's
    // frames and timers keep their pace.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    '--no-first-run',
    '--no-default-browser-check',
    `--window-size=${viewport.width},${viewport.height}`,
  ];
  if (!webgl2) args.push('--disable-webgl2');
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (!existsSync(chromium)) throw new NotThere(`no Chromium at ${chromium} (scripts/install-deps.sh web-test)`);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
    defaultViewport: viewport,
    dumpio: false,
    protocolTimeout: 120000,
  });
  const proc = browser.process();
  proc?.stderr?.on('data', (d) => appendFileSync(log, d));
  proc?.stdout?.on('data', (d) => appendFileSync(log, d));
  note(`browser ${await browser.version()}`);
  return { browser, note };
}

// A new page whose console and errors go to the log; the lines it wrote
// to the console are kept in page.consoleLines.
export async function newPage(browser, note) {
  const page = await browser.newPage();
  page.consoleLines = [];
  page.on('console', (m) => {
    page.consoleLines.push(m.text());
    note(`console.${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => note(`page error: ${e.message}`));
  page.on('requestfailed', (r) => note(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    if (r.status() >= 400) note(`HTTP ${r.status()}: ${r.url()}`);
  });
  return page;
}

// Runs FN(...ARGS) on the page until it answers something true, every
// few milliseconds, for up to SECONDS; throws WHAT on running out.
export async function waitUntil(page, what, seconds, fn, ...args) {
  try {
    const handle = await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 20 }, ...args);
    return await handle.jsonValue();
  } catch (e) {
    if (e.name === 'TimeoutError') throw new TimedOut(`${what} within ${seconds} s`);
    throw e;
  }
}
