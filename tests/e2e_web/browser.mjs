// The browsers the page is played in, each driven as its own automation
// allows, behind one small page API (puppeteer's, as far as the tests use
// it) so that every case is written once:
//   chromium  Debian's Chromium (/usr/bin/chromium unless ZARVO_CHROMIUM
//             names another), headless, through puppeteer-core over the
//             DevTools protocol; WebGL2 on ANGLE over SwiftShader, the CPU's
//             own renderer, so that a machine without a GPU draws the same
//             pictures;
//   firefox   Debian's Firefox ESR (/usr/bin/firefox-esr unless
//             ZARVO_FIREFOX), through the same puppeteer-core over WebDriver
//             BiDi, with a window on the display (headless Firefox gives no
//             WebGL 2 here); WebGL on Mesa's llvmpipe;
//   webkit    WebKitGTK, the engine family of Safari: its MiniBrowser driven
//             by Debian's WebKitWebDriver over classic WebDriver through
//             selenium-webdriver, with a window on the display.
// No browser is downloaded. Everything the browser and the page say goes
// to one log file, not to the test's output.
//
// What an engine's automation cannot do is named in `lacks`: a case that
// needs it says so and is skipped there.
import { spawn, execFileSync } from 'node:child_process';
import { appendFileSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);

// What the tests say in one plain line: a wait that ran out, a browser
// that cannot be started.
export class TimedOut extends Error {}
export class NotThere extends Error {}

function loadModule(name) {
  try {
    return require(path.join(here, 'node_modules', name));
  } catch (e) {
    throw new NotThere(`${name} is not installed in ${here} (scripts/install-deps.sh web-test): ${e.message.split('\n')[0]}`);
  }
}

export const chromium = process.env.ZARVO_CHROMIUM || '/usr/bin/chromium';
const firefox = process.env.ZARVO_FIREFOX || '/usr/bin/firefox-esr';
const webkitDriver = process.env.ZARVO_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
// Debian's MiniBrowser, in the multiarch folder of the machine's libraries.
function miniBrowser() {
  if (process.env.ZARVO_MINIBROWSER) return process.env.ZARVO_MINIBROWSER;
  let triplet = '';
  try {
    triplet = execFileSync('dpkg-architecture', ['-qDEB_HOST_MULTIARCH'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch {
    triplet = `${process.arch === 'arm64' ? 'aarch64' : 'x86_64'}-linux-gnu`;
  }
  return `/usr/lib/${triplet}/webkit2gtk-4.1/MiniBrowser`;
}

// What each engine's automation cannot do: emulate a touch screen (a
// phone's viewport with touches put on it by the DevTools protocol), ask
// the rest of the DevTools protocol (an app's manifest and installability,
// the network cut off), or put one of its tabs in front of another.
export const engines = {
  chromium: { lacks: [] },
  firefox: { lacks: ['touch', 'devtools'] },
  webkit: { lacks: ['touch', 'devtools', 'tabs'] },
};

// The page is shown at the game's own size unless asked otherwise.
export const gameViewport = { width: 1024, height: 768 };

// Launches ENGINE's browser; what it and its pages say is appended to LOG.
// With webgl2 false it gives its pages no WebGL 2. Answers { browser,
// note }: browser.newPage() (through newPage below), browser.close().
export async function launch(log, viewport = gameViewport, { webgl2 = true } = {}, engine = 'chromium') {
  const start = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit }[engine];
  if (!start) throw new NotThere(`no engine ${engine} (one of ${Object.keys(engines).join(', ')})`);
  writeFileSync(log, `${new Date().toISOString()} ${engine}\n`);
  const note = (line) => appendFileSync(log, `${line}\n`);
  const browser = await start(log, viewport, webgl2);
  note(`browser ${await browser.version()}`);
  return { browser, note };
}

async function launchChromium(log, viewport, webgl2) {
  const puppeteer = loadModule('puppeteer-core');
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
  followOutput(browser.process(), log);
  return browser;
}

async function launchFirefox(log, viewport, webgl2) {
  const puppeteer = loadModule('puppeteer-core');
  if (!existsSync(firefox)) throw new NotThere(`no Firefox at ${firefox} (scripts/install-deps.sh web-test)`);
  if (!process.env.DISPLAY) throw new NotThere('Firefox needs a display here (scripts/with-display.sh)');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefox,
    headless: false,
    args: [`--width=${viewport.width}`, `--height=${viewport.height}`],
    defaultViewport: viewport,
    extraPrefsFirefox: { 'webgl.enable-webgl2': webgl2 },
    dumpio: false,
    protocolTimeout: 120000,
  });
  followOutput(browser.process(), log);
  return browser;
}

