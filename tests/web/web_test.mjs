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
    const server = await serve(site);
    const chrome = await launch({width: 360, height: 640});
    try {
      const page = await chrome.newPage();
      await startGame(page, server.url);
      const firstFrameMs = await page.eval('window.bbFirstFrameMs || 0');
      await waitForLayer(page, 'SC_Ma');
      // The red logo has faded in 0.8 s after the logo scene starts and holds for a second.
      await sleep(1100);
      const webShot = path.join(artifacts, 'web-logo.png');
      await page.screenshot(webShot);
      await sleep(1500);
      noErrors(page, 'first launch');
      const bytes = await page.eval(`performance.getEntriesByType('navigation').concat(
          performance.getEntriesByType('resource')).reduce((n, e) => n + e.encodedBodySize, 0)`);
      console.log(`navigation to first frame: ${firstFrameMs.toFixed(0)} ms; the page downloaded ${bytes} bytes`);

      const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-desktop-'));
      const deskShot = path.join(artifacts, 'desktop-logo.png');
      // Launch 1.8 s: the same steady moment of the logo scene.
      const r = spawnSync(desktop, ['--headless', '--frames', '108', '--screenshot', deskShot, '--data-dir', data],
                          {encoding: 'utf8', env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy'}});
      fs.rmSync(data, {recursive: true, force: true});
      assert(r.status === 0, `desktop screenshot failed: ${r.stderr}`);
      const cmp = spawnSync(python, [path.join(here, 'compare_png.py'), webShot, deskShot], {encoding: 'utf8'});
      assert(cmp.status === 0, `cannot compare the pictures: ${cmp.stderr}`);
      const diff = JSON.parse(cmp.stdout);
      console.log(`first screen vs desktop: ${(100 * diff.differing).toFixed(2)} % of pixels differ by more than ` +
                  `${diff.threshold}/255 (mean difference ${diff.mean.toFixed(2)})`);
      assert(diff.differing < 0.02, 'the browser draws another picture than the desktop');
    } finally {
      await chrome.close();
      await server.stop();
    }
  },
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
