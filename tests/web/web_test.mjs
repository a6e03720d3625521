// The browser build in real headless Chromium, served from loopback. One check per invocation:
//   node --experimental-websocket tests/web/web_test.mjs CHECK SITE_DIR [DESKTOP_PROGRAM]
// CHECK: load | walk | news | offline. Exits 77 (skipped, with the reason) when the browser, the
// build or the tools are missing; never passes without having run.
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch, serve, skip, sleep} from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const [check, siteArg, desktop] = process.argv.slice(2);
const site = path.resolve(siteArg || path.join(source, 'build/web'));
const artifacts = path.join(os.tmpdir(), 'bb-web-tests');
// Debian's interpreter has numpy and PIL (scripts/setup.sh installs them); a pyenv one may not.
const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
fs.mkdirSync(artifacts, {recursive: true});

if (!fs.existsSync(path.join(site, 'bearbrawl.wasm'))) skip(`no web build in ${site} (bash scripts/web.sh makes it)`);

function assert(condition, what) {
  if (!condition) throw new Error(what);
}

let watched = null;  // the page whose console a failure report shows

// Waits for the game's own first-frame line.
async function startGame(page, url) {
  watched = page;
  await page.goto(url);
  await page.waitForLog(/first frame drawn/, 90000);
}

const probe = (page) => page.eval('window.bbProbe ? bbProbe() : null');

async function waitForLayer(page, name, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const p = await probe(page);
    if (p && p.layer === name) return p;
    if (Date.now() > end) throw new Error(`${name} did not come within ${timeoutMs} ms (showing ${p && p.layer})`);
    await sleep(100);
  }
}

function noErrors(page, what) {
  assert(page.errors.length === 0, `${what}: errors reached the console:\n  ${page.errors.join('\n  ')}`);
}

const checks = {
  // The page loads, the game draws, nothing goes wrong on the way, and the logo scene is the picture
  // the desktop's headless build draws at the same moment.
  async load() {
    if (!desktop || !fs.existsSync(desktop)) skip('no desktop program to compare the first screen with');
    const server = await serve(site, {'/settings.json': Buffer.from(JSON.stringify({links: {shareCompose}}))});
    const chrome = await launch({width: 360, height: 640});
    try {
      const page = await chrome.newPage({language: 'en-US'});
      await startGame(page, server.url);
      const firstFrameMs = await page.eval('window.bbFirstFrameMs || 0');
      const logo = await waitForLayer(page, 'SC_Ma');
      // A first start speaks the browser's language.
      assert(logo.language === 'en', `an en-US browser starts the game in ${logo.language}`);
      // The red logo has faded in 0.8 s after the logo scene starts and holds for a second.
      await sleep(1100);
      const webShot = path.join(artifacts, 'web-logo.png');
      await page.screenshot(webShot);
      await sleep(1500);
      noErrors(page, 'first launch');
      const bytes = await page.eval('window.bbFirstFrameBytes');
      console.log(`navigation to first frame: ${firstFrameMs.toFixed(0)} ms; ${bytes} bytes downloaded by then`);

      const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-desktop-'));
      const deskShot = path.join(artifacts, 'desktop-logo.png');
      // Launch 1.8 s: the same steady moment of the logo scene, in the language the page started in
      // (the desktop would otherwise follow this machine's locale).
      const r = spawnSync(desktop, ['--headless', '--frames', '108', '--screenshot', deskShot, '--data-dir', data],
                          {encoding: 'utf8', env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
                                                   BEARBRAWL_LANGUAGE: logo.language}});
      fs.rmSync(data, {recursive: true, force: true});
      assert(r.status === 0, `desktop screenshot failed: ${r.stderr}`);
      const cmp = spawnSync(python, [path.join(here, 'compare_png.py'), webShot, deskShot], {encoding: 'utf8'});
      assert(cmp.status === 0, `cannot compare the pictures: ${cmp.stderr}`);
      const diff = JSON.parse(cmp.stdout);
      console.log(`first screen vs desktop: ${(100 * diff.differing).toFixed(2)} % of pixels differ by more than ` +
                  `${diff.threshold}/255 (mean difference ${diff.mean.toFixed(2)})`);
      assert(diff.differing < 0.02, 'the browser draws another picture than the desktop');

      await refusedStorageAndShare(chrome, server.url);
    } finally {
      await chrome.close();
      await server.stop();
    }
  },
};