function followOutput(proc, log) {
  proc?.stderr?.on('data', (d) => appendFileSync(log, d));
  proc?.stdout?.on('data', (d) => appendFileSync(log, d));
}

// A new page whose console and errors go to the log; the lines it wrote
// to the console are kept (consoleLines below).
export async function newPage(browser, note) {
  const page = await browser.newPage();
  if (page instanceof WebDriverPage) return page;
  // puppeteer sends a screen-orientation override beside every viewport,
  // which Firefox ESR before 141 (Debian 12's 140) does not know: the
  // viewport is set all the same, and the page is waited for until it has
  // that size.
  const setViewport = page.setViewport.bind(page);
  page.setViewport = async (viewport) => {
    try {
      await setViewport(viewport);
    } catch (e) {
      if (!String(e.message).includes('setScreenOrientationOverride')) throw e;
      await page.waitForFunction((w, h) => window.innerWidth === w && window.innerHeight === h, { timeout: 20000 },
                                 viewport.width, viewport.height);
    }
  };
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

// The lines the page has written to its console so far.
export async function consoleLines(page) {
  return page instanceof WebDriverPage ? page.consoleLines() : page.consoleLines;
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

// --- WebKitGTK through WebDriver ----------------------------------------------

async function freePort() {
  const server = createServer();
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// WebKitWebDriver on a port of its own, answering once its /status does.
async function startDriver(log) {
  if (!existsSync(webkitDriver)) throw new NotThere(`no WebKitWebDriver at ${webkitDriver} (scripts/install-deps.sh web-test)`);
  const binary = miniBrowser();
  if (!existsSync(binary)) throw new NotThere(`no MiniBrowser at ${binary} (scripts/install-deps.sh web-test)`);
  if (!process.env.DISPLAY) throw new NotThere('WebKitGTK needs a display here (scripts/with-display.sh)');
  const port = await freePort();
  // In a process group of its own, with the MiniBrowser it starts and that
  // one's web processes, so that closing ends them all.
  const proc = spawn(webkitDriver, [`--port=${port}`, '--host=127.0.0.1'], { stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  followOutput(proc, log);
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 200; ++i) {
    if (proc.exitCode !== null) throw new NotThere(`WebKitWebDriver ended at once (status ${proc.exitCode})`);
    try {
      if ((await fetch(`${url}/status`)).ok) return { proc, url, binary };
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  await endGroup(proc);
  throw new NotThere('WebKitWebDriver did not answer within 5 s');
}

// Ends the driver's process group (the driver, its MiniBrowser and that
// one's processes) and waits, up to 5 s, until none of it is left.
async function endGroup(proc) {
  const signal = (sig) => {
    try {
      process.kill(-proc.pid, sig);
      return true;
    } catch {
      return false;  // none left
    }
  };
  if (!signal('SIGTERM')) return;
  for (let i = 0; i < 100; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    if (!signal(0)) return;
  }
  signal('SIGKILL');
}

async function launchWebKit(log, viewport, webgl2) {
  const { Builder } = loadModule('selenium-webdriver');
  const driverProcess = await startDriver(log);
  const args = ['--automation'];
  if (!webgl2) args.push('--enable-webgl=false');
  let driver;
  try {
    driver = await new Builder().usingServer(driverProcess.url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: driverProcess.binary, args },
    }).build();
  } catch (e) {
    await endGroup(driverProcess.proc);
    throw new NotThere(`WebKitWebDriver could not start MiniBrowser: ${e.message.split('\n')[0]}`);
  }
  return new WebDriverBrowser(driver, driverProcess.proc, viewport);
}

// One MiniBrowser window is the browser and its one page: WebKitGTK's
// automation opens no second top-level browsing context that the tests
// would need, and a case's pages follow one another.
class WebDriverBrowser {
  constructor(driver, proc, viewport) {
    this.driver = driver;
    this.proc = proc;
    this.defaultViewport = viewport;
    this.page = null;
  }

  async version() {
    const caps = await this.driver.getCapabilities();
    return `${caps.get('browserName')} ${caps.get('browserVersion')}`;
  }

  async newPage() {
    if (this.page) await this.page.close();
    this.page = new WebDriverPage(this.driver);
    await this.page.setViewport(this.defaultViewport);
    return this.page;
  }

  async close() {
    try {
      await this.driver.quit();
    } finally {
      await endGroup(this.proc);
    }
  }
}

// The keys by puppeteer's names, as WebDriver sends them.
const webDriverKeys = {
  Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Control: '\uE009', Shift: '\uE008', Alt: '\uE00A',
  F5: '\uE035', F11: '\uE03B',
};
function webDriverKey(name) {
  if (webDriverKeys[name]) return webDriverKeys[name];
  if (/^Key[A-Z]$/.test(name)) return name.slice(3).toLowerCase();
  if (name.length === 1) return name;
  throw new NotThere(`no WebDriver key for ${name}`);
}

const buttons = { left: 0, middle: 1, right: 2 };

// The part of puppeteer's Page the cases use, on WebDriver.
class WebDriverPage {
  constructor(driver) {
    this.driver = driver;
    this.size = null;
    this.closed = false;
    const actions = () => driver.actions();
    const at = { x: 0, y: 0 };
    this.keyboard = {
      down: (key) => actions().keyDown(webDriverKey(key)).perform(),
      up: (key) => actions().keyUp(webDriverKey(key)).perform(),
      press: (key) => actions().keyDown(webDriverKey(key)).keyUp(webDriverKey(key)).perform(),
    };
    this.mouse = {
      move: (x, y) => {
        at.x = Math.round(x);
        at.y = Math.round(y);
        return actions().move({ x: at.x, y: at.y, duration: 0 }).perform();
      },
      down: ({ button = 'left' } = {}) => actions().press(buttons[button]).perform(),
      up: ({ button = 'left' } = {}) => actions().release(buttons[button]).perform(),
    };
  }

  // The window sized so that its viewport (the page's own pixels) is
  // VIEWPORT: the window's frame and toolbar are measured and added, again
  // until the viewport has the size (a busy machine resizes late).
  async setViewport(viewport) {
    if (viewport.hasTouch || viewport.isMobile) throw new NotThere('WebKitGTK\'s WebDriver cannot emulate a touch screen');
    const window = this.driver.manage().window();
    for (let i = 0; ; ++i) {
      const [w, h] = await this.driver.executeScript('return [innerWidth, innerHeight]');
      if (w === viewport.width && h === viewport.height) break;
      if (i === 100) throw new TimedOut(`the window's viewport stayed ${w}x${h}, not ${viewport.width}x${viewport.height}`);
      const rect = await window.getRect();
      await window.setRect({ width: rect.width + viewport.width - w, height: rect.height + viewport.height - h });
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    this.size = { width: viewport.width, height: viewport.height };
  }

  viewport() {
    return this.size;
  }

  // The page loaded; its console's lines are kept from then on (the
  // game's own lines come later, through the page's print functions).
  async goto(url) {
    await this.driver.get(url);
    await this.driver.executeScript(`
      window.zarvoConsole = [];
      for (const kind of ['log', 'info', 'warn', 'error']) {
        const write = console[kind].bind(console);
        console[kind] = (...words) => { window.zarvoConsole.push(words.join(' ')); write(...words); };
      }
      window.addEventListener('error', (e) => window.zarvoConsole.push('page error: ' + e.message));
      window.addEventListener('unhandledrejection', (e) => window.zarvoConsole.push('page error: ' + e.reason));`);
  }

  evaluate(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }

  async waitForFunction(fn, { timeout, polling }, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return { jsonValue: async () => value };
      if (Date.now() > until) {
        const e = new Error('waiting failed');
        e.name = 'TimeoutError';
        throw e;
      }
      await new Promise((resolve) => setTimeout(resolve, polling));
    }
  }

  async consoleLines() {
    return (await this.driver.executeScript('return window.zarvoConsole || []')) ?? [];
  }

  async click(selector) {
    const { By } = loadModule('selenium-webdriver');
    await (await this.driver.findElement(By.css(selector))).click();
  }

  // The viewport's picture (CLIP of it), as a PNG at PATH.
  async screenshot({ path: file, clip }) {
    writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
    if (clip) {
      const geometry = `${Math.round(clip.width)}x${Math.round(clip.height)}+${Math.round(clip.x)}+${Math.round(clip.y)}`;
      execFileSync('convert', [file, '-crop', geometry, '+repage', file]);
    }
    return readFileSync(file);
  }

  async close() {
    if (this.closed) return;
    this.closed = true;
    await this.driver.get('about:blank');
  }
}
