// Serves the web build on a free loopback port, opens it in Debian's headless Chromium (never a
// downloaded browser), waits until the game reports that its first scene runs, taps and drags
// with touch, saves a screenshot for png_check, and checks that the settings folder outlives a
// reload.
// Usage: node browser_test.mjs SITE_DIR OUT.png
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node browser_test.mjs SITE_DIR OUT.png');
  process.exit(2);
}
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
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

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const profile = mkdtempSync(join(tmpdir(), 'cubetiles-chromium-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--window-size=540,960'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

let failed = '';
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
  const status = await page.evaluate(() => window.cubetilesStatus);
  console.log('game status:', JSON.stringify(status));
  if (status.state !== 'running') throw new Error('the game did not start: ' + JSON.stringify(status));
  // Let the tiles fly in, then a touch tap and a touch drag, as on a phone.
  await new Promise((ok) => setTimeout(ok, 5000));
  await page.touchscreen.tap(270, 480);
  await page.touchscreen.touchStart(150, 600);
  for (let x = 150; x <= 330; x += 30) await page.touchscreen.touchMove(x, 600);
  await page.touchscreen.touchEnd();
  await new Promise((ok) => setTimeout(ok, 1000));
  await page.screenshot({ path: out });
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height, devicePixelRatio]);
  console.log('canvas size:', size.join(' x '));
  // The settings folder lives in IndexedDB: a file written there is back after a reload, read
  // back before the game's first frame.
  const dir = await page.evaluate(() => Module.cubetilesDataDir);
  await page.evaluate((d) => new Promise((ok, no) => {
    FS.writeFile(d + '/browser-test', 'kept');
    FS.syncfs(false, (e) => (e ? no(String(e)) : ok()));
  }), dir);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
  const kept = await page.evaluate((d) => {
    try { return FS.readFile(d + '/browser-test', { encoding: 'utf8' }); } catch (e) { return String(e); }
  }, dir);
  console.log('settings folder:', dir, 'after a reload:', kept);
  if (kept !== 'kept') throw new Error('the settings folder ' + dir + ' was not kept in IndexedDB: ' + kept);
  if (errors.length) console.log('page errors:\n  ' + errors.join('\n  '));
  if (errors.some((e) => !/favicon/.test(e))) failed = 'the page reported errors';
} catch (e) {
  failed = String(e);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failed) {
  console.error('browser test: ' + failed);
  process.exit(1);
}
console.log('screenshot: ' + out);