const shareCompose = 'https://share.invalid/compose?text=';

// What the browser offers the page, replaced before the page runs: IndexedDB refuses to open (as in
// private browsing), and Web Share, downloads and new tabs are recorded in bbSeen instead of done.
const PAGE_STUBS = `
  window.bbSeen = {notices: 0, shared: [], downloads: [], opened: []};
  indexedDB.open = () => { throw new DOMException('storage refused', 'InvalidStateError'); };
  navigator.canShare = (data) => !!(data && data.files && data.files.length);
  navigator.share = async (data) => {
    bbSeen.shared.push({text: data.text, files: (data.files || []).map((f) => ({name: f.name, type: f.type, size: f.size}))});
  };
  HTMLAnchorElement.prototype.click = function () { bbSeen.downloads.push({name: this.download, href: this.href}); };
  window.open = (url, target, features) => { bbSeen.opened.push({url, target, features}); return null; };
  document.addEventListener('DOMContentLoaded', () => {
    const notice = document.getElementById('notice');
    let shown = false;
    new MutationObserver(() => {
      if (!shown && !notice.classList.contains('hidden')) bbSeen.notices++;
      shown = !notice.classList.contains('hidden');
    }).observe(notice, {attributes: true});
  });`;

// Storage refused: the page says so once and the game plays on from memory. Then the share: with
// Web Share the picture goes as a file; without it, the picture downloads and the compose page opens.
async function refusedStorageAndShare(chrome, url) {
  const page = await chrome.newPage({language: 'en-US'});
  await page.send('Page.addScriptToEvaluateOnNewDocument', {source: PAGE_STUBS});
  await startGame(page, url);
  // Past the logo into the story: the game runs on without storage.
  await waitForLayer(page, 'SC_Story');
  const seen = await page.eval(`({notices: bbSeen.notices, text: document.getElementById('notice').textContent,
                                  persistent: Module.bbStorage.persistent})`);
  assert(!seen.persistent && seen.notices === 1, `storage refused: ${JSON.stringify(seen)}, one notice expected`);
  assert(/cannot keep a save/.test(seen.text), `the notice says "${seen.text}"`);

  await page.eval('Module._bb_web_probe_share()');
  await page.waitFor('bbSeen.shared.length === 1', 10000);
  const shared = (await page.eval('bbSeen.shared'))[0];
  assert(/web share check/.test(shared.text) && shared.files.length === 1 && shared.files[0].type === 'image/jpeg' &&
         shared.files[0].size > 1000, `Web Share was handed ${JSON.stringify(shared)}`);

  await page.eval('navigator.share = undefined');
  await page.eval('Module._bb_web_probe_share()');
  await page.waitFor('bbSeen.opened.length === 1', 10000);
  const fallback = await page.eval('bbSeen');
  assert(fallback.shared.length === 1 && fallback.downloads.length === 1 &&
         fallback.downloads[0].name === shared.files[0].name && fallback.downloads[0].href.startsWith('blob:'),
         `without Web Share the picture did not download: ${JSON.stringify(fallback.downloads)}`);
  const opened = fallback.opened[0];
  assert(opened.url.startsWith(shareCompose) && decodeURIComponent(opened.url).includes('web share check') &&
         opened.target === '_blank' && opened.features === 'noopener', `the compose page opened as ${JSON.stringify(opened)}`);
  console.log(`storage refused: one notice, the game plays on; shared ${JSON.stringify(shared.files[0])}, ` +
              'and without Web Share downloaded and composed');
  noErrors(page, 'refused storage and the share');
  await page.close();
}

