// A small client of Chromium's DevTools protocol, over node's own WebSocket (or, on a node
// that has none, Debian's node-ws, which speaks the same interface): starts headless
// Chromium, drives one page (navigate, evaluate, real mouse and key input, screenshots) and
// serves a folder on 127.0.0.1 with Python's http.server for it to load.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';

// Debian's node 18 has no WebSocket of its own; its node-ws package lives outside any
// node_modules folder, so it is asked for by its installed path too.
function webSocketClass() {
  if (typeof WebSocket !== 'undefined') return WebSocket;
  const require = createRequire(import.meta.url);
  for (const name of ['ws', '/usr/share/nodejs/ws']) {
    try { return require(name); } catch { /* next */ }
  }
  throw new Error('this node has no WebSocket: install node-ws, or use node 22 or later');
}
const WebSocketClient = webSocketClass();

const sleep = (ms) => new Promise((wake) => setTimeout(wake, ms));

// How long a start or a wait may take before it counts as hung: a minute, since on a fully
// loaded 2-core machine even Python's http.server was seen to need more than 10 s to start.
const patience = 60000;

// CHROMIUM names the browser; otherwise the first of the usual names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      try { accessSync(file, constants.X_OK); return file; } catch { /* next */ }
    }
  }
  throw new Error('no Chromium found on PATH (set CHROMIUM to its path)');
}

// Lines of a child's output, handed to onLine as they come.
function readLines(stream, onLine) {
  let rest = '';
  stream.setEncoding('utf8');
  stream.on('data', (chunk) => {
    rest += chunk;
    const lines = rest.split('\n');
    rest = lines.pop();
    lines.forEach(onLine);
  });
}

const serveScript = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../scripts/serve-web.py');

// Serves dir on 127.0.0.1 at a port the system picks (or at port, to serve the same origin
// again), with make serve-web's server; resolves to { url, port, close }.
export function serve(dir, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', serveScript, String(port), dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    const timer = setTimeout(() => { server.kill(); reject(new Error('http.server did not start')); }, patience);
    server.on('exit', (code) => { clearTimeout(timer); reject(new Error(`http.server exited with ${code}`)); });
    readLines(server.stderr, () => {});
    readLines(server.stdout, (line) => {
      const found = /port (\d+)/.exec(line);
      if (!found) return;
      clearTimeout(timer);
      resolve({
        url: `http://127.0.0.1:${found[1]}/`,
        port: Number(found[1]),
        close: () => new Promise((done) => { server.removeAllListeners('exit'); server.on('exit', done); server.kill(); }),
      });
    });
  });
}

class Connection {
  constructor(url) {
    this.socket = new WebSocketClient(url);
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.opened = new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = () => reject(new Error('cannot reach Chromium at ' + url));
    });
    this.socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id !== undefined) {
        const call = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (!call) return;
        if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
        else call.resolve(message.result);
      } else {
        for (const listener of this.listeners) listener(message);
      }
    };
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    });
  }
}

export class Page {
  constructor(connection, sessionId) {
    this.connection = connection;
    this.sessionId = sessionId;
    // What the page printed and threw, for messages when a test fails.
    this.console = [];
    // The errors the browser logged since the last navigation.
    this.errors = [];
    connection.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.type + ': ' + message.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (message.method === 'Log.entryAdded') {
        // The browser's own complaints: a file that did not load, a manifest it cannot read.
        const entry = message.params.entry;
        if (entry.level === 'error') this.errors.push(`${entry.text} ${entry.url ?? ''}`.trim());
      } else if (message.method === 'Runtime.exceptionThrown') {
        const details = message.params.exceptionDetails;
        this.console.push('exception: ' + (details.exception?.description ?? details.text));
      }
    });
  }

  send(method, params) { return this.connection.send(method, params, this.sessionId); }

  waitForEvent(method, timeoutMs = patience) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      const listener = (message) => {
        if (message.sessionId !== this.sessionId || message.method !== method) return;
        clearTimeout(timer);
        this.connection.listeners.splice(this.connection.listeners.indexOf(listener), 1);
        resolve(message.params);
      };
      this.connection.listeners.push(listener);
    });
  }

  async navigate(url) {
    this.console.length = 0;
    this.errors.length = 0;
    const loaded = this.waitForEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  // The value of a JavaScript expression in the page; promises are awaited.
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      throw new Error('in the page: ' + (result.exceptionDetails.exception?.description ?? result.exceptionDetails.text));
    }
    return result.result.value;
  }

  // Polls expression until it is truthy; returns its value.
  async waitFor(expression, what, timeoutMs = patience) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > until) {
        throw new Error(`timed out waiting for ${what}\n  page said:\n    ${this.console.join('\n    ')}`);
      }
      await sleep(50);
    }
  }

  // A real press and release of the left button at the middle of the element, as a user's click.
  async click(selector) {
    const box = await this.evaluate(`(() => {
      const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
    }
  }

  // A real key press: key as in KeyboardEvent.key, code and keyCode as the keyboard gives them.
  async key(key, code, keyCode) {
    const text = key.length === 1 ? key : undefined;
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode, text });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}

// Headless Chromium with one page; resolves to { page, close }. With autoplay false the
// browser keeps its usual rule: no sound before a person's click.
export async function launch({ width = 1280, height = 800, flags = [], autoplay = true } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'tavir-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--no-default-browser-check',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // The page tests start sound without a person to click first.
    ...(autoplay ? ['--autoplay-policy=no-user-gesture-required'] : []),
    // A page in a headless window would otherwise count as hidden and slow its timers.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    `--window-size=${width},${height}`, `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    ...flags,
  ];
  // Chromium's sandbox refuses to run as root; users are not root, so only then.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = spawn(findChromium(), [...args, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const log = [];
  const endpoint = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Chromium did not start:\n' + log.join('\n'))), patience);
    browser.on('exit', (code) => { clearTimeout(timer); reject(new Error(`Chromium exited with ${code}:\n${log.join('\n')}`)); });
    readLines(browser.stderr, (line) => {
      log.push(line);
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(line);
      if (found) { clearTimeout(timer); resolve(found[1]); }
    });
  });
  browser.removeAllListeners('exit');
  const connection = new Connection(endpoint);
  await connection.opened;
  const { targetInfos } = await connection.send('Target.getTargets');
  const target = targetInfos.find((t) => t.type === 'page');
  const { sessionId } = await connection.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
  const page = new Page(connection, sessionId);
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Log.enable');
  return {
    page,
    close: async () => {
      const exited = new Promise((done) => browser.on('exit', done));
      try { await connection.send('Browser.close'); } catch { browser.kill(); }
      await Promise.race([exited, sleep(5000).then(() => browser.kill('SIGKILL'))]);
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
