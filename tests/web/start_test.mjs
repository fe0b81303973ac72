// The web build's start and what stops it, in a real browser (site.mjs):
//   - the loading screen: while cubetiles.data is held back (the wasm is in), it says it loads the
//     game in the player's language, and its bar stands where the bytes do, the wasm's share of
//     the two downloads; once the data comes the game runs and the screen goes;
//   - a first download that fails is tried again: once, and the game starts; four times, and the
//     page says what to do;
//   - the page's language is the game's: for a table of browser languages, the page's words are
//     Chinese exactly when the game reads the language as Chinese;
//   - the second package, failed by the test: a scene that shows its pictures waits (the game runs
//     no frame of it) behind a bar that says so, tries again, and after the last try says in
//     plain words what to do; "Try again" then brings the scene on, pictures and all; a package
//     that fails once comes in on its second try;
//   - a kept level that is JSON but no level is set aside as the game starts, which runs on;
//   - a command line the game cannot take (`arg` parameters): the page shows the very line the
//     native program prints for it (NATIVE is the native build's program) and the game stops.
// In Chromium it keeps screenshots of the loading screen, the wait and the failure, on a phone
// (390 x 844 points at 3 pixels a point) and a desktop, in English and Chinese, in OUT_DIR.
// Usage: node start_test.mjs SITE_DIR NATIVE OUT_DIR
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { browserName, openSite } from './site.mjs';