// The stand-in news backend on loopback (tools/backend), with fresh keys; the page gets settings
// pointing at it.
async function startBackend() {
  const keys = {BEARBRAWL_APPLICATION_KEY: 'web-test-application', BEARBRAWL_CLIENT_KEY: 'web-test-client'};
  const proc = spawn(python, [path.join(source, 'tools/backend/fake_backend.py'), '--port', '0', '--exit-on-eof'],
                     {env: {...process.env, ...keys}, stdio: ['pipe', 'pipe', 'inherit']});
  const lines = [];
  let wake = null;
  let buffer = '';
  proc.stdout.on('data', (chunk) => {
    buffer += chunk;
    let i;
    while ((i = buffer.indexOf('\n')) >= 0) {
      lines.push(buffer.slice(0, i));
      buffer = buffer.slice(i + 1);
      if (wake) wake();
    }
  });
  const nextLine = async () => {
    const end = Date.now() + 10000;
    while (!lines.length) {
      if (Date.now() > end) throw new Error('the stand-in backend does not answer');
      await new Promise((ok) => { wake = ok; setTimeout(ok, 200); });
    }
    return lines.shift();
  };
  const port = /listening on 127\.0\.0\.1:(\d+)/.exec(await nextLine())[1];
  const settings = JSON.stringify({backend: {host: `127.0.0.1:${port}`, scheme: 'http',
                                             applicationKey: keys.BEARBRAWL_APPLICATION_KEY,
                                             clientKey: keys.BEARBRAWL_CLIENT_KEY}});
  return {
    settings: Buffer.from(settings),
    async status() {
      proc.stdin.write('status\n');
      return JSON.parse(await nextLine());
    },
    stop() { proc.stdin.end(); },
  };
}

// Plays from a fresh launch to home with finger taps only, as a new player does: reads the stories,
// lets the first battle be lost (the opening wants that), fights the second with every charged
// stamp and the summon, reads on and taps the title. In the first battle's pause menu it picks the
// language `choose`, and closes the menu with Escape (the game's back key).
async function walkToHome(page, choose, timeoutMs = 600000) {
  const end = Date.now() + timeoutMs;
  const trail = [];
  let battles = 0;
  let shotTaken = false;
  let chosen = false;
  for (;;) {
    const p = await probe(page);
    if (p && trail[trail.length - 1] !== p.layer) {
      trail.push(p.layer);
      if (p.layer === 'SC_Main') battles++;
      shotTaken = false;
    }
    // Pictures of the run for docs/screens (left in the artifacts folder): the story, the fight.
    if (!shotTaken && p && ((p.layer === 'SC_Story' && p.next && trail.length <= 4) ||
                            (p.layer === 'SC_Main' && battles === 2 && p.stamps.length))) {
      shotTaken = true;
      await page.screenshot(path.join(artifacts, p.layer === 'SC_Story' ? 'web-story.png' : 'web-battle.png'));
    }
    if (p && p.layer === 'SC_Home') return trail;
    if (Date.now() > end) throw new Error(`home not reached; the walk went ${trail.join(' > ')}`);
    if (p && p.layer === 'SC_Story' && p.next) await page.tap(...p.next);
    else if (p && p.layer === 'SC_Title' && p.title) await page.tap(...p.title);
    else if (p && p.layer === 'SC_Main' && battles === 1 && !chosen) {
      if (p.languages && p.languages[choose]) {
        await page.tap(...p.languages[choose]);
        await page.waitFor(`bbProbe().language === '${choose}'`, 5000);
        await page.key('Escape', 'Escape', 27);
        chosen = true;
      } else if (!p.languages && p.pause) {
        await page.tap(...p.pause);
        await page.waitFor('bbProbe().languages !== null', 5000);
      }
    } else if (p && p.layer === 'SC_Main' && battles >= 2) {
      if (p.stamps.length) await page.tap(...p.stamps[0]);
      if (p.summon) await page.tap(...p.summon);
    }
    await sleep(150);
  }
}

