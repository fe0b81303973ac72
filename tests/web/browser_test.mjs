// Serves the web build on a free loopback port and opens it in Debian's headless Chromium (never a
// downloaded browser). First the game as a player launches it: from its first scene to the main
// menu, a tap on the Standard button and one on the first Classic group's button, where the game
// says a press would reach them (cubetiles_button, the launch bot's own test), to the level page;
// both screens are kept as menu.png and level_page.png beside OUT.png. Then, opened on the play
// scene by its address, the first level: waits until the play scene runs and takes
// presses, asks the game (cubetiles_look_at_play_scene, the play-scene bot's view) where two free
// twins show, taps the first with touch and the second with the mouse, and sees the pair go from
// the board's tile count. Then a screenshot for png_check, a touch drag, and a check that the
// settings folder outlives a reload. The second package (the other scenes' pictures) arrives after
// the first scene runs, and a level opened while it fails waits for it and says what to do.
// Then the game asked for antialiasing draws on a canvas of its own, not the page's made context.
// Then a phone's screen: the canvas at two pixels to a CSS pixel, the world at 0.625 of it, and the
// backdrop drawn again when the window's size changes.
// Last, what the page keeps across a reload and the browser's back (kept_game.mjs).
// Usage: node browser_test.mjs SITE_DIR OUT.png
import { dirname, join } from 'node:path';
import { browserName, finger, gamePage, openSite } from './site.mjs';
import { checkKeptGame } from './kept_game.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node browser_test.mjs SITE_DIR OUT.png');
  process.exit(2);
}
let failed = '';
const { url, browser, close } = await openSite(site);
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // The game's own error lines (Log::Error) reach the console as warnings that start "error:".
  page.on('console', (m) => { if (m.type() === 'error' || /^error:/.test(m.text())) errors.push(m.text()); });
  // Every console line, to tell a player's quiet run from one with --verbose.
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  const diagnostic = /^(A2 |Start0 |Start [12]000|Banner view |Requesting |Rewarded ad |Interstitial ad |App open ad |Loading banner)/;
  await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
  const { nextFrame, toPage } = gamePage(page);
  const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

  // The launch, as a player's: no arguments in the address.
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
  const launched = await page.evaluate(() => window.cubetilesStatus);
  console.log('launch status:', JSON.stringify(launched));
  if (launched.state !== 'running') throw new Error('the game did not start: ' + JSON.stringify(launched));
  if (launched.first !== 'StartAtt') throw new Error('the game launched at ' + launched.first + ', not the first scene StartAtt');
  const button = (path) => page.evaluate((p) => JSON.parse(Module.ccall('cubetiles_button', 'string', ['string'], [p])), path);
  const reachable = async (what, path, scene, ms) => {
    const end = Date.now() + ms;
    for (;;) {
      const v = await button(path);
      if (v.scene === scene && v.at) return v.at;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what + ' (' + path + '): ' + JSON.stringify(v));
      await sleep(100);
    }
  };
  // A tap as a player makes it, once the menu's half-second input lock has passed.
  const tapButton = async (what, path, scene) => {
    const at = await reachable(what, path, scene, 60000);
    await sleep(800);
    const p = await toPage(await reachable(what, path, scene, 5000));
    await finger(page).start(p[0], p[1]);
    await nextFrame();
    await finger(page).end();
    console.log('tapped', path, 'at', JSON.stringify(at));
  };
  await reachable('the main menu', 'MenuGroup/Canvas/MainMenu/PbStandard', 'Menu', 60000);
  // Its pictures came in the second package.
  await page.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  await sleep(800);
  await page.screenshot({ path: join(dirname(out), 'menu.png') });
  await tapButton('the Standard button', 'MenuGroup/Canvas/MainMenu/PbStandard', 'Menu');
  await tapButton('the first Classic group', 'MenuGroup/Canvas/StdMenu/PbClassic1', 'Menu');
  await reachable('the level page', 'UiGroup/Canvas/PbRight', 'Level', 30000);
  // The previews are built a moment after the page opens.
  await sleep(1500);
  await page.screenshot({ path: join(dirname(out), 'level_page.png') });
  console.log('level page reached from the launch');

  // The challenge map from the menu's own button, by touch, with its pictures drawn.
  await page.goto(url + '?arg=--scene&arg=Menu', { waitUntil: 'load' });
  await page.waitForFunction(() => window.cubetilesStatus?.state === 'running', { timeout: 120000 });
  await page.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  await tapButton('the Challenge button', 'MenuGroup/Canvas/MainMenu/PbChallenge', 'Menu');
  for (const end = Date.now() + 30000; (await button('PageController')).scene !== 'LevelChallenge';) {
    if (Date.now() > end) throw new Error('the Challenge button did not open the challenge map');
    await sleep(100);
  }
  await sleep(500);
  await page.screenshot({ path: join(dirname(out), 'challenge_map.png') });
  console.log('challenge map reached from the menu');
  const noisy = consoleLines.filter((l) => diagnostic.test(l));
  if (noisy.length) throw new Error('a player\'s run printed diagnostic lines: ' + noisy.slice(0, 5).join(' | '));

  // The play scene, by its address.
  await page.goto(url + '?arg=--scene&arg=MainGame', { waitUntil: 'load' });
  await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
  const status = await page.evaluate(() => window.cubetilesStatus);
  console.log('game status:', JSON.stringify(status));
  if (status.state !== 'running') throw new Error('the game did not start: ' + JSON.stringify(status));
  if (status.scene !== 'MainGame') throw new Error('the game opened ' + status.scene + ', not the play scene');
  console.log('running', Math.round(status.ms), 'ms after the navigation began');

  const look = () => page.evaluate(() => JSON.parse(Module.ccall('cubetiles_look_at_play_scene', 'string', [], [])));
  const until = async (what, test, ms) => {
    const end = Date.now() + ms;
    for (;;) {
      const v = await look();
      if (test(v)) return v;
      if (Date.now() > end) throw new Error('timed out waiting until ' + what + ': ' + JSON.stringify(v));
      await new Promise((ok) => setTimeout(ok, 100));
    }
  };
  // The tiles fly in and the intro turns the stack; then the run starts.
  const start = await until('the play scene takes presses and shows a free pair', (v) => v.scene && v.takesPresses && v.pair, 120000);
  console.log('before the taps:', JSON.stringify(start));
  const a = await toPage(start.pair[0]);
  await finger(page).start(a[0], a[1]);
  await nextFrame();
  await finger(page).end();
  // Then the selected tile's twin, by mouse, where it shows now: the selection's marker may hide
  // the point seen before the tap. When no twin of the tile the touch took shows from here, a
  // tile of a pair that does show is taken instead, as a player would, and its twin next.
  await until('the touch selects a tile', (v) => v.selected === 1 && v.takesPresses, 15000);
  const cleared = (v) => v.tilesLeft !== start.tilesLeft && v.selected === 0;
  for (let taps = 0; taps < 6; ++taps) {
    const v = await until('the board takes a tap with a pair in view', (w) => cleared(w) ||
      (w.takesPresses && ((w.selected === 1 && w.twin) || w.pair)), 15000);
    if (cleared(v)) break;
    const b = await toPage(v.selected === 1 && v.twin ? v.twin : v.pair[0]);
    await page.mouse.move(b[0], b[1]);
    await page.mouse.down();
    await nextFrame();
    await page.mouse.up();
    await until('the tap is taken', (w) => cleared(w) || w.selected !== v.selected || !w.takesPresses, 5000)
      .catch(() => {});
  }
  const after = await until('the pair is cleared', (v) => v.tilesLeft !== start.tilesLeft && v.selected === 0, 15000);
  console.log('after the taps:', JSON.stringify(after));
  if (after.tilesLeft !== start.tilesLeft - 2) throw new Error(`tiles went from ${start.tilesLeft} to ${after.tilesLeft}, not down by 2`);

  // By keys: the canvas is labelled, and two presses of ArrowRight move the key cursor, each
  // saying the tile it lands on in the live region.
  const said = () => page.evaluate(() => ({ text: document.getElementById('announce')?.textContent ?? null,
    live: document.getElementById('announce')?.getAttribute('aria-live'),
    label: document.getElementById('canvas').getAttribute('aria-label') }));
  const press = async (key) => { await page.keyboard.press(key); await nextFrame(); };
  const quiet = await said();
  if (quiet.live !== 'polite' || !/tile/i.test(quiet.label || ''))
    throw new Error('no live region or canvas label: ' + JSON.stringify(quiet));
  const tileWords = /(wind|dragon|Characters|Dots|Bamboo|Fruit|Sea creature|Flower), (selected, )?(free|blocked [a-z ]+), layer \d+ of \d+/;
  await press('ArrowRight');
  const first = await said();
  await press('ArrowRight');
  const second = await said();
  console.log('the live region said:', JSON.stringify(quiet.text), '->', JSON.stringify(first.text), '->', JSON.stringify(second.text));
  if (!tileWords.test(first.text || '') || !tileWords.test(second.text || '') ||
      (first.text === quiet.text && second.text === first.text))
    throw new Error('ArrowRight did not change the live region to name a tile: ' + JSON.stringify([quiet.text, first.text, second.text]));
  // A pair by keys alone: Tab to a free tile with a free twin, Enter; Tab to the twin, Enter.
  const keyStart = await until('the scene takes keys', (v) => v.takesPresses && v.selected === 0, 15000);
  for (const [what, want] of [['a tile of a free pair', 'cursorOnPair'], ['its twin', 'cursorOnTwin']]) {
    let v = await look();
    for (let k = 0; k < 300 && !v[want]; ++k) {
      await press('Tab');
      v = await look();
    }
    if (!v[want]) throw new Error('Tab never brought the cursor to ' + what + ': ' + JSON.stringify(v));
    await until('the board takes Enter', (w) => w.takesKeys, 15000);
    await press('Enter');
    await until('Enter is taken', (w) => w.selected === (want === 'cursorOnPair' ? 1 : 0), 5000);
  }
  const byKeys = await until('the pair by keys is cleared', (v) => v.tilesLeft === keyStart.tilesLeft - 2, 15000);
  console.log('a pair by keys:', keyStart.tilesLeft, '->', byKeys.tilesLeft, 'and the live region says', JSON.stringify((await said()).text));

  // The play scene's own pictures (backdrop, HUD) come in the second package: the first one is
  // the start screen's.
  await page.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  await nextFrame();
  await nextFrame();
  await page.screenshot({ path: out });
  // A touch drag on the backdrop, as on a phone, turns the camera rig.
  const before = await until('the scene takes presses again', (v) => v.takesPresses, 15000);
  await finger(page).start(150, 600);
  for (let x = 150; x <= 330; x += 30) {
    await finger(page).move(x, 600);
    await nextFrame();
  }
  await finger(page).end();
  const turned = await until('the drag turns the camera', (v) => Math.abs(v.lookAngle - before.lookAngle) > 5, 15000);
  console.log('drag turned the rig from', before.lookAngle, 'to', turned.lookAngle);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height, devicePixelRatio]);
  console.log('canvas size:', size.join(' x '));
  // The settings folder lives in IndexedDB: a file written there is back after a reload, read
  // back before the game's first frame.
  // The rest of the pictures follow the first scene in a second package, into the same folder.
  await page.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  const more = await page.evaluate(() => ({ ...window.cubetilesMore, fruit: FS.analyzePath('/assets/faces/fruit.png').exists,
    help: FS.analyzePath('/assets/ui/menu/help_en.png').exists }));
  console.log('second package:', JSON.stringify(more));
  if (more.state !== 'loaded' || !more.fruit || !more.help) throw new Error('the second package did not arrive: ' + JSON.stringify(more));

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
  // The reloaded page fetches its second package; leaving before it is in would cut the download
  // (through the service worker, which Firefox reports as an error of the page).
  await page.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  // The address's "arg" parameters are the game's command line (./play --web passes its options
  // so): Modern group 2 level 0 has 62 tiles, the first Classic level 66.
  const linesBefore = consoleLines.length;
  await page.goto(url + '?arg=--modern&arg=--group&arg=2&arg=--index&arg=0&arg=--verbose', { waitUntil: 'load' });
  await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
  const named = await until('the page opens the level its address names', (v) => v.scene && v.tilesLeft === 62, 60000);
  console.log('with a command line in the address:', JSON.stringify(named));
  if (!consoleLines.slice(linesBefore).some((l) => /^Start0 0$/.test(l)))
    throw new Error('?arg=--verbose printed no "Start0 0" line');
  // Without the second package the level waits, shown no blank tiles, and once the tries are
  // over the page says what to do.
  // In a context of its own: the pages above installed the service worker, which would answer
  // from its cache before the request reached the network.
  const cutContext = await browser.createBrowserContext();
  const cut = await cutContext.newPage();
  await cut.setRequestInterception(true);
  // A request the browser has already dropped (Firefox reports some twice) cannot be answered;
  // that is no fault of the page.
  const quietly = (p) => p.catch((e) => console.log('request already gone: ' + String(e).split('\n')[0]));
  cut.on('request', (r) => quietly(r.url().endsWith('cubetiles-more.data') ? r.abort() : r.continue()));
  await cut.goto(url + '?arg=--scene&arg=MainGame', { waitUntil: 'load' });
  await cut.waitForFunction(() => ['failed'].includes(window.cubetilesMore?.state) || window.cubetilesStatus?.state === 'failed',
    { timeout: 120000 });
  const cutState = await cut.evaluate(() => ({ game: window.cubetilesStatus.state, more: window.cubetilesMore, held: window.cubetilesHeld,
    shown: !document.getElementById('screen').hidden, says: document.getElementById('status').textContent,
    view: JSON.parse(Module.ccall('cubetiles_look_at_play_scene', 'string', [], [])) }));
  console.log('without the second package:', JSON.stringify(cutState));
  if (cutState.game !== 'loading' || !cutState.held || !cutState.shown || cutState.view.takesPresses || !/could not be downloaded/.test(cutState.says))
    throw new Error('a failed second package did not hold the level and say what to do: ' + JSON.stringify(cutState));
  await cutContext.close();
  // The page makes the game's WebGL context while the game downloads; where the game wants
  // antialiasing (a hardware renderer, here $CT_MSAA) it draws on a fresh canvas in that one's place.
  const aa = await browser.newPage();
  aa.on('pageerror', (e) => errors.push('antialiased page: ' + String(e)));
  await aa.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
  await aa.evaluateOnNewDocument(() => {
    let m;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => m,
      set: (v) => {
        m = v;
        // cubetiles.js takes the page's Module: its environment is set before the game's start-up.
        if (v && Array.isArray(v.preRun) && !v.msaaAsked) {
          v.msaaAsked = true;
          v.preRun.push(() => { ENV.CT_MSAA = '4'; });
        }
      },
    });
  });
  await aa.goto(url + '?arg=--scene&arg=MainGame', { waitUntil: 'load' });
  await aa.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
  const aaState = await aa.evaluate(() => {
    const c = document.getElementById('canvas');
    return { game: window.cubetilesStatus.state, asked: !!Module.msaaAsked, canvases: document.querySelectorAll('canvas').length,
      drawsOnIt: GLctx.canvas === c && Module.canvas === c, antialias: GLctx.getContextAttributes().antialias, width: c.width };
  });
  console.log('antialiased:', JSON.stringify(aaState));
  if (aaState.game !== 'running' || !aaState.asked || aaState.canvases !== 1 || !aaState.drawsOnIt || !aaState.antialias || aaState.width < 2)
    throw new Error('the game did not draw antialiased on a canvas of its own: ' + JSON.stringify(aaState));
  await aa.close();
  // A phone's screen of three pixels to a CSS pixel: the canvas takes two, the world is drawn at
  // 0.625 of that and stretched under the texts at full size (phone_play.png beside OUT.png). The
  // still backdrop's picture is kept and its texture let go; a new window size draws it again
  // from its file (resized_play.png, its green corner checked by png_check).
  const phone = await browser.newPage();
  phone.on('pageerror', (e) => errors.push('phone page: ' + String(e)));
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await phone.goto(url + '?arg=--scene&arg=MainGame', { waitUntil: 'load' });
  await phone.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
  await phone.waitForFunction(() => ['loaded', 'failed'].includes(window.cubetilesMore?.state), { timeout: 60000 });
  await sleep(5000);  // the tiles' fly-in is over
  const phoneState = await phone.evaluate(() => {
    const c = document.getElementById('canvas');
    return { game: window.cubetilesStatus.state, sceneScale: window.cubetilesStatus.sceneScale, canvas: [c.width, c.height] };
  });
  console.log('phone:', JSON.stringify(phoneState));
  if (phoneState.game !== 'running' || phoneState.canvas.join() !== '780,1688' || Math.abs(phoneState.sceneScale - 0.625) > 1e-6)
    throw new Error('a phone screen did not get a canvas of two pixels to a CSS pixel and the world at 0.625: ' + JSON.stringify(phoneState));
  await phone.screenshot({ path: join(dirname(out), 'phone_play.png') });
  await phone.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await sleep(1000);
  await phone.screenshot({ path: join(dirname(out), 'resized_play.png') });
  await phone.close();
  await checkKeptGame({ browser, url, out, errors });
  if (errors.length) console.log('page errors:\n  ' + errors.join('\n  '));
  if (errors.some((e) => !/favicon/.test(e))) failed = 'the page reported errors';
} catch (e) {
  failed = String(e);
} finally {
  await close();
}
if (failed) {
  console.error('browser test: ' + failed);
  process.exit(1);
}
console.log('screenshot: ' + out);
