// The web build's frame rate in Debian's headless Chromium (SwiftShader): the 260-tile level
// ("Demo260") in a phone's viewport (390 x 844 CSS pixels at a pixel ratio of 3) and on a desktop
// (1280 x 800 at 1), the two in turn for ROUNDS rounds in one browser, each a fresh page that
// waits for the board to settle and then counts the frames drawn in SECONDS. Prints one JSON line:
// every round's frames a second, the main thread's median time in a frame and the GPU process's
// processor time per frame (gpu_ms: SwiftShader's work, summed over its threads), the canvas size
// and the scene scale, the medians and the ratio of the phone's frame rate to the desktop's. Give a second SITE_DIR (--vs) to measure two builds in
// turn, round by round, on the phone. A SITE_DIR may end in "?arg=...&arg=..." for more of the
// game's options (?arg=--scene-scale&arg=1).
// Usage: node frame_rate.mjs SITE_DIR [ROUNDS] [SECONDS] [--vs OTHER_SITE_DIR]
import { readFileSync, readdirSync } from 'node:fs';
import { openSite } from './site.mjs';

const args = process.argv.slice(2);
const vsAt = args.indexOf('--vs');
const other = vsAt >= 0 ? args.splice(vsAt, 2)[1] : null;
const [site, roundsArg, secondsArg] = args;
if (!site) {
  console.error('usage: node frame_rate.mjs SITE_DIR [ROUNDS] [SECONDS] [--vs OTHER_SITE_DIR]');
  process.exit(2);
}
const rounds = Number(roundsArg || 3);
const seconds = Number(secondsArg || 5);
const viewports = {
  phone: { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  desktop: { width: 1280, height: 800, deviceScaleFactor: 1 },
};
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];

// The processor time (user and system, seconds) of the browser's GPU process, where SwiftShader
// draws: its share of a frame tells two builds apart even on a machine busy with other work,
// where the frame rate alone drifts. Read from /proc; null where there is none.
function gpuSeconds(browser) {
  const root = browser.process()?.pid;
  if (!root) return null;
  let total = null;
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('--type=gpu-process')) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(f[1]) !== root) continue;  // the parent: this browser's, not another's
      total = (total || 0) + (Number(f[11]) + Number(f[12])) / 100;
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

async function measure(browser, url, viewport, extra) {
  const page = await browser.newPage();
  try {
    await page.setViewport(viewport);
    // The main thread's own time in each frame (the game's step and its GL calls): every
    // animation-frame callback timed, so two builds can be told apart where both reach 60.
    await page.evaluateOnNewDocument(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.frameBusy = [];
      window.requestAnimationFrame = (cb) => raf((t) => {
        const t0 = performance.now();
        cb(t);
        if (window.frameBusy.length < 100000) window.frameBusy.push(performance.now() - t0);
      });
    });
    await page.goto(url + '?arg=--scene&arg=Demo260' + extra, { waitUntil: 'load' });
    await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
    const status = await page.evaluate(() => window.cubetilesStatus);
    if (status.state !== 'running') throw new Error('the game did not start: ' + JSON.stringify(status));
    // The tiles' pictures come with the second package; the fly-in is over within four seconds.
    await page.waitForFunction(() => window.cubetilesMore?.state === 'loaded', { timeout: 120000 });
    await new Promise((ok) => setTimeout(ok, 4000));
    const gpu0 = gpuSeconds(browser);
    const m = await page.evaluate((ms) => new Promise((ok) => {
      let frames = 0;
      const t0 = performance.now();
      const busyFrom = window.frameBusy.length;
      const tick = (t) => {
        if (t - t0 < ms) {
          ++frames;
          requestAnimationFrame(tick);
          return;
        }
        const c = document.getElementById('canvas');
        const busy = window.frameBusy.slice(busyFrom).sort((x, y) => x - y);
        ok({ fps: frames * 1000 / (t - t0), busy: busy[Math.floor(busy.length / 2)] || 0, canvas: [c.width, c.height],
          sceneScale: window.cubetilesStatus.sceneScale });
      };
      requestAnimationFrame(tick);
    }), seconds * 1000);
    const gpu1 = gpuSeconds(browser);
    m.gpuMsPerFrame = gpu0 === null || gpu1 === null ? null : (gpu1 - gpu0) * 1000 / (m.fps * seconds);
    return m;
  } finally {
    await page.close();
  }
}

// "dir?arg=x&arg=y": the site and the game's options for it.
const split = (address) => {
  const at = address.indexOf('?');
  return at < 0 ? [address, ''] : [address.slice(0, at), '&' + address.slice(at + 1)];
};
const [siteDir, siteArgs] = split(site);
const [otherDir, otherArgs] = other ? split(other) : [null, ''];
const a = await openSite(siteDir);
const b = other ? (otherDir === siteDir ? a : await openSite(otherDir)) : null;
const out = {};
try {
  for (let r = 0; r < rounds; ++r) {
    const runs = other ? [['phone', a.url, siteArgs], ['vs_phone', b.url, otherArgs]]
      : [['phone', a.url, siteArgs], ['desktop', a.url, siteArgs]];
    for (const [name, url, extra] of runs) {
      const m = await measure(a.browser, url, viewports[name.replace('vs_', '')], extra);
      (out[name] ||= { fps: [], busy_ms: [], gpu_ms: [] }).fps.push(Math.round(m.fps * 10) / 10);
      out[name].busy_ms.push(Math.round(m.busy * 100) / 100);
      if (m.gpuMsPerFrame !== null) out[name].gpu_ms.push(Math.round(m.gpuMsPerFrame * 10) / 10);
      out[name].canvas = m.canvas;
      if (m.sceneScale !== undefined) out[name].scene_scale = Math.round(1000 * m.sceneScale) / 1000;
    }
  }
  for (const v of Object.values(out)) {
    v.median_fps = median(v.fps);
    v.median_busy_ms = median(v.busy_ms);
    if (v.gpu_ms.length) v.median_gpu_ms = median(v.gpu_ms);
  }
  const ref = other ? out.vs_phone : out.desktop;
  out.ratio = Math.round(1000 * out.phone.median_fps / ref.median_fps) / 1000;
  console.log(JSON.stringify(out));
} finally {
  await a.close();
  if (b && b !== a) await b.close();
}
