// cubetiles' service worker. tools/web/make_site.py writes it into the site with the build's
// version (a hash of every file it lists) and those files, so a new build is a new worker.
// It keeps the files of one version in one cache and answers the page from there: once the game
// has been loaded it starts without the network. A new version is fetched while the old one
// plays and waits until every page of the old one has gone, so it starts on the next launch and
// a game never runs on files of two builds.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'cubetiles-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  // "no-cache": asked of the server again (a 304 when the browser's copy is current), so a
  // version never keeps a file of another build from the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files, by address; any other request goes to the network as if there were no
// worker.
const KEPT = new Set(FILES.map((f) => new URL(f, self.registration.scope).href));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  // A launch is the page whatever its query (the game's command line).
  const page = new URL('index.html', self.registration.scope).href;
  const launch = request.mode === 'navigate' && (url.href === self.registration.scope || url.href === page);
  if (!launch && !KEPT.has(url.href)) return;
  const key = launch ? page : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: launch }))
    .then((kept) => kept || fetch(request)));
});

// The page asks which version serves it, to tell the player once after an update.
self.addEventListener('message', (event) => {
  if (event.data && event.data.ask === 'version' && event.source) event.source.postMessage({ version: VERSION });
});
