// What the browser tests and the start-time measure share: the web build served on a free
// loopback port, and a browser of Debian's (never a downloaded one) in a profile of its own:
// Chromium rendering WebGL2 through SwiftShader, headless, or, with CT_BROWSER=firefox, Firefox
// ESR through WebDriver BiDi. Headless Firefox gives no WebGL2 on a machine without a GPU, so it
// runs in a window: browser_test.sh puts it on a virtual screen (Xvfb), where Mesa's llvmpipe
// draws. close() stops the browser and the server and removes the profile.
import { createServer } from 'node:http';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
export const browserName = process.env.CT_BROWSER || 'chromium';

function findProgram(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error(`${name} is not installed (scripts/deps.sh web installs it)`);
  }
}

// The browser alone, in a fresh profile; close() ends it and removes the profile.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), `cubetiles-${browserName}-`));
  let browser;
  try {
    if (browserName === 'firefox') {
      browser = await puppeteer.launch({ browser: 'firefox', executablePath: findProgram('firefox-esr'), headless: false,
        userDataDir: profile, args: ['--width=540', '--height=960'],
        extraPrefsFirefox: {
          // Touch events as on a phone (emscripten's touch callbacks listen for them).
          'dom.w3c_touch_events.enabled': 1, 'dom.w3c_touch_events.legacy_apis.enabled': true, 'dom.maxtouchpoints.testing.value': 5,
          'browser.shell.checkDefaultBrowser': false,
          'datareporting.policy.dataSubmissionEnabled': false,
          'app.update.enabled': false,
        } });
    } else if (browserName === 'chromium') {
      const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--window-size=540,960'];
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      browser = await puppeteer.launch({ executablePath: findProgram('chromium'), headless: true, args, userDataDir: profile });
    } else {
      throw new Error(`CT_BROWSER is chromium or firefox, not ${browserName}`);
    }
  } catch (e) {
    rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// The player's server, scripts/serve_web.py, on the loopback: start(port) serves the site
// (port 0 takes a free one) and resolves to its port once it answers; stop() ends it, so the
// browser finds no network there.
export function playerServer(site) {
  const script = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'scripts', 'serve_web.py');
  let child = null;
  const stop = () => new Promise((ok) => {
    if (!child) return ok();
    const c = child;
    child = null;
    c.once('exit', () => ok());
    c.kill();
  });
  const start = (port, dir = site) => new Promise((ok, no) => {
    child = spawn('python3', [script, String(port), dir], { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/on 127\.0\.0\.1:(\d+)/);
      if (m) ok(Number(m[1]));
    });
    child.once('exit', (code) => no(new Error(`serve_web.py ended (${code}) before it served: ${out}`)));
  });
  return { start, stop };
}

export async function openSite(site) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(site, path === '/' ? 'index.html' : path);
    try {
      if (!statSync(file).isFile()) throw new Error('not a file');
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      res.end(readFileSync(file));
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  let launched;
  try {
    launched = await launchBrowser();
  } catch (e) {
    server.close();
    throw e;
  }
  const close = async () => {
    await launched.close();
    server.close();
  };
  return { url, browser: launched.browser, close };
}

// A page of the game's: nextFrame() waits two animation frames (the game's main loop has run a
// frame in between); toPage([x, y]) turns the canvas's pixels (bottom-left origin) into page
// coordinates.
export function gamePage(page) {
  return {
    nextFrame: () => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)))),
    toPage: ([x, y]) => page.evaluate((x, y) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return [r.left + x * r.width / c.width, r.top + (c.height - y) * r.height / c.height];
    }, x, y),
  };
}

// One finger on the page's touch screen: start(x, y), move(x, y), end(), in CSS pixels.
// Puppeteer's own touches give Firefox an altitude angle that its WebDriver BiDi refuses
// (NS_ERROR_ILLEGAL_VALUE), so there the same pointer actions go without it.
export function finger(page) {
  if (browserName !== 'firefox') {
    return { start: (x, y) => page.touchscreen.touchStart(x, y), move: (x, y) => page.touchscreen.touchMove(x, y),
      end: () => page.touchscreen.touchEnd() };
  }
  const context = page.mainFrame().browsingContext;
  const act = (actions) => context.performActions([{ type: 'pointer', id: 'cubetiles_finger', parameters: { pointerType: 'touch' }, actions }]);
  const contact = { width: 1, height: 1, pressure: 0.5 };
  return {
    start: (x, y) => act([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0, ...contact }]),
    move: (x, y) => act([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), ...contact }]),
    end: () => act([{ type: 'pointerUp', button: 0 }]),
  };
}
