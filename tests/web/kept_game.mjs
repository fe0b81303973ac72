// The browser test's checks of what the page keeps across a reload and of the browser's back.
// A level is played a few pairs from the menu's Continue, the clock left running, and the page
// reloaded: Continue on the menu (kept as continue.png) resumes the same tiles and time, so the
// level was kept when the page went (pagehide), not only at its last match. A hidden tab, whose
// frames stop, still pauses and keeps the level and writes it to IndexedDB. The browser's back is
// the game's back key: play to its level page, that page to the menu, and on the menu, where a
// page cannot close itself, the game goes on. A match IndexedDB never took (the page went first)
// comes back from localStorage. Last, a cleared level's record survives a reload made the moment
// the record is written.
import { dirname, join } from 'node:path';
import { finger, gamePage } from './site.mjs';

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

export async function checkKeptGame({ browser, url, out, errors }) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => errors.push('kept-game page: ' + String(e)));
  page.on('console', (m) => { if (m.type() === 'error' || /^(error|warning: settings):/.test(m.text())) errors.push('kept-game page: ' + m.text()); });
  await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
  const { nextFrame, toPage } = gamePage(page);
  const running = async (address) => {
    if (address !== undefined) await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
    const s = await page.evaluate(() => window.cubetilesStatus);
    if (s.state !== 'running') throw new Error('the game did not start: ' + JSON.stringify(s));
  };
  const look = () => page.evaluate(() => JSON.parse(Module.ccall('cubetiles_look_at_play_scene', 'string', [], [])));
  const scene = () => page.evaluate(() => JSON.parse(Module.ccall('cubetiles_button', 'string', ['string'], ['-'])).scene);
  const until = async (what, probe, test, ms) => {
    const end = Date.now() + ms;
    for (;;) {
      const v = await probe();
      if (test(v)) return v;
      if (Date.now() > end) throw new Error('timed out waiting until ' + what + ': ' + JSON.stringify(v));
      await sleep(100);
    }
  };
  const tap = async (at) => {
    const p = await toPage(at);
    await finger(page).start(p[0], p[1]);
    await nextFrame();
    await finger(page).end();
  };
  const buttonAt = (path) => page.evaluate((p) => JSON.parse(Module.ccall('cubetiles_button', 'string', ['string'], [p])), path);
  // A menu button, once the menu's half-second input lock has passed.
  const press = async (what, path, inScene) => {
    await until(what + ' to show', () => buttonAt(path), (v) => v.scene === inScene && v.at, 60000);
    await sleep(800);
    await tap((await buttonAt(path)).at);
  };
  const continueButton = 'MenuGroup/Canvas/MainMenu/PbContinue';
  // A full-screen house ad takes every key while it shows (the app-open one on coming back to the
  // page, the interstitial on leaving a level): closed as a player does, by its close button.
  const closeAds = async () => {
    await sleep(600);
    for (const card of ['AppOpen', 'Interstitial']) {
      const close = await buttonAt(`HouseAds/Canvas/${card}/PbClose`);
      if (!close.at) continue;
      await tap(close.at);
      await until(`the ${card} card to close`, () => buttonAt(`HouseAds/Canvas/${card}/PbClose`), (v) => !v.at, 10000);
      console.log('closed the', card, 'ad');
    }
  };
  // Takes `pairs` pairs, each by two taps where the game says they show.
  const takePairs = async (pairs) => {
    for (let n = 0; n < pairs; ++n) {
      // When no free pair shows from here, a drag on the backdrop turns the stack, as a player would.
      let before = null;
      for (let turns = 0; turns < 8 && !before; ++turns) {
        before = await until('a free pair shows', look, (v) => v.takesPresses && v.pair && v.selected === 0, 4000).catch(() => null);
        if (before) break;
        await finger(page).start(120, 620);
        for (let x = 120; x <= 300; x += 30) {
          await finger(page).move(x, 620);
          await nextFrame();
        }
        await finger(page).end();
      }
      if (!before) before = await until('a free pair shows', look, (v) => v.takesPresses && v.pair && v.selected === 0, 15000);
      for (let taps = 0; taps < 8; ++taps) {
        // When no twin of the selected tile shows from here, a tile of a pair that does is taken.
        const v = await until('the board takes a tap', look, (w) => w.tilesLeft < before.tilesLeft ||
          (w.takesPresses && ((w.selected === 1 && w.twin) || w.pair)), 15000);
        if (v.tilesLeft < before.tilesLeft) break;
        await tap(v.selected === 1 && v.twin ? v.twin : v.pair[0]);
        await until('the tap is taken', look, (w) => w.tilesLeft < before.tilesLeft || w.selected !== v.selected || !w.takesPresses, 5000)
          .catch(() => {});
      }
      await until('the pair goes', look, (v) => v.tilesLeft === before.tilesLeft - 2 && v.selected === 0, 15000);
    }
  };
  const readKept = () => page.evaluate(() => {
    try { return JSON.parse(FS.readFile(Module.cubetilesDataDir + '/kept-level.json', { encoding: 'utf8' })); } catch (e) { return null; }
  });

  // A level in play to continue: the first Classic level, opened by its address, one pair taken.
  await running(url + '?arg=--scene&arg=MainGame');
  await takePairs(1);
  // From the launch, Continue on the menu takes the player back to it.
  await running(url);
  await press('Continue', continueButton, 'Menu');
  const resumed = await until('Continue opens the level', look, (v) => v.scene && v.takesPresses, 120000);
  console.log('continued from the menu:', JSON.stringify({ tilesLeft: resumed.tilesLeft, seconds: resumed.seconds }));
  await takePairs(2);
  // The clock runs on past the last match; the reload comes a few seconds later.
  await sleep(3000);
  const left = await look();
  if (left.paused || left.seconds < resumed.seconds + 2) throw new Error('the clock did not run: ' + JSON.stringify(left));
  await page.reload({ waitUntil: 'load' });
  await running();
  await until('the menu offers Continue', () => buttonAt(continueButton), (v) => v.scene === 'Menu' && v.at, 60000);
  await page.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  await sleep(800);
  await page.screenshot({ path: join(dirname(out), 'continue.png') });
  await press('Continue', continueButton, 'Menu');
  const back = await until('Continue resumes the level', look, (v) => v.scene && v.takesPresses, 120000);
  console.log('before the reload:', JSON.stringify({ tilesLeft: left.tilesLeft, seconds: left.seconds }),
    'after it:', JSON.stringify({ tilesLeft: back.tilesLeft, seconds: back.seconds }));
  if (back.tilesLeft !== left.tilesLeft) throw new Error(`Continue after a reload gave ${back.tilesLeft} tiles, not ${left.tilesLeft}`);
  // The time read before the reload, and at most what passed until the page went and since the
  // resumed clock started; not the time of the last match, three seconds earlier.
  if (back.seconds < left.seconds - 0.05 || back.seconds > left.seconds + 1.5)
    throw new Error(`Continue after a reload gave ${back.seconds} s, not the ${left.seconds} s the level had`);

  // A hidden tab runs no frames (here they are stopped by hand, as a hidden tab's are): hiding it
  // pauses the level, keeps it with its time and writes it to IndexedDB all the same.
  const hidden = await page.evaluate(() => new Promise((ok) => {
    Module.pauseMainLoop();
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    const view = JSON.parse(Module.ccall('cubetiles_look_at_play_scene', 'string', [], []));
    const path = Module.cubetilesDataDir + '/kept-level.json';
    const end = performance.now() + 10000;
    (function poll() {
      const req = indexedDB.open(Module.cubetilesDataDir);
      req.onsuccess = () => {
        const db = req.result;
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
        get.onsuccess = () => {
          db.close();
          const text = get.result && new TextDecoder().decode(get.result.contents);
          const kept = text ? JSON.parse(text) : null;
          if ((kept && Math.abs(kept.seconds - view.seconds) < 0.001) || performance.now() > end) ok({ view, kept });
          else setTimeout(poll, 50);
        };
      };
      req.onerror = () => ok({ view, error: String(req.error) });
    })();
  }));
  console.log('hidden tab:', JSON.stringify({ paused: hidden.view.paused, seconds: hidden.view.seconds, keptSeconds: hidden.kept?.seconds,
    error: hidden.error }));
  if (!hidden.view.paused) throw new Error('hiding the tab did not pause the level');
  if (!hidden.kept || Math.abs(hidden.kept.seconds - hidden.view.seconds) >= 0.001)
    throw new Error('hiding the tab did not keep the level in IndexedDB: ' + JSON.stringify(hidden));
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
    Module.resumeMainLoop();
  });

  // The browser's back: from the level to its page, the level kept; from the page to the menu;
  // and on the menu nothing leaves the game, the back key neither. Each scene change is an entry
  // of the page's, and so is a back that left the scene as it was.
  await page.evaluate(() => {
    window.testPops = 0;
    window.addEventListener('popstate', () => ++window.testPops);
  });
  const address = page.url();
  const entry = await page.evaluate(() => ({ scene: history.state && history.state.cubetilesScene, entries: history.length }));
  console.log('history:', JSON.stringify(entry));
  if (entry.scene !== 'MainGame') throw new Error('opening the level pushed no history entry of its own: ' + JSON.stringify(entry));
  await until('the level is kept as it stands', readKept, (k) => k && k.seconds >= back.seconds, 5000);
  await closeAds();
  await page.goBack();
  await until('back leaves the level for its page', () => page.evaluate(() => ({ pops: window.testPops, entry: history.state,
    scene: JSON.parse(Module.ccall('cubetiles_button', 'string', ['string'], ['-'])).scene })), (v) => v.scene === 'Level', 15000);
  const keptOnLeaving = await readKept();
  if (!keptOnLeaving || keptOnLeaving.tilesLeft === 0 || keptOnLeaving.seconds < back.seconds)
    throw new Error('leaving by back did not keep the level: ' + JSON.stringify(keptOnLeaving && keptOnLeaving.seconds));
  await closeAds();
  await page.goBack();
  await until('back leaves the level page for the menu', scene, (s) => s === 'Menu', 15000);
  for (let n = 0; n < 2; ++n) {
    await sleep(800);
    await page.goBack();
    await sleep(300);
  }
  await page.keyboard.press('Escape');
  await sleep(300);
  const stayed = await page.evaluate(() => ({ address: location.href, pops: window.testPops, entry: history.state && history.state.cubetilesScene,
    game: window.cubetilesStatus.state }));
  stayed.scene = await scene();
  console.log('back on the menu:', JSON.stringify(stayed));
  if (stayed.address !== address || stayed.scene !== 'Menu' || stayed.pops !== 4 || stayed.entry !== 'Menu')
    throw new Error('the browser\'s back on the menu left the game or went past it: ' + JSON.stringify(stayed));
  // The game still runs: Continue opens the level again.
  await press('Continue', continueButton, 'Menu');
  const again = await until('Continue after the backs', look, (v) => v.scene && v.takesPresses, 120000);
  if (again.tilesLeft !== left.tilesLeft) throw new Error(`Continue after the backs gave ${again.tilesLeft} tiles, not ${left.tilesLeft}`);

  // A page that goes before IndexedDB has taken its last write (here IndexedDB takes no more
  // writes at all): the match is kept in localStorage too and put back at the next start.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () { return {}; };
    IDBObjectStore.prototype.delete = function () { return {}; };
  });
  await takePairs(1);
  const unwritten = await until('the match is kept', readKept, (k) => k && k.tilesLeft === again.tilesLeft - 2, 5000);
  await page.reload({ waitUntil: 'load' });
  await running();
  await until('the menu offers Continue again', () => buttonAt(continueButton), (v) => v.scene === 'Menu' && v.at, 60000);
  await press('Continue', continueButton, 'Menu');
  const restored = await until('Continue resumes the match IndexedDB missed', look, (v) => v.scene && v.takesPresses, 120000);
  console.log('a match IndexedDB missed:', JSON.stringify({ kept: unwritten.tilesLeft, resumed: restored.tilesLeft }));
  if (restored.tilesLeft !== unwritten.tilesLeft)
    throw new Error(`a match IndexedDB did not take came back as ${restored.tilesLeft} tiles, not ${unwritten.tilesLeft}`);
  // Once IndexedDB has it, localStorage lets it go.
  await until('localStorage gives the copies up', () => page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('cubetiles-file:'))),
    (keys) => keys.length === 0, 10000);

  // A clear's record survives a reload made in the frame the record is written: the first level
  // of the challenge map (24 tiles), cleared.
  await running(url + '?arg=--challenge&arg=--index&arg=0');
  const records = () => page.evaluate(() => {
    try {
      const s = JSON.parse(FS.readFile(Module.cubetilesDataDir + '/settings.json', { encoding: 'utf8' }));
      return Object.fromEntries(Object.entries(s).filter(([k]) => /^(Record|RunMaxLevel)/.test(k)));
    } catch (e) {
      return {};
    }
  });
  const before = await records();
  await until('the level takes presses', look, (v) => v.scene && v.takesPresses, 120000);
  while ((await look()).tilesLeft > 2) await takePairs(1);
  // The page watches its folder every animation frame and reloads in the one that shows the
  // record, while the last pair is taken.
  await page.evaluate((was) => {
    (function poll() {
      let now = {};
      try {
        const s = JSON.parse(FS.readFile(Module.cubetilesDataDir + '/settings.json', { encoding: 'utf8' }));
        now = Object.fromEntries(Object.entries(s).filter(([k]) => /^(Record|RunMaxLevel)/.test(k)));
      } catch (e) {
      }
      if (JSON.stringify(now) !== was) {
        sessionStorage.setItem('testRecord', JSON.stringify(now));
        location.reload();
      } else {
        requestAnimationFrame(poll);
      }
    })();
  }, JSON.stringify(before));
  await takePairs(1).catch(() => {});
  await page.waitForFunction(() => performance.getEntriesByType('navigation')[0]?.type === 'reload' &&
    sessionStorage.getItem('testRecord') && window.cubetilesStatus?.state === 'running', { timeout: 120000 });
  const written = JSON.parse(await page.evaluate(() => sessionStorage.getItem('testRecord')));
  const after = await records();
  console.log('records before the clear:', JSON.stringify(before), 'as the page went:', JSON.stringify(written), 'after the reload:', JSON.stringify(after));
  if (JSON.stringify(after) !== JSON.stringify(written) || JSON.stringify(written) === JSON.stringify(before))
    throw new Error('the clear\'s record did not survive an immediate reload');
  await page.close();
}