// After a reload: the title, tapped once it listens, then home.
async function titleToHome(page) {
  await waitForLayer(page, 'SC_Title', 60000).catch(async () => {
    throw new Error(`after the reload the game went to ${(await probe(page)).layer}, not the title`);
  });
  for (let p = await probe(page); p.layer !== 'SC_Home'; p = await probe(page)) {
    if (p.layer === 'SC_Title' && p.title) await page.tap(...p.title);
    await sleep(200);
  }
}

// Taps the tree and waits until the harvest is over: every coin fell and flew into the money.
// With secondFinger, another finger lands there during the tap (and must be ignored).
async function harvest(page, secondFinger) {
  const before = await probe(page);
  if (secondFinger) await page.tapWithSecondFinger(before.tree, secondFinger);
  else await page.tap(...before.tree);
  await page.waitFor(`bbProbe().money > ${before.money} || (bbProbe().hanging === 0 && bbProbe().money === ${before.money})`,
                     20000);
  for (let p = await probe(page), since = Date.now(); ; await sleep(200)) {
    const now = await probe(page);
    if (now.money !== p.money) since = Date.now();
    p = now;
    if (p.hanging === 0 && Date.now() - since > 3000) return {before: before.money, after: p.money};
  }
}

// The page's wall clock moves on by seconds, as for a player coming back later (the game reads the
// time through Date.now).
const passTime = (page, seconds) =>
  page.eval(`{ const earlier = Date.now; Date.now = () => earlier.call(Date) + ${seconds * 1000}; }`);

// From home to the bear's status window, past the help it shows on the first visit.
async function openBear(page) {
  await page.tap(...(await waitForLayer(page, 'SC_Home')).bear);
  const end = Date.now() + 30000;
  for (;;) {
    const p = await probe(page);
    if (p.layer === 'SC_Bear' && p.close) {
      await page.tap(...p.close);
      await sleep(500);
    } else if (p.layer === 'SC_Bear' && p.settled) {
      return p;
    }
    if (Date.now() > end) throw new Error(`no bear screen to trade on (showing ${p.layer})`);
    await sleep(200);
  }
}

// The bear's HP raised for money, and the page closed the moment the screen shows it: reopened,
// the game has the whole trade (money paid, HP up) or none of it, never one half; and the language
// chosen earlier still stands over the browser's.
async function tradeThenClose(chrome, page, url) {
  let bear = await openBear(page);
  for (let visits = 0; bear.money < bear.prices[0]; visits++) {
    assert(visits < 6, `money ${bear.money} does not reach the price ${bear.prices[0]}`);
    // An hour later the tree hangs full again when home is built.
    await passTime(page, 3600);
    await page.tap(...bear.back);
    await waitForLayer(page, 'SC_Home');
    await harvest(page);
    bear = await openBear(page);
  }
  await saved(page);
  const before = bear;
  await page.tap(...before.raise[0]);
  await page.waitFor(`(p => p.money === ${before.money - before.prices[0]} && p.statuses[0] > ${before.statuses[0]} &&
                             p.shown[0] === p.statuses[0])(bbProbe())`, 10000);
  const after = await probe(page);
  noErrors(page, 'the trade');
  // The browser outlives its last page only with another one.
  const next = await chrome.newPage({language: 'ja-JP'});
  await page.close();

  await startGame(next, url);
  await titleToHome(next);
  const again = await probe(next);
  const state = (p) => `money ${p.money}, HP ${p.statuses[0]}`;
  const whole = again.money === after.money && again.statuses[0] === after.statuses[0];
  const absent = again.money === before.money && again.statuses[0] === before.statuses[0];
  console.log(`trade: ${state(before)} -> ${state(after)}, closed; reopened with ${state(again)}: ` +
              (whole ? 'whole' : absent ? 'absent' : 'HALF'));
  assert(whole || absent, 'the reopened game holds half a trade');
  assert(again.language === 'en', `the language chosen in the settings gave way to the browser's (${again.language})`);
  noErrors(next, 'reopening after the trade');
}

const saved = (page) => page.waitFor('Module.bbSaveState && !Module.bbSaveState.running && Module.bbSaveState.written > 0');

