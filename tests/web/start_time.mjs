// Times the web build's start in Debian's headless Chromium: RUNS page loads, each in a fresh
// browser context (no cache), from the navigation's start to the game running its first scene,
// and the longest main-thread task of each load. Prints one JSON line with every run and the
// medians.
// Usage: node start_time.mjs SITE_DIR [RUNS]
import { openSite } from './site.mjs';

const [site, runsArg] = process.argv.slice(2);
if (!site) {
  console.error('usage: node start_time.mjs SITE_DIR [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg || 6);
const { url, browser, close } = await openSite(site);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const out = { running_ms: [], longest_task_ms: [] };
try {
  for (let i = 0; i <= runs; ++i) {  // the first load warms the browser up and is not counted
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
    await page.evaluateOnNewDocument(() => {
      window.longTasks = [];
      new PerformanceObserver((l) => l.getEntries().forEach((e) => window.longTasks.push(e.duration))).observe({ entryTypes: ['longtask'] });
      // When the game says it runs (any build of it): the moment cubetilesStatus turns 'running'.
      let status;
      Object.defineProperty(window, 'cubetilesStatus', {
        get: () => status,
        set: (v) => {
          status = v;
          if (v && v.state === 'running' && window.runningAt === undefined) window.runningAt = performance.now();
        },
      });
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => ['running', 'failed'].includes(window.cubetilesStatus?.state), { timeout: 120000 });
    const r = await page.evaluate(() => ({ status: window.cubetilesStatus, at: window.runningAt, longest: Math.max(0, ...window.longTasks) }));
    if (r.status.state !== 'running') throw new Error('the game did not start: ' + JSON.stringify(r.status));
    if (i > 0) {
      out.running_ms.push(Math.round(r.at));
      out.longest_task_ms.push(Math.round(r.longest));
    }
    await context.close();
  }
  out.median_running_ms = median(out.running_ms);
  out.median_longest_task_ms = median(out.longest_task_ms);
  console.log(JSON.stringify(out));
} finally {
  await close();
}
