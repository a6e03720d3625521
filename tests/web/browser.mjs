// What the browser tests share: a static server on loopback for build/web (with a settings file of
// the test's choosing), headless Chromium driven over the DevTools protocol, and the page's console.
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const SKIP = 77;

export function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP);
}

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// Serves dir on 127.0.0.1 (any free port); extra maps a path ("/settings.json") to bytes. stop() closes
// every connection at once, as a host going away would.
export async function serve(dir, extra = {}) {
  const sockets = new Set();
  let bytes = 0;
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = name === '/' ? '/index.html' : name;
    let body = extra[file];
    let tag = null;
    if (body === undefined) {
      const full = path.join(dir, path.normalize(file).replace(/^(\.\.[/\\])+/, ''));
      if (!full.startsWith(dir) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
        res.writeHead(404).end();
        return;
      }
      const st = fs.statSync(full);
      tag = `"${st.size}-${st.mtimeMs}"`;
      // Revalidated on every use, as static hosts commonly do: an unchanged file costs a 304.
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, {ETag: tag}).end();
        return;
      }
      body = fs.readFileSync(full);
    }
    bytes += body.length;
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                        'Content-Length': body.length, 'Cache-Control': 'no-cache', ...(tag ? {ETag: tag} : {})});
    res.end(body);
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    bytesServed: () => bytes,
    resetCount: () => { bytes = 0; },
    stop: () => new Promise((ok) => {
      server.close(ok);
      for (const s of sockets) s.destroy();
    }),
  };
}

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'});
    if (r.status === 0) return r.stdout.trim();
  }
  return null;
}

// One headless browser with its own profile (so IndexedDB and the service worker start empty),
// WebGL through SwiftShader as on machines without a GPU.
export async function launch({width = 360, height = 640, profile} = {}) {
  const exe = findChromium();
  if (!exe) skip('chromium is not installed (scripts/web.sh installs it)');
  if (typeof WebSocket !== 'function') skip('this node has no WebSocket (run with --experimental-websocket)');
  const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'bb-chromium-'));
  const args = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
                '--disable-gpu-sandbox', '--mute-audio', '--autoplay-policy=user-gesture-required',
                `--window-size=${width},${height}`, `--user-data-dir=${dir}`, '--remote-debugging-port=0',
                'about:blank'];
  const proc = spawn(exe, args, {stdio: ['ignore', 'ignore', 'pipe']});
  const endpoint = await new Promise((ok, fail) => {
    let text = '';
    const timer = setTimeout(() => fail(new Error('chromium did not start')), 30000);
    proc.stderr.on('data', (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        ok(m[1]);
      }
    });
    proc.on('exit', (code) => fail(new Error(`chromium ended (${code}): ${text.slice(-500)}`)));
  });
  const browser = await Connection.open(endpoint);
  return {
    browser,
    profile: dir,
    // language: what the page's navigator.language (and Accept-Language) says, e.g. "ja-JP".
    async newPage({language} = {}) {
      const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
      const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
      const page = new Page(browser, sessionId, targetId);
      await page.init(width, height);
      if (language) {
        const {userAgent} = await browser.send('Browser.getVersion');
        await page.send('Emulation.setUserAgentOverride', {userAgent, acceptLanguage: language});
      }
      return page;
    },
    async close(keepProfile = false) {
      try { await browser.send('Browser.close'); } catch (e) { /* already gone */ }
      await new Promise((ok) => (proc.exitCode !== null ? ok() : proc.on('exit', ok)));
      if (!keepProfile) fs.rmSync(dir, {recursive: true, force: true});
    },
  };
}

class Connection {
  static async open(url) {
    const ws = new WebSocket(url);
    await new Promise((ok, fail) => {
      ws.onopen = ok;
      ws.onerror = () => fail(new Error('cannot reach the DevTools endpoint'));
    });
    return new Connection(ws);
  }

  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.onmessage = (event) => {
      const msg = JSON.parse(event.data);
      if (msg.id && this.pending.has(msg.id)) {
        const {ok, fail} = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) fail(new Error(`${msg.error.message} ${msg.error.data || ''}`));
        else ok(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }

  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({id, method, params, ...(sessionId ? {sessionId} : {})}));
    return new Promise((ok, fail) => this.pending.set(id, {ok, fail}));
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];   // {level, text, time}
    this.errors = [];    // console errors and uncaught exceptions
    browser.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        this.console.push({level: msg.params.type, text, time: Date.now()});
        if (msg.params.type === 'error') this.errors.push(text);
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        this.errors.push((d.exception && d.exception.description) || d.text);
      } else if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error') {
        this.errors.push(`${msg.params.entry.source}: ${msg.params.entry.text} ${msg.params.entry.url || ''}`);
      } else if (msg.method === 'Page.javascriptDialogOpening') {
        this.console.push({level: 'dialog', text: msg.params.message, time: Date.now()});
        this.send('Page.handleJavaScriptDialog', {accept: true}).catch(() => {});
      }
    });
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async init(width, height) {
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Page.enable');
    await this.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: true});
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  }

  async goto(url) {
    this.navigatedAt = Date.now();
    await this.send('Page.navigate', {url});
  }

  async reload() {
    this.console = [];
    this.navigatedAt = Date.now();
    await this.send('Page.reload', {ignoreCache: false});
  }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(`page: ${r.exceptionDetails.text} in ${expression}`);
    return r.result.value;
  }

  // Waits for a console line matching re (seen since the last reload); returns it.
  async waitForLog(re, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const hit = this.console.find((c) => re.test(c.text));
      if (hit) return hit;
      if (Date.now() > end) throw new Error(`no console line like ${re} within ${timeoutMs} ms`);
      await sleep(50);
    }
  }

  async waitFor(expression, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await this.eval(expression).catch(() => false)) return;
      if (Date.now() > end) throw new Error(`not true within ${timeoutMs} ms: ${expression}`);
      await sleep(100);
    }
  }

  // A finger tap at page coordinates: touch events only, no mouse.
  async tap(x, y) {
    const point = [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
    await sleep(60);
    await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await sleep(60);
  }

  // A tap at first while a second finger lands on second and lifts before the first does.
  async tapWithSecondFinger(first, second) {
    const one = {x: first[0], y: first[1], id: 1, radiusX: 4, radiusY: 4, force: 1};
    const two = {x: second[0], y: second[1], id: 2, radiusX: 4, radiusY: 4, force: 1};
    for (const [type, touchPoints] of [['touchStart', [one]], ['touchStart', [one, two]], ['touchEnd', [one]],
                                       ['touchEnd', []]]) {
      await this.send('Input.dispatchTouchEvent', {type, touchPoints});
      await sleep(60);
    }
  }

  async key(name, code, keyCode) {
    for (const type of ['keyDown', 'keyUp'])
      await this.send('Input.dispatchKeyEvent', {type, key: name, code, windowsVirtualKeyCode: keyCode});
  }

  async screenshot(file) {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  async close() {
    await this.browser.send('Target.closeTarget', {targetId: this.targetId});
  }
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