checks.walk = async () => {
  const backend = await startBackend();
  const server = await serve(site, {'/settings.json': backend.settings});
  const chrome = await launch({width: 360, height: 640});
  try {
    // A Japanese browser: the first start speaks Japanese; English, once chosen, is kept.
    const page = await chrome.newPage({language: 'ja-JP'});
    await startGame(page, server.url);
    const first = await waitForLayer(page, 'SC_Ma');
    assert(first.language === 'ja', `a ja-JP browser starts the game in ${first.language}`);
    const trail = await walkToHome(page, 'en');
    console.log(`walked ${trail.join(' > ')}`);
    let home = await probe(page);
    assert(home.stage02Clear, 'the opening stages are not recorded as cleared');

    // News: the signed request went through the browser (preflight included) and was accepted.
    const news = await backend.status();
    console.log(`news backend: ${JSON.stringify(news)}`);
    assert(news.served >= 1 && news.rejected === 0, 'the signed news request was not accepted');
    assert(home.badge, 'home shows no unread badge for the news received');

    // A harvest: the coins on the tree land in the money, and the money is saved. A second finger
    // on the bear's button meanwhile is ignored: the game takes one touch at a time.
    assert(home.hanging > 0 && home.bear, 'no coins on the tree to harvest');
    const harvested = await harvest(page, home.bear);
    home = await probe(page);
    console.log(`harvest: money ${harvested.before} -> ${harvested.after}`);
    assert(harvested.after > harvested.before, 'the first finger on the tree harvested nothing');
    assert(home.layer === 'SC_Home', `the second finger acted: the game went to ${home.layer}`);
    assert(home.money === home.savedMoney, `money ${home.money} but ${home.savedMoney} saved`);
    await saved(page);
    noErrors(page, 'the walk');

    // A reload finds the money and the progress: straight to the title, then home.
    await page.reload();
    await page.waitForLog(/first frame drawn/, 90000);
    await titleToHome(page);
    const again = await probe(page);
    console.log(`after the reload: money ${again.money}`);
    assert(again.money === home.money, `money after the reload ${again.money}, before ${home.money}`);
    assert(again.stage02Clear, 'progress lost in the reload');
    noErrors(page, 'the reload');
    await page.screenshot(path.join(artifacts, 'web-home.png'));

    await tradeThenClose(chrome, page, server.url);

  } finally {
    await chrome.close();
    await server.stop();
    backend.stop();
  }
};

// Added to the home screen and opened later without a network: the service worker's copy starts it.
checks.offline = async () => {
  const server = await serve(site);
  const chrome = await launch({width: 360, height: 640});
  try {
    const page = await chrome.newPage();
    await startGame(page, server.url);
    await page.waitFor(`navigator.serviceWorker.ready.then(async (r) => r.active.state === 'activated' &&
        (await caches.keys()).length > 0 && (await (await caches.open((await caches.keys())[0])).keys()).length >= 8)`,
                       60000);
    noErrors(page, 'the first, online load');
    await server.stop();
    await page.reload();
    await page.waitForLog(/first frame drawn/, 90000);
    await waitForLayer(page, 'SC_Ma');
    const fromWorker = await page.eval(`performance.getEntriesByType('resource')
        .filter((e) => e.name.endsWith('bearbrawl.data')).map((e) => e.deliveryType || e.workerStart > 0)[0]`);
    assert(fromWorker, 'the game files did not come from the service worker');
    noErrors(page, 'the offline load');
  } finally {
    await chrome.close();
    await server.stop();
  }
};

const run = checks[check];
if (!run) {
  console.error(`unknown check ${check}; one of ${Object.keys(checks).join(', ')}`);
  process.exit(2);
}
try {
  await run();
  console.log(`${check}: passed`);
  process.exit(0);
} catch (e) {
  console.error(`${check}: FAILED: ${e.message}`);
  if (watched) {
    console.error('the page said (last 40 lines):');
    for (const c of watched.console.slice(-40)) console.error(`  [${c.level}] ${c.text}`);
    for (const e of watched.errors) console.error(`  error: ${e}`);
  }
  process.exit(1);
}
