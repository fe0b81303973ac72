// The web build as an installed app, served by the player's own server (scripts/serve_web.py) in
// Debian's Chromium or Firefox (CT_BROWSER), on a copy of the site so that a second build can
// be made beside it:
//   - the manifest parses with what an install needs, its icons load at their sizes, and
//     (Chromium) the browser finds nothing that stops an install;
//   - the game's files came compressed, and the service worker keeps every file of the build
//     under the build's version;
//   - a level keeps the screen awake (Screen Wake Lock), leaving it lets the screen sleep;
//   - with the server gone the game starts again from the worker;
//   - a second build is fetched while the first plays, told as ready, and is what the next
//     launch runs, with a note that says so;
//   - (Chromium) on a phone's screen with a notch and a home bar the canvas keeps out of them:
//     phone_portrait.png and phone_landscape.png, the whole screen as the installed app shows it
//     (fullscreen, no browser bar; this Chromium can neither install an app through DevTools nor
//     emulate the display mode, and a headless page shows no browser bar either).
// Usage: node app_test.mjs SITE_DIR OUT_DIR
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserName, launchBrowser, playerServer } from './site.mjs';

const [site, outDir] = process.argv.slice(2);
if (!site || !outDir) {
  console.error('usage: node app_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const work = mkdtempSync(join(tmpdir(), 'cubetiles-app-'));
const first = join(work, 'first');
cpSync(site, first, { recursive: true });
const workerOf = (dir) => {
  const text = readFileSync(join(dir, 'sw.js'), 'utf8');
  return { version: text.match(/const VERSION = '([0-9a-f]+)'/)[1], files: JSON.parse(text.match(/const FILES = (\[.*\]);/)[1]) };
};
const v1 = workerOf(first);
const server = playerServer(first);
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
let failed = '';
const check = (ok, what, detail) => {
  if (!ok) throw new Error(what + (detail === undefined ? '' : ': ' + JSON.stringify(detail)));
  console.log('ok  ', what);
};
const { browser, close } = await launchBrowser();
try {
  const port = await server.start(0);
  const url = `http://127.0.0.1:${port}/`;
  const errors = [];
  const open = async (address, view = { width: 540, height: 960, hasTouch: true, isMobile: true }) => {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.setViewport(view);
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
    const status = await page.evaluate(() => window.cubetilesStatus);
    if (status.state !== 'running') throw new Error(address + ': the game did not start: ' + JSON.stringify(status));
    return page;
  };
  const versionOf = (page) => page.waitForFunction(() => window.cubetilesApp?.version, { timeout: 60000 })
    .then(() => page.evaluate(() => window.cubetilesApp));

  // ---- The first launch, from the network ----
  let page = await open(url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const base = new URL(link.href);
    const icons = [];
    for (const icon of m.icons || []) {
      const r = await fetch(new URL(icon.src, base));
      const bitmap = r.ok ? await createImageBitmap(await r.blob()) : null;
      icons.push({ ...icon, status: r.status, type: r.headers.get('Content-Type'), drawn: bitmap ? `${bitmap.width}x${bitmap.height}` : null });
    }
    return { ...m, icons, pageTheme: document.querySelector('meta[name=theme-color]')?.content,
      startUrl: new URL(m.start_url, base).href };
  });
  check(manifest.name && manifest.short_name && manifest.short_name.length <= 12, 'the manifest names the game', [manifest.name, manifest.short_name]);
  check(manifest.startUrl === url, 'it starts at the site\'s root', manifest.startUrl);
  check(['standalone', 'fullscreen'].includes(manifest.display) && manifest.orientation === 'any', 'it opens as an app in any orientation',
    [manifest.display, manifest.orientation]);
  const colour = /^#[0-9a-f]{6}$/i;
  check(colour.test(manifest.theme_color) && colour.test(manifest.background_color) && manifest.pageTheme === manifest.theme_color,
    'its colours are set and the page\'s theme colour is the same', [manifest.theme_color, manifest.background_color, manifest.pageTheme]);
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
    const icon = manifest.icons.find((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes(purpose));
    check(icon && icon.status === 200 && icon.type === 'image/png' && icon.drawn === size, `the ${purpose === 'any' ? 'plain' : purpose} icon of ${size} loads at its size`, icon);
  }
  if (browserName === 'chromium') {
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'Chromium finds nothing that stops an install', installabilityErrors);
    const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
    check(manifestErrors.length === 0, 'Chromium\'s manifest parser reports nothing', manifestErrors);
  }
  // The largest files came compressed (the server has a brotli and a gzip copy of each).
  const sent = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => /cubetiles\.(wasm|js)$/.test(e.name)).map((e) => [e.name.split('/').pop(), e.encodedBodySize, e.decodedBodySize]));
  check(sent.length === 2 && sent.every(([, encoded, decoded]) => encoded > 0 && encoded < decoded * 0.5),
    'cubetiles.wasm and cubetiles.js arrived compressed to less than half', sent);
  const app = await versionOf(page);
  check(app.worker === 'registered' && app.version === v1.version, 'the service worker of this build runs the page', app);
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    const files = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1)) : [];
    return { names, files: files.sort() };
  });
  check(kept.names.length === 1 && kept.names[0] === 'cubetiles-' + v1.version, 'one cache, named by the build\'s version', kept.names);
  check(JSON.stringify(kept.files) === JSON.stringify([...v1.files].sort()) && v1.files.includes('cubetiles.wasm'),
    `it holds every file of the build (${v1.files.length})`, { kept: kept.files, build: v1.files });

  // ---- A level keeps the screen awake; leaving lets it sleep ----
  await page.close();
  page = await open(url + '?arg=--scene&arg=MainGame');
  await page.waitForFunction(() => window.cubetilesWakeLock && window.cubetilesWakeLock.state !== 'released', { timeout: 60000 });
  const held = await page.evaluate(() => window.cubetilesWakeLock);
  check(held.state === 'held', 'the level holds a Screen Wake Lock', held);
  // Escape leaves, as the back key does, once the level's first lock-out is over.
  for (const end = Date.now() + 30000; Date.now() < end;) {
    if ((await page.evaluate(() => window.cubetilesWakeLock.state)) !== 'held') break;
    await page.keyboard.press('Escape');
    await sleep(500);
  }
  const left = await page.evaluate(() => window.cubetilesWakeLock);
  check(left.state === 'released', 'leaving the level gives it back', left);

  // ---- No network: the next launch comes from the worker ----
  await server.stop();
  const offline = await page.evaluate(() => fetch('no-such-file', { cache: 'no-store' }).then((r) => 'answered ' + r.status, () => 'no network'));
  check(offline === 'no network', 'the server is gone', offline);
  await page.close();
  page = await open(url + '?arg=--scene&arg=MainGame');
  await page.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  const more = await page.evaluate(() => window.cubetilesMore.state);
  check(more === 'loaded', 'offline, the game opens a level by its address and gets its second package', more);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.cubetilesStatus?.state === 'running', { timeout: 120000 });
  check(true, 'offline, a reload runs the game again');

  // ---- A second build: fetched while the first plays, run by the next launch ----
  const again = join(work, 'again');
  cpSync(first, again, { recursive: true });
  execFileSync('python3', [join(repo, 'tools', 'web', 'make_site.py'), join(repo, 'web'), again], { stdio: ['ignore', 'ignore', 'ignore'] });
  check(workerOf(again).version === v1.version, 'the same build keeps its version', [v1.version, workerOf(again).version]);
  const web = join(work, 'web');
  cpSync(join(repo, 'web'), web, { recursive: true });
  writeFileSync(join(web, 'index.html'), readFileSync(join(web, 'index.html'), 'utf8') + '<!-- the second build -->\n');
  const second = join(work, 'second');
  cpSync(first, second, { recursive: true });
  execFileSync('python3', [join(repo, 'tools', 'web', 'make_site.py'), web, second], { stdio: ['ignore', 'ignore', 'inherit'] });
  const v2 = workerOf(second);
  check(v2.version !== v1.version, 'a changed page makes a new version', [v1.version, v2.version]);
  await server.start(port, second);
  await page.close();
  page = await open(url);
  await page.waitForFunction(() => window.cubetilesApp?.update === 'ready', { timeout: 60000 });
  const waiting = await page.evaluate(() => ({ ...window.cubetilesApp, note: document.getElementById('update').textContent,
    shown: getComputedStyle(document.getElementById('update')).display !== 'none',
    second: document.documentElement.outerHTML.includes('the second build') }));
  check(waiting.version === v1.version && !waiting.second, 'the launch after the new build still runs the first', waiting);
  check(waiting.shown && /next time/.test(waiting.note), 'it says the new version is ready for the next launch', waiting.note);
  await page.close();
  // In the player's language, as the rest of the page.
  page = await open(url + '?arg=--lang&arg=zh');
  const updated = await versionOf(page);
  const after = await page.evaluate(async () => ({ note: document.getElementById('update').textContent,
    shown: getComputedStyle(document.getElementById('update')).display !== 'none', caches: await caches.keys(),
    second: (await (await fetch('index.html')).text()).includes('the second build') }));
  check(updated.version === v2.version && after.second, 'the next launch runs the second build', { updated, after });
  check(after.shown && after.note === '游戏已更新到新版本。' && updated.updated?.from === v1.version, 'with a note, in Chinese, that the game was updated', after.note);
  check(after.caches.length === 1 && after.caches[0] === 'cubetiles-' + v2.version, 'the first build\'s cache is gone', after.caches);
  await page.close();

  // ---- A phone with a notch and a home bar ----
  if (browserName === 'chromium') {
    const phones = [
      { name: 'phone_portrait', scene: 'MainGame', view: { width: 390, height: 844 }, insets: { top: 47, right: 0, bottom: 34, left: 0 } },
      { name: 'phone_landscape', scene: 'Menu', view: { width: 844, height: 390 }, insets: { top: 0, right: 47, bottom: 21, left: 47 } },
    ];
    for (const phone of phones) {
      const p = await browser.newPage();
      p.on('pageerror', (e) => errors.push(String(e)));
      const cdp = await p.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: phone.insets });
      await p.setViewport({ ...phone.view, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
      await p.goto(url + '?arg=--scene&arg=' + phone.scene, { waitUntil: 'load' });
      await p.waitForFunction(() => window.cubetilesStatus?.state === 'running' && window.cubetilesMore?.state === 'loaded', { timeout: 120000 });
      await sleep(phone.scene === 'MainGame' ? 6000 : 2500);  // the tiles fly in; the menu's stack swings in
      const rect = await p.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      });
      const want = { x: phone.insets.left, y: phone.insets.top, width: phone.view.width - phone.insets.left - phone.insets.right,
        height: phone.view.height - phone.insets.top - phone.insets.bottom };
      check(JSON.stringify(rect) === JSON.stringify(want), `${phone.name}: the game keeps out of the safe-area insets`, { rect, want });
      await p.screenshot({ path: join(outDir, phone.name + '.png') });
      await p.close();
    }
  }
  if (errors.length) throw new Error('the page reported errors: ' + errors.join(' | '));
} catch (e) {
  failed = String(e && e.stack || e);
} finally {
  await close();
  await server.stop();
  rmSync(work, { recursive: true, force: true });
}
if (failed) {
  console.error('app test (' + browserName + '): ' + failed);
  process.exit(1);
}
console.log('app test (' + browserName + '): passed');