const [site, native, outDir] = process.argv.slice(2);
if (!site || !native || !outDir) {
  console.error('usage: node start_test.mjs SITE_DIR NATIVE OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const shots = browserName === 'chromium';
const viewports = {
  phone: { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  desktop: { width: 1280, height: 800, deviceScaleFactor: 1 },
};
// The words the page must show, by language (web/index.html says them).
const words = {
  en: { loading: /^Loading the game…$/, more: /^Downloading the pictures…$/, retry: /^Download failed\. Trying again \(2 of 4\)…$/,
    moreFailed: /^The pictures could not be downloaded\. Check your internet connection, then try again\.$/, tryAgain: 'Try again',
    startFailed: /^The game could not be downloaded\. Check your internet connection, then reload the page\.$/,
    stopped: 'The game cannot start with what the address asks for:' },
  zh: { loading: /^正在加载游戏…$/, more: /^正在下载图片…$/, retry: /^下载失败，正在重试（第 2 次，共 4 次）…$/,
    moreFailed: /^无法下载图片。请检查网络连接，然后重试。$/, tryAgain: '重试', stopped: '无法按网址中的参数启动游戏：' },
};
const langArgs = { en: '', zh: 'arg=--lang&arg=zh&' };

// The command lines the game cannot take, with the line the native program refuses each with
// (asked before the browser starts: the test waits for no program while it drives one).
const cases = [
  { args: ['--scene', 'Nope'], lang: 'en' },
  { args: ['--width', '5'], lang: 'en' },
  { args: ['--lang', 'xx'], lang: 'en' },
  { args: ['--lang', 'zh', '--scene', 'Nope'], lang: 'zh' },
];
for (const c of cases) {
  const r = spawnSync(native, c.args, { encoding: 'utf8', env: { ...process.env, ALSOFT_DRIVERS: 'null' } });
  c.nativeLine = (r.stderr || '').trim();
  if (r.status !== 2 || !c.nativeLine.startsWith('cubetiles: ')) {
    console.error(`start test: the native program did not refuse ${c.args.join(' ')} (status ${r.status}): ${c.nativeLine}`);
    process.exit(1);
  }
}

let failed = '';
const errors = [];
const { url, browser, close } = await openSite(site);
const check = (ok, what, got) => { if (!ok) throw new Error(what + ': ' + JSON.stringify(got)); };
// What the loading screen shows: whether it covers the page, its words, its bar and its button.
const screenOf = (page) => page.evaluate(() => {
  const s = document.getElementById('screen');
  const bar = document.getElementById('bar');
  const fill = document.getElementById('fill');
  const action = document.getElementById('action');
  const mid = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
  return { shown: !s.hidden, covers: !!mid && s.contains(mid), lang: document.documentElement.lang,
    title: s.querySelector('.title').textContent, text: document.getElementById('status').textContent,
    bar: bar.hidden ? null : fill.getBoundingClientRect().width / bar.getBoundingClientRect().width,
    percent: document.getElementById('percent').textContent, detail: document.getElementById('detail').hidden ? '' : document.getElementById('detail').textContent,
    action: action.hidden ? null : action.textContent, status: window.cubetilesStatus, more: window.cubetilesMore, held: window.cubetilesHeld };
});
// A page in a context of its own (no service worker, no cache from another page), whose requests
// for the files `rules` names go as the rule says: 'hold' keeps them until release(file) lets
// them through, 'fail' aborts them, a number N aborts the first N; anything else goes on.
// seen[file] counts the requests.
async function openPage(view, rules = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  // The requests the test fails are reported by the browser; nothing else may be.
  page.on('console', (m) => { if (m.type() === 'error' && !/Failed to load resource|NetworkError/.test(m.text())) errors.push(m.text()); });
  await page.setViewport(view);
  const seen = {}, held = {};
  // A request the browser has already dropped cannot be answered; that is no fault of the page.
  const quietly = (p) => p.catch((e) => console.log('request already gone: ' + String(e).split('\n')[0]));
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const file = new URL(r.url()).pathname.slice(1);
    seen[file] = (seen[file] || 0) + 1;
    const rule = rules[file];
    if (rule === 'fail' || seen[file] <= rule) return quietly(r.abort('connectionfailed'));
    if (rule === 'hold') return (held[file] = held[file] || []).push(r);
    return quietly(r.continue());
  });
  const release = (file) => {
    delete rules[file];
    for (const r of held[file] || []) quietly(r.continue());
    delete held[file];
  };
  return { page, seen, rules, release, close: async () => { await workerSettled(page); await context.close(); } };
}
// The service worker the game registers once it runs is let finish installing before its page
// reloads or its context closes: closing a context while a worker installed made Chromium refuse
// the next context ("Session with given id not found"), in about one run of three.
const workerSettled = (page) => page.evaluate(() => {
  const worker = window.cubetilesApp && window.cubetilesApp.worker;
  return worker === 'registering' || worker === 'registered' ? navigator.serviceWorker.ready.then(() => true) : false;
}).catch(() => false);
const until = async (page, what, test, ms = 120000, ...args) => {
  await page.waitForFunction(test, { timeout: ms, polling: 50 }, ...args).catch((e) => {
    throw new Error('timed out waiting until ' + what + ' (' + String(e).split('\n')[0] + ')');
  });
};
// The bar's width eases in (a short transition): settled once it stops moving.
const settled = (page) => until(page, 'the bar settles', () => document.getAnimations().length === 0, 10000);
const shoot = async (page, name) => {
  if (!shots) return;
  const path = join(outDir, name + '.png');
  await page.screenshot({ path });
  console.log('screenshot', path);
};

try {
  const sizes = JSON.parse((await (await fetch(url + 'index.html')).text()).match(/var sizes = (\{[^}]*\})/)[1]);
  const wasmShare = sizes['cubetiles.wasm'] / (sizes['cubetiles.wasm'] + sizes['cubetiles.data']);

  // ---- The loading screen: the wasm is in, cubetiles.data is held back ----
  for (const [viewName, view] of Object.entries(viewports)) {
    for (const lang of ['en', 'zh']) {
      if (!shots && viewName !== 'phone') continue;
      const p = await openPage(view, { 'cubetiles.data': 'hold' });
      await p.page.goto(url + '?' + langArgs[lang], { waitUntil: 'domcontentloaded' });
      await until(p.page, 'the wasm is in', (share) => {
        const bar = document.getElementById('bar'), fill = document.getElementById('fill');
        return fill.getBoundingClientRect().width >= (share - 0.01) * bar.getBoundingClientRect().width;
      }, 60000, wasmShare);
      await settled(p.page);
      const loading = await screenOf(p.page);
      console.log(`loading screen (${lang}, ${viewName}):`, JSON.stringify({ text: loading.text, bar: loading.bar, percent: loading.percent }));
      check(loading.shown && loading.covers, 'the loading screen does not cover the page', loading);
      check(words[lang].loading.test(loading.text), `the loading screen does not say it loads the game in ${lang}`, loading.text);
      check(Math.abs(loading.bar - wasmShare) < 0.02 && loading.percent === Math.round(100 * wasmShare) + '%',
        `the bar is not at the wasm's share of the download, ${Math.round(100 * wasmShare)}%`, loading);
      check(loading.status.state === 'loading', 'the game ran before its data came', loading.status);
      await shoot(p.page, `loading_${lang}_${viewName}`);
      p.release('cubetiles.data');
      await until(p.page, 'the game runs', () => ['running', 'failed'].includes(window.cubetilesStatus?.state));
      const after = await screenOf(p.page);
      check(after.status.state === 'running' && !after.shown, 'once the data came the game did not run in place of the loading screen', after);
      await p.close();
    }
  }

  // ---- The first download fails: tried again, and after the last try said plainly ----
  for (const c of [{ file: 'cubetiles.wasm', fails: 'fail', tries: 4 }, { file: 'cubetiles.data', fails: 1, tries: 2 }]) {
    const p = await openPage(viewports.phone, { [c.file]: c.fails });
    await p.page.goto(url, { waitUntil: 'domcontentloaded' });
    await until(p.page, 'the page says it tries again', (re) => new RegExp(re).test(document.getElementById('percent').textContent), 60000,
      words.en.retry.source);
    await until(p.page, 'the game runs or fails', () => ['running', 'failed'].includes(window.cubetilesStatus?.state));
    const s = await screenOf(p.page);
    console.log(`${c.file} failing ${c.fails}:`, JSON.stringify({ status: s.status, text: s.text, action: s.action, tries: p.seen[c.file] }));
    check(p.seen[c.file] === c.tries, `${c.file} was not tried ${c.tries} times`, p.seen);
    if (c.tries === 4) {
      check(s.status.state === 'failed' && s.shown && words.en.startFailed.test(s.text) && s.action === 'Reload',
        `a ${c.file} that never comes does not say what to do`, s);
      await shoot(p.page, 'start_failed_en_phone');
    } else {
      check(s.status.state === 'running' && !s.shown, `a ${c.file} that failed once did not come in on its second try`, s);
    }
    await p.close();
  }

  // ---- The page's language is the game's ----
  for (const tag of ['zh-TW', 'zh-CN', 'zh', 'en-US', 'fr-FR']) {
    const p = await openPage(viewports.phone);
    await p.page.evaluateOnNewDocument((t) => Object.defineProperty(Navigator.prototype, 'language', { get: () => t }), tag);
    await p.page.goto(url, { waitUntil: 'domcontentloaded' });
    await until(p.page, 'the game runs', () => ['running', 'failed'].includes(window.cubetilesStatus?.state));
    const s = await screenOf(p.page);
    const gameSpeaksChinese = /^Chinese(Simplified|Traditional)$/.test(s.status.language);
    console.log(`browser language ${tag}: the page's is ${s.lang}, the game's ${s.status.language}`);
    check(s.status.state === 'running', 'the game did not start', s.status);
    check((s.lang === 'zh-Hans') === gameSpeaksChinese && (s.title === '方块麻将') === gameSpeaksChinese,
      `with the browser in ${tag} the page's language is not the game's`, s);
    await p.close();
  }

  // ---- The second package fails: the menu, which shows its pictures, waits ----
  for (const [viewName, view] of Object.entries(viewports)) {
    for (const lang of ['en', 'zh']) {
      if (!shots && (viewName !== 'phone' || lang !== 'en')) continue;
      const p = await openPage(view, { 'cubetiles-more.data': 'fail' });
      await p.page.goto(url + '?' + langArgs[lang] + 'arg=--scene&arg=Menu', { waitUntil: 'domcontentloaded' });
      await until(p.page, 'the menu waits for the second package and tries it again',
        () => window.cubetilesHeld && window.cubetilesMore?.state === 'retrying' && window.cubetilesMore.attempt === 2);
      const waiting = await screenOf(p.page);
      console.log(`waiting (${lang}, ${viewName}):`, JSON.stringify({ text: waiting.text, under: waiting.percent, more: waiting.more }));
      // The bar starts again from the left at once, not easing back from the first download's end.
      check(waiting.shown && waiting.covers && waiting.bar === 0, 'the waiting scene shows no empty bar over the page', waiting);
      check(words[lang].more.test(waiting.text) && words[lang].retry.test(waiting.percent), `the wait does not say it tries again in ${lang}`, waiting);
      await settled(p.page);
      await shoot(p.page, `waiting_${lang}_${viewName}`);
      await until(p.page, 'the last try fails', () => window.cubetilesMore?.state === 'failed');
      const gave = await screenOf(p.page);
      console.log(`failed (${lang}, ${viewName}):`, JSON.stringify({ text: gave.text, action: gave.action, tries: p.seen['cubetiles-more.data'] }));
      check(p.seen['cubetiles-more.data'] === 4, 'the second package was not tried four times', p.seen);
      check(gave.shown && gave.covers && gave.bar === null && words[lang].moreFailed.test(gave.text) && gave.action === words[lang].tryAgain,
        `the failure does not say what to do in ${lang}`, gave);
      // The menu ran no frame on blank pictures: the game has not reached its second frame.
      check(gave.held && gave.status.state === 'loading', 'the menu ran without its pictures', gave);
      await shoot(p.page, `failed_${lang}_${viewName}`);
      // The connection is back: "Try again" brings the menu on, with its pictures.
      delete p.rules['cubetiles-more.data'];
      await p.page.click('#action');
      await until(p.page, 'the menu runs', () => window.cubetilesStatus?.state === 'running' && window.cubetilesMore?.state === 'loaded');
      const back = await p.page.evaluate(() => ({ held: window.cubetilesHeld, shown: !document.getElementById('screen').hidden,
        scene: window.cubetilesStatus.scene, fruit: FS.analyzePath('/assets/faces/fruit.png').exists,
        button: JSON.parse(Module.ccall('cubetiles_button', 'string', ['string'], ['MenuGroup/Canvas/MainMenu/PbStandard'])) }));
      console.log('after "Try again":', JSON.stringify(back));
      check(!back.held && !back.shown && back.scene === 'Menu' && back.fruit, '"Try again" did not bring the menu on with its pictures', back);
      await p.close();
    }
  }
  // A package that fails once comes in on its second try, and the scene goes on by itself.
  {
    const p = await openPage(viewports.phone, { 'cubetiles-more.data': 1 });
    await p.page.goto(url + '?arg=--scene&arg=MainGame', { waitUntil: 'domcontentloaded' });
    await until(p.page, 'the play scene runs', () => ['running', 'failed'].includes(window.cubetilesStatus?.state));
    const s = await screenOf(p.page);
    const look = await p.page.evaluate(() => JSON.parse(Module.ccall('cubetiles_look_at_play_scene', 'string', [], [])));
    console.log('after one failed try:', JSON.stringify({ tries: p.seen['cubetiles-more.data'], more: s.more, tilesLeft: look.tilesLeft }));
    check(s.status.state === 'running' && s.more.state === 'loaded' && p.seen['cubetiles-more.data'] === 2 && !s.shown && look.scene,
      'a second package that failed once did not come in on the second try', { s, seen: p.seen });
    await p.close();
  }

  // ---- A kept level that is JSON but not a level: set aside at the start, the game runs on ----
  // (its reader refuses it by catching the JSON reader's throw, which the web build must catch).
  {
    const p = await openPage(viewports.phone);
    await p.page.goto(url + '?arg=--scene&arg=Menu', { waitUntil: 'domcontentloaded' });
    await until(p.page, 'the menu runs', () => window.cubetilesStatus?.state === 'running');
    await p.page.evaluate(() => new Promise((ok, no) => {
      FS.writeFile(Module.cubetilesDataDir + '/kept-level.json', '{"version": "one"}');
      FS.syncfs(false, (e) => (e ? no(String(e)) : ok()));
    }));
    const warnings = [];
    p.page.on('console', (m) => warnings.push(m.text()));
    await workerSettled(p.page);
    await p.page.reload({ waitUntil: 'domcontentloaded' });
    await until(p.page, 'the menu runs again', () => ['running', 'failed'].includes(window.cubetilesStatus?.state));
    const after = await p.page.evaluate(() => ({ status: window.cubetilesStatus,
      kept: FS.analyzePath(Module.cubetilesDataDir + '/kept-level.json').exists,
      setAside: FS.analyzePath(Module.cubetilesDataDir + '/kept-level.set-aside.json').exists }));
    console.log('a damaged kept level:', JSON.stringify({ ...after, warned: warnings.filter((w) => /kept level/.test(w)) }));
    check(after.status.state === 'running' && !after.kept && after.setAside && warnings.some((w) => /the kept level was set aside/.test(w)),
      'a damaged kept level was not set aside with the game running on', after);
    await p.close();
  }

  // ---- A command line the game cannot take: the native program's line, on the page ----
  for (const c of cases) {
    const nativeLine = c.nativeLine;
    const p = await openPage(viewports.phone);
    const before = errors.length;
    await p.page.goto(url + '?' + c.args.map((a) => 'arg=' + encodeURIComponent(a)).join('&'), { waitUntil: 'domcontentloaded' });
    await until(p.page, 'the game stops', () => ['running', 'failed'].includes(window.cubetilesStatus?.state));
    const s = await screenOf(p.page);
    console.log(`?arg=${c.args.join('&arg=')}:`, JSON.stringify({ text: s.text, detail: s.detail, status: s.status.exitStatus }));
    check(s.status.state === 'failed' && s.status.exitStatus === 2, 'the game did not stop with status 2', s.status);
    check(s.shown && s.text === words[c.lang].stopped && s.detail === nativeLine && s.bar === null,
      `the page does not show the native program's line "${nativeLine}" under the ${c.lang} heading`, s);
    check(errors.length === before, 'the page reported errors', errors.slice(before));
    if (c.args.includes('Nope')) await shoot(p.page, `bad_argument_${c.lang}_phone`);
    await p.close();
  }
  if (errors.length) failed = 'the page reported errors:\n  ' + errors.join('\n  ');
} catch (e) {
  failed = String(e && e.stack || e);
} finally {
  await close();
}
if (failed) {
  console.error('start test: ' + failed);
  process.exit(1);
}
console.log('start test: passed');
