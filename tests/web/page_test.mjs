// The page in headless Chromium, driven over the DevTools protocol with real mouse and key
// input, against the page served on 127.0.0.1.
// Usage: node --experimental-websocket --test tests/web/page_test.mjs    (BUILD_WEB names the
// built page, default build-web)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import { mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, serve } from './cdp.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const built = path.resolve(process.env.BUILD_WEB || path.join(root, 'build-web'));
// The page with the tests' hooks and exports; the deployed folder beside it has none.
const testPage = path.join(built, 'test-page');

// The golden frames (tick, output hash, scene hash, what it shows), from the file the core's
// golden test reads.
function goldenFrames() {
  const frames = new Map();
  for (const line of readFileSync(path.join(root, 'tests/data/golden_frames.txt'), 'utf8').split('\n')) {
    const row = line.match(/^(\d+) +([0-9a-f]{16}) +\S+ +(.*)$/);
    if (row) frames.set(Number(row[1]), { hash: row[2], what: row[3] });
  }
  return frames;
}

// Each frame's FNV-1a 64, by the suites' own hash (tests/support/frame_hash.cpp, built for node).
function frameHashes(frames) {
  const dir = mkdtempSync(path.join(tmpdir(), 'tavir-frames-'));
  try {
    const files = frames.map((bytes, i) => {
      const file = path.join(dir, `${i}.raw`);
      writeFileSync(file, bytes);
      return file;
    });
    const printed = execFileSync(process.execPath, [path.join(built, 'tests/frame_hash.js'), ...files], { encoding: 'utf8' });
    return printed.trim().split('\n');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The tick the build renders as the page's preview still, read from where it is set.
const previewTick = Number(/set\(preview_tick (\d+)\)/.exec(readFileSync(path.join(root, 'cmake/web.cmake'), 'utf8'))[1]);

// One tick from each kind of picture: stars and logo, a name, title over the balls, the cube,
// the rotozoomer under the greetings, both tunnels, the wipes, the lenses, the credits.
const drawnTicks = [1, 2112, 4300, 7419, 9539, 11700, 12713, 14831, 15063, 18000];

const setupOpen = `!document.getElementById('setup').hidden`;
const showRunning = `!document.getElementById('stage').hidden && tavirTest.presented > 0`;
// The same on the page as deployed, which has no test hooks.
const stageShown = `!document.getElementById('stage').hidden`;
const outcome = `!document.getElementById('outcome').hidden && document.getElementById('outcome-line').textContent`;

let browser;
let server;

before(async () => {
  server = await serve(testPage);
  browser = await launch();
  await allowPlayer(browser.page);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// What the player's copies and its wake lock need: the browser's leave, and a focused page
// (headless Chromium counts its page as unfocused).
async function allowPlayer(page) {
  await page.connection.send('Browser.grantPermissions', {
    origin: server.url.replace(/\/$/, ''), permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite', 'wakeLockScreen'],
  });
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
}

async function openPage(query = '') {
  const { page } = browser;
  // By way of a blank page: an address that differs only in its #t= would not load again.
  await page.navigate('about:blank');
  await page.navigate(server.url + 'index.html' + query);
  await page.waitFor(setupOpen, 'the setup form');
  return page;
}

async function startShow(query = '') {
  const page = await openPage(query);
  await page.click('#ok');
  await page.waitFor(showRunning, 'the first picture');
  return page;
}

describe('the setup form', () => {
  test('shows the dialog\'s caption, groups, labels and lists in its order', async () => {
    const page = await openPage();
    const form = await page.evaluate(`(() => {
      const texts = (selector) => [...document.querySelectorAll(selector)].map((e) => e.textContent.trim());
      const tabbable = [...document.querySelectorAll('#setup select, #setup input, #setup button')]
        .filter((e) => e.tabIndex >= 0).map((e) => e.id);
      return {
        caption: document.getElementById('setup-caption').textContent,
        groups: texts('#setup legend'),
        labels: texts('#setup label'),
        output: texts('#output option'), device: texts('#device option'),
        mixer: texts('#mixer option'), modes: [...document.querySelectorAll('#mode-entries option')].map((o) => o.value),
        picked: [document.getElementById('output').value, document.getElementById('device').selectedIndex,
                 document.getElementById('mixer').value, document.getElementById('mode').value],
        buttons: texts('#setup button'),
        tabbable, focused: document.activeElement.id,
      };
    })()`);
    assert.equal(form.caption, 'T A V I R - a quorlen & friends presentation');
    assert.deepEqual(form.groups, ['Video options', 'Playing Options']);
    assert.deepEqual(form.labels, ['Select the mode', 'Choose an output driver', 'Choose a sound device', 'Choose a Mixing driver']);
    assert.deepEqual(form.output, ['Direct Sound', 'Windows Multimedia WaveOut']);
    assert.equal(form.device.length, 1);
    assert.deepEqual(form.mixer, [
      'Autodetect', 'Standard Blend Mode Mixer', 'Standard Blend Mode Mixer with MU-Law compression',
      'Pentium Optimized MMX Mixer', 'PPro/P2/P3 Optimized MMX Mixer', 'Quality 32bit Interpolating FPU Mixer',
      'Quality 32bit Interpolating FPU Mixer with MU-Law']);
    assert.deepEqual(form.modes, ['Fullscreen', 'Windowed']);
    assert.deepEqual(form.picked, ['Direct Sound', 0, 'Autodetect', 'Windowed']);
    assert.deepEqual(form.buttons, ['OK', 'Cancel']);
    // The mode list has no tab stop; the output list has the focus.
    assert.deepEqual(form.tabbable, ['output', 'device', 'mixer', 'ok', 'cancel']);
    assert.equal(form.focused, 'output');
  });

  test('OK starts the show in the window, titled as the desktop\'s', async () => {
    const page = await startShow();
    assert.equal(await page.evaluate('document.title'), 'TAVIR - a quorlen and friends presentation');
    assert.equal(await page.evaluate(`document.getElementById('setup').hidden`), true);
    await page.key('Escape', 'Escape', 27);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
  });

  test('Fullscreen takes the screen; leaving it, like closing the window, ends the show', async () => {
    const page = await openPage();
    await page.evaluate(`(() => { const m = document.getElementById('mode'); m.value = 'Fullscreen';
      m.dispatchEvent(new Event('change')); })()`);
    await page.click('#ok');
    await page.waitFor('!!document.fullscreenElement && tavirTest.presented > 0', 'the show full screen');
    await page.evaluate('document.exitFullscreen()');
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by leaving full screen.');
  });

  test('a mu-law mixer shows the warning before the show starts', async () => {
    const page = await openPage();
    await page.evaluate(`(() => { const m = document.getElementById('mixer'); m.selectedIndex = 2;
      m.dispatchEvent(new Event('change')); })()`);
    await page.click('#ok');
    await page.waitFor(`!document.getElementById('message').hidden`, 'the warning');
    const box = await page.evaluate(`[document.getElementById('message-caption').textContent,
      document.getElementById('message-text').textContent]`);
    assert.equal(box[0], 'WARNING!');
    assert.equal(box[1].split('\n').length, 4);
    assert.equal(await page.evaluate(`document.getElementById('stage').hidden`), true);
    await page.click('#message-ok');
    await page.waitFor(showRunning, 'the show after the warning');
    await page.key('a', 'KeyA', 65);
    await page.waitFor(outcome, 'the closing line');
  });

  // The dialog's own keys, with the focus where the form leaves it (the output list).
  test('Return starts the show, as OK does', async () => {
    const page = await openPage();
    await page.key('Enter', 'Enter', 13);
    await page.waitFor(showRunning, 'the show after Return');
    await page.key('a', 'KeyA', 65);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
  });

  test('Escape cancels, as Cancel does, also after a click beside the form took its focus', async () => {
    const page = await openPage();
    for (const type of ['mousePressed', 'mouseReleased']) {
      await page.send('Input.dispatchMouseEvent', { type, x: 4, y: 4, button: 'left', clickCount: 1 });
    }
    assert.equal(await page.evaluate('document.activeElement === document.body'), true, 'the focus left the form');
    await page.key('Escape', 'Escape', 27);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Setup cancelled.');
    assert.equal(await page.evaluate('tavirTest.presented'), 0);
  });

  test('a phone\'s 360 by 740 view shows the whole form, no text cut off', async () => {
    const { page } = browser;
    await page.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 740, deviceScaleFactor: 2, mobile: true });
    try {
      await openPage();
      const faults = await page.evaluate(`(() => {
        const faults = [];
        const view = { w: document.documentElement.clientWidth, h: document.documentElement.clientHeight };
        if (document.documentElement.scrollWidth > view.w) faults.push('the page scrolls sideways');
        // A text's own width, in the font it is drawn in.
        const measure = document.createElement('span');
        measure.style.cssText = 'position: absolute; visibility: hidden; white-space: pre';
        document.body.appendChild(measure);
        const textWidth = (element, text) => {
          measure.style.font = getComputedStyle(element).font;
          measure.textContent = text;
          return measure.getBoundingClientRect().width;
        };
        for (const element of document.querySelectorAll('#setup, #setup *')) {
          const r = element.getBoundingClientRect();
          if (r.width === 0 && r.height === 0) continue;
          const name = element.id || element.tagName.toLowerCase() + ' "' + element.textContent.trim().slice(0, 30) + '"';
          if (r.left < 0 || r.top < 0 || r.right > view.w || r.bottom > view.h) {
            faults.push(name + ' reaches outside the view: ' + [r.left, r.top, r.right, r.bottom].map(Math.round));
          }
          if (element.scrollWidth > element.clientWidth + 1 && getComputedStyle(element).overflowX !== 'visible') {
            faults.push(name + ' cuts its text off');
          }
          // A list shows its chosen entry in its box, beside the arrow.
          if (element.tagName === 'SELECT' || element.tagName === 'INPUT') {
            const style = getComputedStyle(element);
            const room = element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 20;
            const text = element.tagName === 'SELECT' ? element.options[element.selectedIndex].text : element.value;
            if (textWidth(element, text) > room) faults.push(name + ' shows "' + text + '" cut off');
          }
        }
        measure.remove();
        return faults;
      })()`);
      assert.deepEqual(faults, []);
    } finally {
      await page.send('Emulation.clearDeviceMetricsOverride');
    }
  });

  test('Cancel ends before anything opens, and the page can start again', async () => {
    const page = await openPage();
    await page.click('#cancel');
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Setup cancelled.');
    assert.equal(await page.evaluate('tavirTest.presented'), 0);
    await page.click('#again');
    await page.waitFor(setupOpen, 'the form again');
  });
});

describe('the picture', () => {
  test('equals the golden frames of the ticks it draws', async () => {
    const golden = goldenFrames();
    const page = await startShow('?clock=manual');
    const frames = [];
    for (const tick of drawnTicks) {
      assert.ok(golden.has(tick), `tick ${tick} has a golden frame`);
      const seen = await page.evaluate(`(async () => {
        const test = tavirTest;
        const wasm = test.instance;
        test.clockMs = wasm._tavir_test_ms_at_tick(${tick});
        const shown = test.presented;
        // The loop draws each tick once: the next picture it presents is this tick's.
        while (test.presented < shown + 1) await new Promise((wake) => requestAnimationFrame(wake));
        // The presented canvas, one sample from the middle of each picture pixel.
        const canvas = document.getElementById('screen');
        const kx = canvas.width / 320, ky = canvas.height / 200;
        const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const address = wasm._tavir_test_frame(${tick});
        const frame = new Uint32Array(wasm.HEAPU32.buffer, address, 64000);
        let differing = 0;
        for (let y = 0; y < 200; ++y) {
          for (let x = 0; x < 320; ++x) {
            const word = frame[y * 320 + x];
            const at = ((y * ky + (ky >> 1)) * canvas.width + x * kx + (kx >> 1)) * 4;
            const shownWord = (rgba[at] << 16) | (rgba[at + 1] << 8) | rgba[at + 2];
            if (shownWord !== (word & 0xffffff)) ++differing;
          }
        }
        // The frame's 256000 bytes, in memory order, as base64.
        const bytes = new Uint8Array(wasm.HEAPU8.buffer, address, 256000);
        let binary = '';
        for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return { bytes: btoa(binary), differing, scale: [kx, ky] };
      })()`);
      assert.equal(seen.differing, 0, `tick ${tick} (${golden.get(tick).what}): ${seen.differing} pixels differ on the canvas`);
      assert.equal(seen.scale[0], seen.scale[1], 'square pixels');
      assert.ok(Number.isInteger(seen.scale[0]) && seen.scale[0] >= 1, 'a whole multiple');
      frames.push(Buffer.from(seen.bytes, 'base64'));
    }
    const hashes = frameHashes(frames);
    drawnTicks.forEach((tick, i) => {
      assert.equal(hashes[i], golden.get(tick).hash, `tick ${tick} (${golden.get(tick).what}): the frame's hash`);
    });
    await page.key('a', 'KeyA', 65);
    await page.waitFor(outcome, 'the closing line');
  });

  test('4:3 is drawn at a whole multiple at least as large, then filtered to the 4:3 shape', async () => {
    const page = await startShow('?aspect=4:3');
    const shape = await page.evaluate(`(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();
      return { kx: c.width / 320, ky: c.height / 200, w: r.width * devicePixelRatio, h: r.height * devicePixelRatio }; })()`);
    assert.ok(Math.abs(shape.w / shape.h - 4 / 3) < 0.01, `shown ${shape.w}x${shape.h}`);
    assert.ok(Number.isInteger(shape.kx) && Number.isInteger(shape.ky));
    assert.ok(320 * shape.kx >= shape.w && 200 * shape.ky >= shape.h);
    await page.key('a', 'KeyA', 65);
    await page.waitFor(outcome, 'the closing line');
  });
});

describe('the ending', () => {
  test('a held key\'s repeats do not end the show, a fresh press does', async () => {
    const page = await startShow();
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'a', code: 'KeyA', windowsVirtualKeyCode: 65, autoRepeat: true });
    const shown = await page.evaluate('tavirTest.presented');
    await page.waitFor(`tavirTest.presented > ${shown + 10}`, 'the show going on');
    assert.equal(await page.evaluate(`document.getElementById('stage').hidden`), false);
    await page.key('a', 'KeyA', 65);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
  });

  test('a click on the picture ends the show, and it starts again without a reload', async () => {
    const page = await startShow();
    await page.click('#screen');
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a click.');
    await page.click('#again');
    await page.waitFor(setupOpen, 'the form again');
    const before = await page.evaluate('tavirTest.presented');
    await page.click('#ok');
    await page.waitFor(`tavirTest.presented > ${before}`, 'the second showing');
    await page.click('#screen');
    await page.waitFor(outcome, 'the closing line');
    assert.equal(await page.evaluate('tavirTest.showings'), 2);
  });

  test('a tap on the picture ends the show, and the closing line says so', async () => {
    const page = await startShow();
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    try {
      const at = await page.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
      await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a tap.');
    } finally {
      await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    }
  });

  test('the show plays to its end, then the music fades until tick 26000', async () => {
    const page = await startShow('?clock=manual');
    await page.evaluate(`tavirTest.clockMs = tavirTest.instance._tavir_test_ms_at_tick(25100)`);
    await page.waitFor(`document.getElementById('stage').hidden`, 'the display closing');
    assert.equal(await page.evaluate(`document.getElementById('outcome').hidden`), true, 'the fade is still running');
    await page.evaluate(`tavirTest.clockMs = tavirTest.instance._tavir_test_ms_at_tick(26000)`);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Played to the end.');
  });
});

describe('the sound', () => {
  // Pulled by the audio clock, not pushed: over a second of that clock (however long the
  // machine takes to play it, and however late a loaded machine answers the pulls), the
  // mixer gives no more than the clock played and the queue holds, each pull gets the frames
  // it asked for, and the music is heard. How fast the machine keeps the queue full is the
  // benchmarks' to measure, not a test's.
  for (const [kind, query] of [['worklet', ''], ['script', '?audio=script']]) {
    test(`is pulled by the audio clock through ${kind === 'worklet' ? 'an AudioWorklet' : 'a ScriptProcessorNode'}`, async () => {
      const page = await startShow(query);
      const measure = `(() => { const a = tavirTest;
        return { kind: a.audio.kind, clock: a.audio.context.currentTime, rate: a.audio.context.sampleRate, rendered: a.rendered,
                 shortBlocks: a.shortBlocks, peak: a.peak, shape: a.shape }; })()`;
      const first = await page.evaluate(measure);
      assert.equal(first.kind, kind);
      const second = await page.waitFor(`(() => { const m = ${measure}; return m.clock >= ${first.clock + 1} && m; })()`,
                                        'a second of the audio clock');
      const played = (second.clock - first.clock) * first.rate;
      const pulled = second.rendered - first.rendered;
      // What may be queued beyond the clock: the worklet's ahead with one request in flight,
      // or the script node's buffers of about a period, and a render quantum of the clock's
      // own granularity at each end.
      const queue = 2 * Math.ceil(first.rate * (first.shape.aheadMs + first.shape.periodMs) / 1000) + 2 * 128;
      assert.ok(pulled > 0, `the mixer was not pulled while the clock played ${played} frames`);
      assert.ok(pulled <= played + queue, `the mixer gave ${pulled} frames while the clock played ${played} (at most ${queue} more may wait)`);
      assert.equal(second.shortBlocks, 0, 'every pull got the frames it asked for');
      assert.ok(second.peak > 0.01, `the music is heard (peak ${second.peak})`);
      await page.key('a', 'KeyA', 65);
      await page.waitFor(outcome, 'the closing line');
    });
  }
});

describe('the folder users deploy', () => {
  test('holds the page and the show without the tests\' hooks and exports', () => {
    const files = readdirSync(built);
    for (const file of ['index.html', 'page.js', 'page.css', 'audio_worklet.js', 'tavir.js', 'tavir.wasm', 'ibo.mod']) {
      assert.ok(files.includes(file), file);
    }
    assert.ok(!files.includes('test_hooks.js'));
    assert.ok(!readFileSync(path.join(built, 'index.html'), 'utf8').includes('test_hooks'));
    const loader = readFileSync(path.join(built, 'tavir.js'), 'utf8');
    assert.ok(loader.includes('_tavir_run'), 'the loader names the exports');
    for (const hook of ['_tavir_test_frame', '_tavir_test_ms_at_tick', '_tavir_measure_scene', 'clockMs']) {
      assert.ok(!loader.includes(hook), hook);
    }
    assert.ok(!readFileSync(path.join(built, 'page.js'), 'utf8').includes('clockMs'));
  });
});

describe('player mode', () => {
  const barTick = `Number(document.getElementById('player-bar').dataset.tick)`;

  // The pixels of the canvas, one sample from the middle of each picture pixel, that differ
  // from the frame of tick (the render the test export makes).
  function differingPixels(page, tick) {
    return page.evaluate(`(() => {
      const wasm = tavirTest.instance;
      const canvas = document.getElementById('screen');
      const kx = canvas.width / 320, ky = canvas.height / 200;
      const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const frame = new Uint32Array(wasm.HEAPU32.buffer, wasm._tavir_test_frame(${tick}), 64000);
      let differing = 0;
      for (let y = 0; y < 200; ++y) {
        for (let x = 0; x < 320; ++x) {
          const at = ((y * ky + (ky >> 1)) * canvas.width + x * kx + (kx >> 1)) * 4;
          if (((rgba[at] << 16) | (rgba[at + 1] << 8) | rgba[at + 2]) !== (frame[y * 320 + x] & 0xffffff)) ++differing;
        }
      }
      return differing;
    })()`);
  }

  // Records the note over the picture from now on; the function it returns waits until the
  // note has said text and gone, and gives how long it stayed, in ms.
  async function watchNote(page) {
    await page.evaluate(`(() => {
      const note = document.getElementById('player-note');
      window.noteSeen = [];
      new MutationObserver(() => noteSeen.push({ at: Date.now(), hidden: note.hidden, text: note.textContent }))
        .observe(note, { attributes: true, childList: true });
    })()`);
    return async (text) => {
      const shown = await page.waitFor(`noteSeen.find((n) => !n.hidden && n.text === ${JSON.stringify(text)})`, `the note "${text}"`);
      const gone = await page.waitFor(`noteSeen.find((n) => n.hidden && n.at >= ${shown.at})`, `the note "${text}" going`);
      return gone.at - shown.at;
    };
  }

  // Waits for the bar to show tick; the picture of the same present is then on the canvas.
  async function showsTick(page, tick, what) {
    await page.waitFor(`${barTick} === ${tick}`, `the timeline at tick ${tick} (${what})`);
    assert.equal(await differingPixels(page, tick), 0, `the picture is tick ${tick}'s (${what})`);
  }

  test('the form offers the player beside it, keeping the address\'s moment', async () => {
    const page = await openPage('?aspect=4:3#t=1:05');
    const link = await page.evaluate(`[document.getElementById('player-link').hidden, document.getElementById('player-href').href]`);
    assert.equal(link[0], false);
    assert.ok(link[1].endsWith('/index.html?aspect=4%3A3&player#t=1:05'), link[1]);
    await page.click('#cancel');
    await page.waitFor(outcome, 'the closing line');
    await openPage('?player');
    assert.equal(await page.evaluate(`document.getElementById('player-link').hidden`), true);
    await page.click('#cancel');
    await page.waitFor(outcome, 'the closing line');
  });

  test('#t= starts there after OK, and a mouse dragged along the timeline moves the picture', async () => {
    const page = await startShow('?player&clock=manual#t=0:40');
    // The clock stands still: the picture stays at the start's tick.
    await showsTick(page, 5826, 'the start');
    assert.equal(await page.evaluate(`document.getElementById('player-time').textContent`), '0:40');
    assert.equal(await page.evaluate(`document.getElementById('player-length').textContent`), '2:52');
    const scenes = await page.evaluate(`[...document.querySelectorAll('#player-scenes span')].map((s) => s.textContent)`);
    assert.equal(scenes.length, 11);
    assert.equal(scenes[6], 'warped tunnel');
    const track = await page.evaluate(`(() => { const r = document.getElementById('player-timeline').getBoundingClientRect();
      return { left: r.left, width: r.width, y: r.top + r.height / 2 }; })()`);
    const at = (fraction) => ({ x: track.left + track.width * fraction, y: track.y, button: 'left', clickCount: 1 });
    await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at(0.25) });
    for (const fraction of [0.4, 0.55, 0.75]) await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...at(fraction) });
    await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at(0.75) });
    const tick = await page.waitFor(`${barTick} > 17000 && ${barTick}`, 'the timeline near three quarters');
    assert.ok(Math.abs(tick - 0.75 * 25099) < 25099 * 0.02, `dragged to tick ${tick}`);
    await showsTick(page, tick, 'after the drag');
    await page.key('Escape', 'Escape', 27);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
  });

  test('Space and a click on the picture pause and resume; keys seek; the link names the moment', async () => {
    const page = await startShow('?player&clock=manual#t=40');
    await showsTick(page, 5826, 'the start');
    await page.key(' ', 'Space', 32);
    await page.waitFor(`document.getElementById('player-bar').dataset.paused === '1'`, 'the pause');
    // Paused, the clock moving on moves nothing.
    await page.evaluate(`tavirTest.clockMs = 5000`);
    await page.key('ArrowRight', 'ArrowRight', 39);
    await showsTick(page, 5826 + 728, 'Right, paused');
    await page.click('#screen');
    await page.waitFor(`document.getElementById('player-bar').dataset.paused === '0'`, 'the click resuming');
    await page.evaluate(`tavirTest.clockMs = 6000`);
    await page.waitFor(`${barTick} > ${5826 + 728}`, 'the clock moving the picture on');
    await page.click('#screen');
    await page.waitFor(`document.getElementById('player-bar').dataset.paused === '1'`, 'the click pausing');
    const paused = await page.evaluate(barTick);
    await page.key('a', 'KeyA', 65);
    await page.key('Shift', 'ShiftLeft', 16);
    assert.equal(await page.evaluate(`document.getElementById('stage').hidden`), false, 'other keys do nothing');
    const shown = await page.evaluate(`document.getElementById('player-time').textContent`);
    const note = await watchNote(page);
    await page.click('#player-copy');
    assert.ok((await note('link copied')) >= 1990, 'the note stays 2 s');
    const link = await page.evaluate('navigator.clipboard.readText()');
    assert.ok(link.endsWith('?player&clock=manual#t=' + shown), `${link} names the time shown, ${shown}`);
    await page.key('q', 'KeyQ', 81);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
    // The link opens at that second, which shows the same time; no earlier than the picture was.
    await page.navigate('about:blank');
    await page.navigate(link);
    await page.waitFor(setupOpen, 'the setup form');
    await page.click('#ok');
    const [seconds, minutes] = shown.split(':').reverse().map(Number);
    const start = Math.floor((minutes * 60 + seconds) * 1193182 / 8192);
    await showsTick(page, start, 'the link\'s moment');
    assert.ok(start <= paused && paused - start < 146, `the link starts at tick ${start}, the picture was at ${paused}`);
    assert.equal(await page.evaluate(`document.getElementById('player-time').textContent`), shown);
    await page.key('q', 'KeyQ', 81);
    await page.waitFor(outcome, 'the closing line');
  });

  test('at a phone\'s 360 by 740 view the bar takes two rows, the track 200 px or more, and nothing moves with the pause', async () => {
    const { page } = browser;
    await page.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 740, deviceScaleFactor: 2, mobile: true });
    try {
      await startShow('?player&clock=manual#t=1:00');
      const layout = `(() => Object.fromEntries(['player-bar', 'player-pause', 'player-time', 'player-timeline', 'player-length',
        'player-copy', 'player-embed', 'screen'].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [id, [r.left, r.top, r.right, r.bottom]];
      })))()`;
      const playing = await page.evaluate(layout);
      await page.key(' ', 'Space', 32);
      await page.waitFor(`document.getElementById('player-bar').dataset.paused === '1'`, 'the pause');
      assert.deepEqual(await page.evaluate(layout), playing, 'everything stays where it was when the button changes');
      const [left, , right, bottom] = playing['player-timeline'];
      assert.ok(right - left >= 200, `the track is ${right - left} px wide`);
      for (const [id, [l, , r]] of Object.entries(playing)) assert.ok(l >= 0 && r <= 360, `${id} lies inside the view`);
      for (const id of ['player-pause', 'player-copy', 'player-embed']) {
        assert.ok(playing[id][1] >= bottom, `${id} is in the row under the track`);
        assert.ok(Math.abs(playing[id][1] - playing['player-pause'][1]) < 1, `${id} is in the buttons' one row`);
      }
      // The current scene (the rotozoomer, at 1:00) is named, whole.
      const current = await page.evaluate(`(() => { const s = document.querySelector('#player-scenes span.current');
        return [s.textContent, s.scrollWidth <= s.clientWidth, s.getBoundingClientRect().right <= 360]; })()`);
      assert.deepEqual(current, ['rotozoomer', true, true]);
      await page.key('Escape', 'Escape', 27);
      await page.waitFor(outcome, 'the closing line');
    } finally {
      await page.send('Emulation.clearDeviceMetricsOverride');
    }
  });

  test('the media controls name the show and its still, and their actions move the show and keep its position', async () => {
    const page = await startShow('?player&clock=manual#t=0:40');
    await showsTick(page, 5826, 'the start');
    const session = await page.evaluate(`(() => { const m = navigator.mediaSession.metadata;
      return { title: m.title, artist: m.artist, artwork: m.artwork.map((a) => [new URL(a.src).pathname, a.sizes, a.type]) }; })()`);
    assert.deepEqual(session, { title: 'TAVIR', artist: 'quorlen and friends', artwork: [
      ['/preview-320.png', '320x200', 'image/png'], ['/preview-640.png', '640x400', 'image/png'],
      ['/preview.png', '960x600', 'image/png']] });
    const starts = await page.evaluate(`[...document.querySelectorAll('#player-scenes span')].map((s) => Number(s.dataset.first))`);
    const secondsPerTick = 8192 / 1193182;
    // The tick of a moment, as --start reads it (a float's last bit aside).
    const tickAt = (seconds) => Math.floor(seconds / secondsPerTick + 1e-6);
    const act = (action, details = {}) =>
      page.evaluate(`tavirTest.media.handlers[${JSON.stringify(action)}]({ action: ${JSON.stringify(action)}, ...${JSON.stringify(details)} })`);
    // Each action, then the tick it leaves from the one before, and the pause; the manual clock
    // stands still between them. The keys' seeks are 728 ticks (5 s in whole ticks).
    const cases = [
      ['seekto', { seekTime: 100 }, () => tickAt(100), false],
      ['seekforward', {}, (before) => before + 728, false],
      ['seekbackward', {}, (before) => before - 728, false],
      ['seekforward', { seekOffset: 10 }, (before) => tickAt(before * secondsPerTick + 10), false],
      ['seekbackward', { seekOffset: 10 }, (before) => tickAt(before * secondsPerTick - 10), false],
      ['nexttrack', {}, (before) => starts.find((first) => first > before), false],
      ['nexttrack', {}, (before) => starts.find((first) => first > before), false],
      // Within 2 s of a scene's start, "previous" goes to the scene before.
      ['previoustrack', {}, (before) => starts[starts.indexOf(before) - 1], false],
      ['pause', {}, (before) => before, true],
      ['seekto', { seekTime: 12.5 }, () => tickAt(12.5), true],
      ['play', {}, (before) => before, false],
      ['seekto', { seekTime: 0 }, () => 0, false],
    ];
    let tick = 5826;
    for (const [action, details, after, paused] of cases) {
      tick = after(tick);
      const what = `${action} ${JSON.stringify(details)}`;
      await act(action, details);
      await page.waitFor(`${barTick} === ${tick} && document.getElementById('player-bar').dataset.paused === '${paused ? 1 : 0}'`,
        `${what}: tick ${tick}, ${paused ? 'paused' : 'playing'}`);
      assert.equal(await differingPixels(page, tick), 0, `${what}: the picture is tick ${tick}'s`);
      const told = await page.evaluate(`[navigator.mediaSession.playbackState, tavirTest.media.positions.at(-1),
        document.getElementById('player-presence').paused]`);
      assert.equal(told[0], paused ? 'paused' : 'playing', what);
      assert.equal(told[2], paused, `${what}: the silent media element ${paused ? 'paused' : 'playing'} with the show`);
      assert.ok(Math.abs(told[1].position - tick * secondsPerTick) < 1e-9, `${what}: the position told is ${told[1].position}`);
      assert.ok(Math.abs(told[1].duration - 25100 * secondsPerTick) < 1e-9 && told[1].playbackRate === 1, what);
    }
    // Play while playing and pause twice over leave the show as asked, not turned over again.
    await page.evaluate(`(() => { const h = tavirTest.media.handlers; h.play({ action: 'play' }); h.pause({ action: 'pause' });
      h.pause({ action: 'pause' }); h.seekto({ action: 'seekto', seekTime: 30 }); })()`);
    await page.waitFor(`${barTick} === ${Math.floor(30 / secondsPerTick)}`, 'the seek after the pauses');
    assert.equal(await page.evaluate(`document.getElementById('player-bar').dataset.paused`), '1');
    // Once the show has ended, the controls have nothing to act on.
    await page.key('Escape', 'Escape', 27);
    await page.waitFor(outcome, 'the closing line');
    const left = await page.evaluate(`[navigator.mediaSession.metadata, navigator.mediaSession.playbackState,
      Object.values(tavirTest.media.handlers).every((h) => h === null), tavirTest.media.positions.at(-1),
      document.getElementById('player-presence').paused]`);
    assert.deepEqual(left, [null, 'none', true, null, true]);
  });

  test('the screen is kept awake while the show plays, let go on a pause and at the end, taken again when the tab shows', async () => {
    const page = await startShow('?player&clock=manual');
    const held = `tavirTest.wakeLocks.filter((lock) => !lock.released).length`;
    await page.waitFor(`${held} === 1`, 'the wake lock while playing');
    await page.key(' ', 'Space', 32);
    await page.waitFor(`${held} === 0`, 'the wake lock let go on the pause');
    await page.key(' ', 'Space', 32);
    await page.waitFor(`${held} === 1`, 'the wake lock taken again on resuming');
    // Hiding the tab: the browser lets the lock go (headless Chromium never hides its page, so
    // the test does both halves), and the page asks again when the tab shows.
    await page.evaluate(`(() => { tavirTest.wakeLocks.at(-1).release(); })()`);
    await page.waitFor(`${held} === 0`, 'the lock gone with the tab');
    await page.evaluate(`document.dispatchEvent(new Event('visibilitychange'))`);
    await page.waitFor(`${held} === 1 && tavirTest.wakeLocks.length === 3`, 'the wake lock taken again when the tab shows');
    await page.key('Escape', 'Escape', 27);
    await page.waitFor(outcome, 'the closing line');
    assert.equal(await page.evaluate(held), 0, 'let go at the end');
  });

  test('the show without controls keeps the screen\'s own dimming and tells the media controls nothing', async () => {
    const page = await startShow();
    const shown = await page.evaluate('tavirTest.presented');
    await page.waitFor(`tavirTest.presented > ${shown + 10}`, 'the show going on');
    const told = await page.evaluate(`[tavirTest.wakeLocks.length, navigator.mediaSession.metadata,
      Object.keys(tavirTest.media.handlers).length, tavirTest.media.positions.length, document.getElementById('player-presence')]`);
    assert.deepEqual(told, [0, null, 0, 0, null]);
    await page.key('a', 'KeyA', 65);
    await page.waitFor(outcome, 'the closing line');
  });

  test('"Copy embed code" gives a frame of this page with ?embed at this moment, and the frame plays there', async () => {
    const page = await startShow('?player&aspect=4:3&clock=manual#t=1:05');
    const note = await watchNote(page);
    await page.click('#player-embed');
    await note('embed code copied');
    const code = await page.evaluate('navigator.clipboard.readText()');
    const frame = /^<iframe src="([^"]+)" width="(\d+)" height="(\d+)" title="TAVIR" allow="autoplay; fullscreen" allowfullscreen style="border: 0"><\/iframe>$/
      .exec(code);
    assert.ok(frame, code);
    assert.equal(frame[1], server.url + 'index.html?embed#t=1:05');
    await page.key('q', 'KeyQ', 81);
    await page.waitFor(outcome, 'the closing line');
    // Put in a page of the same site (here the server's page for a missing file, so the test
    // can look inside the frame), it plays at that moment, the picture at twice its size and
    // the bar under it, inside the frame. This browser lets sound start unasked, so it starts.
    await page.navigate(server.url + 'a-site-page');
    await page.evaluate(`document.body.innerHTML = ${JSON.stringify(code)}`);
    const inFrame = (expression) => `(() => { const d = document.querySelector('iframe').contentDocument;
      const w = document.querySelector('iframe').contentWindow; return ${expression}; })()`;
    await page.waitFor(inFrame(`d.getElementById('stage') && !d.getElementById('stage').hidden && w.tavirTest.presented > 0
      && d.getElementById('player-bar').dataset.tick`), 'the show in the frame');
    const inside = await page.evaluate(inFrame(`(() => { const r = d.getElementById('screen').getBoundingClientRect();
      return { picture: [r.width, r.height], bar: d.getElementById('player-bar').getBoundingClientRect().bottom,
               start: Number(d.getElementById('player-bar').dataset.tick), form: d.getElementById('output').options.length }; })()`));
    assert.deepEqual(inside.picture, [640, 400]);
    assert.ok(inside.bar <= Number(frame[3]), `the bar ends at ${inside.bar}, inside the frame`);
    assert.ok(inside.start >= Math.floor(65 * 1193182 / 8192), `the frame starts at 1:05 (tick ${inside.start})`);
    assert.equal(inside.form, 0, 'no form was filled');
  });

  test('in the show, Shift alone and F end nothing; another key still does', async () => {
    const page = await startShow('#t=1:00');
    for (const [key, code, keyCode] of [['Shift', 'ShiftLeft', 16], ['Control', 'ControlLeft', 17], ['Alt', 'AltLeft', 18],
      ['AltGraph', 'AltRight', 225], ['CapsLock', 'CapsLock', 20], ['f', 'KeyF', 70], ['f', 'KeyF', 70]]) {
      await page.key(key, code, keyCode);
      const shown = await page.evaluate('tavirTest.presented');
      await page.waitFor(`tavirTest.presented > ${shown + 3}`, `the show going on after ${key}`);
    }
    await page.key('a', 'KeyA', 65);
    assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
  });

  test('a #t= that names no moment is refused in one line, and nothing starts', async () => {
    const { page } = browser;
    await page.navigate('about:blank');
    await page.navigate(server.url + 'index.html#t=1:5');
    await page.waitFor(`!document.getElementById('message').hidden`, 'the message');
    const text = await page.evaluate(`document.getElementById('message-text').textContent`);
    assert.equal(text, 'tavir: #t: "1:5" is not a time: give seconds (40, 12.5) or minutes and seconds (2:05)');
    assert.equal(await page.evaluate(`document.getElementById('setup').hidden`), true, 'no form');
    await page.click('#message-ok');
    await page.waitFor(outcome, 'the closing line');
  });
});

describe('?embed', () => {
  const barTick = `Number(document.getElementById('player-bar').dataset.tick)`;

  test('without the browser\'s leave to start sound: no form, the still, and one click starts the show, playing with sound', async () => {
    const own = await launch({ autoplay: false });
    try {
      const { page } = own;
      await page.navigate(server.url + 'index.html?embed');
      await page.waitFor(`!document.getElementById('embed-start').hidden`, 'the still to click');
      const waiting = await page.evaluate(`[document.getElementById('setup').hidden, document.getElementById('stage').hidden,
        tavirTest.audio.context.state, document.getElementById('embed-start').querySelector('img').naturalWidth]`);
      assert.deepEqual(waiting, [true, true, 'suspended', 320], 'no form and no show before the click; the still shows');
      await page.click('#embed-start');
      await page.waitFor(`${showRunning} && ${barTick} > 300`, 'the show playing after the click');
      const playing = await page.evaluate(`[document.getElementById('setup').hidden, document.getElementById('output').options.length,
        document.getElementById('player-bar').hidden, tavirTest.audio.context.state, document.getElementById('embed-start').hidden,
        tavirTest.showings]`);
      assert.deepEqual(playing, [true, 0, false, 'running', true, 1], 'no form, the player\'s bar, the sound running');
      await page.waitFor(`tavirTest.peak > 0.01`, 'the music heard');
      // One click: a second one on the picture is the player's, a pause.
      await page.click('#screen');
      await page.waitFor(`document.getElementById('player-bar').dataset.paused === '1'`, 'the click on the picture pausing');
      await page.key('Escape', 'Escape', 27);
      assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
    } finally {
      await own.close();
    }
  });

  test('where the browser lets sound start unasked, the show starts at once, square, with the player\'s controls', async () => {
    const { page } = browser;
    await page.navigate('about:blank');
    await page.navigate(server.url + 'index.html?embed');
    await page.waitFor(`${showRunning} && ${barTick} > 0`, 'the show starting by itself');
    const shown = await page.evaluate(`(() => { const c = document.getElementById('screen');
      return [document.getElementById('setup').hidden, document.getElementById('embed-start').hidden, c.width / 320 === c.height / 200,
              document.fullscreenElement]; })()`);
    assert.deepEqual(shown, [true, true, true, null], 'no form, no still, square pixels, in the page');
    await page.key(' ', 'Space', 32);
    await page.waitFor(`document.getElementById('player-bar').dataset.paused === '1'`, 'Space pausing');
    await page.key('Escape', 'Escape', 27);
    await page.waitFor(outcome, 'the closing line');
  });
});

describe('without ibo.mod', () => {
  test('the page shows the program\'s message, and the show does not start', async () => {
    const bare = mkdtempSync(path.join(tmpdir(), 'tavir-page-'));
    let bareServer;
    try {
      for (const file of readdirSync(testPage)) {
        if (file !== 'ibo.mod') symlinkSync(path.join(testPage, file), path.join(bare, file));
      }
      bareServer = await serve(bare);
      const { page } = browser;
      await page.navigate(bareServer.url + 'index.html');
      await page.waitFor(setupOpen, 'the setup form');
      await page.click('#ok');
      await page.waitFor(`!document.getElementById('message').hidden`, 'the message');
      const box = await page.evaluate(`[document.getElementById('message-caption').textContent,
        document.getElementById('message-text').textContent]`);
      // The first line as it always was, then what failed, where it was looked for, and what to do.
      const text = 'FMUSIC_LoadSong - Can\'t load the module ibo.mod\n\n' +
        'ibo.mod: missing.\n' +
        'Places searched: ibo.mod beside the page.\n' +
        'Put a tracker module named ibo.mod in one of them, or name one with --module PATH.';
      assert.deepEqual(box, ['Error', text]);
      await page.click('#message-ok');
      assert.equal(await page.waitFor(outcome, 'the closing line'), 'Did not start: ' + text);
    } finally {
      if (bareServer) await bareServer.close();
      rmSync(bare, { recursive: true, force: true });
    }
  });
});

describe('the page as a site', () => {
  const serviceWorkerActive = `navigator.serviceWorker.getRegistration().then((r) => r?.active?.state === 'activated')`;

  test('opens with no error from the browser: every file it names is there', async () => {
    const page = await openPage();
    // Whether and when headless Chromium asks for the favicon varies (its browser side fetches
    // it, out of the page's sight); the next case checks it is served. Here: everything the
    // page itself loads, up to its service worker taking over, comes without an error.
    await page.waitFor(serviceWorkerActive, 'the service worker');
    assert.deepEqual(page.errors, []);
  });

  test('names its manifest, icons and link preview, and each of them is served', async () => {
    const page = await openPage();
    const site = await page.evaluate(`(async () => {
      const meta = (key) => document.querySelector('meta[property="' + key + '"], meta[name="' + key + '"]')?.content;
      const link = (rel) => document.querySelector('link[rel="' + rel + '"]')?.href;
      const picture = (url) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve(image.naturalWidth + 'x' + image.naturalHeight);
        image.onerror = () => resolve('unreadable');
        image.src = url;
      });
      const manifestUrl = link('manifest');
      const response = await fetch(manifestUrl);
      const manifest = await response.json();
      const icons = [];
      for (const icon of manifest.icons) {
        icons.push([icon.sizes, await picture(new URL(icon.src, manifestUrl)), icon.purpose || 'any']);
      }
      const preview = new URL(meta('og:image'), location.href);
      return {
        manifestType: response.headers.get('content-type'),
        name: manifest.name, start: new URL(manifest.start_url, manifestUrl).href, display: manifest.display, icons,
        favicon: await picture(link('icon')),
        og: ['og:type', 'og:title', 'og:description', 'og:image:width', 'og:image:height', 'og:image:alt'].map(meta),
        twitter: [meta('twitter:card'), meta('twitter:title'), meta('twitter:image')],
        preview: await picture(preview), previewIsTwitters: new URL(meta('twitter:image'), location.href).href === preview.href,
        wasmType: (await fetch('tavir.wasm', { method: 'HEAD' })).headers.get('content-type'),
      };
    })()`);
    assert.equal(site.manifestType, 'application/manifest+json');
    assert.equal(site.name, 'TAVIR - a quorlen and friends presentation');
    assert.equal(site.start, server.url);
    assert.equal(site.display, 'standalone');
    for (const [sizes, shown] of site.icons) assert.equal(shown, sizes, 'each manifest icon is the size it says');
    // The sizes browsers install a page with, and one a launcher may cut to its own shape.
    for (const sizes of ['192x192', '512x512']) {
      assert.ok(site.icons.some(([s, , purpose]) => s === sizes && purpose === 'any'), `an icon of ${sizes}`);
    }
    assert.ok(site.icons.some(([s, , purpose]) => s === '512x512' && purpose === 'maskable'), 'a maskable icon');
    assert.equal(site.favicon, '32x32');
    const [type, title, description, width, height, alt] = site.og;
    assert.deepEqual([type, title], ['website', 'TAVIR - a quorlen and friends presentation']);
    assert.ok(description && alt, 'a description and the preview\'s text');
    assert.equal(site.preview, `${width}x${height}`, 'the preview is the size its tags say');
    assert.equal(site.preview, '1200x630', 'the size a link card shows whole');
    assert.deepEqual(site.twitter.slice(0, 2), ['summary_large_image', 'TAVIR - a quorlen and friends presentation']);
    assert.ok(site.previewIsTwitters, 'one preview still for both');
    assert.equal(site.wasmType, 'application/wasm');
  });

  // The link preview's still, whole on black in the 1200x630 a link card shows; the media
  // controls' artwork at three times its size; their smaller artwork and the embedded page's
  // start button at its own size and twice it.
  for (const [still, scale, card] of [['og:image', 3, [1200, 630]], ['preview.png', 3, [960, 600]],
    ['preview-640.png', 2, [640, 400]], ['preview-320.png', 1, [320, 200]]]) {
    test(`the still ${still} is the title over the balls, ${scale} times its size, in ${card.join('x')}`, async () => {
      const page = await openPage();
      const source = still === 'og:image' ? `document.querySelector('meta[property="og:image"]').content` : JSON.stringify(still);
      const seen = await page.evaluate(`(async () => {
        const image = new Image();
        image.src = ${source};
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
        const wasm = tavirTest.instance;
        const frame = new Uint32Array(wasm.HEAPU32.buffer, wasm._tavir_test_frame(${previewTick}), 64000);
        // The picture in the middle, black round it.
        const [w, h] = [320 * ${scale}, 200 * ${scale}];
        const left = (canvas.width - w) / 2;
        const top = (canvas.height - h) / 2;
        let differing = 0;
        for (let y = 0; y < canvas.height; ++y) {
          for (let x = 0; x < canvas.width; ++x) {
            const at = (y * canvas.width + x) * 4;
            const [u, v] = [x - left, y - top];
            const inside = u >= 0 && u < w && v >= 0 && v < h;
            const word = inside ? frame[Math.floor(v / ${scale}) * 320 + Math.floor(u / ${scale})] & 0xffffff : 0;
            if (((rgba[at] << 16) | (rgba[at + 1] << 8) | rgba[at + 2]) !== word) ++differing;
          }
        }
        return { size: [canvas.width, canvas.height], differing };
      })()`);
      assert.deepEqual(seen.size, card);
      assert.equal(seen.differing, 0, `the still is tick ${previewTick} of the show, pixel for pixel`);
    });
  }

  test('after one visit it opens again with the server stopped', async () => {
    // The page as deployed, on a server of its own, so stopping it leaves the other cases' origin alone.
    let own = await serve(path.join(built, 'site'));
    const address = own.url + 'index.html';
    try {
      const { page } = browser;
      await page.navigate(address);
      await page.waitFor(setupOpen, 'the setup form');
      await page.waitFor(serviceWorkerActive, 'the service worker');
      await own.close();
      own = null;
      assert.equal(await page.evaluate(`fetch('index.html').then(() => 'served', () => 'unreachable')`), 'served',
        'the page\'s files still come, from the service worker');
      await page.navigate(address);
      await page.waitFor(setupOpen, 'the setup form without the server');
      await page.click('#ok');
      await page.waitFor(stageShown, 'the show without the server');
      await page.key('a', 'KeyA', 65);
      assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
    } finally {
      if (own) await own.close();
    }
  });

  test('make serve-web serves build-web/site, the archives\' files and nothing else, to its own name only', async () => {
    const site = path.join(built, 'site');
    const archive = readdirSync(built).find((name) => /^tavir-.*-web\.tar\.gz$/.test(name));
    const packed = execFileSync('tar', ['tzf', path.join(built, archive)], { encoding: 'utf8' }).trim().split('\n').sort();
    assert.deepEqual(readdirSync(site).sort(), packed, 'the served folder holds what the archives hold');
    assert.match(readFileSync(path.join(root, 'Makefile'), 'utf8'), /serve-web\.py "\$\$WEB_PORT" build-web\/site\n/);
    const siteServer = await serve(site);
    // The status of a GET with this Host header.
    const status = (file, host) => new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port: siteServer.port, path: '/' + file, headers: { Host: host } }, (answer) => {
        answer.resume();
        resolve(answer.statusCode);
      }).on('error', reject);
    });
    try {
      const ours = `127.0.0.1:${siteServer.port}`;
      assert.equal(await status('index.html', ours), 200);
      assert.equal(await status('index.html', `localhost:${siteServer.port}`), 200);
      for (const file of ['CMakeCache.txt', 'build.ninja', 'test-page/index.html', 'CMakeFiles/', 'tests/']) {
        assert.equal(await status(file, ours), 404, file);
      }
      assert.equal(await status('index.html', `rebound.example:${siteServer.port}`), 421, 'a foreign Host is refused');
    } finally {
      await siteServer.close();
    }
  });

  test('make web-dist packs exactly the files the page needs: served alone, it plays', async () => {
    const archives = readdirSync(built).filter((name) => /^tavir-.*-web\.(tar\.gz|zip)$/.test(name)).sort();
    assert.equal(archives.length, 2, `one .tar.gz and one .zip in ${built}: ${archives}`);
    const [tarball, zip] = archives.map((name) => path.join(built, name));
    const site = mkdtempSync(path.join(tmpdir(), 'tavir-site-'));
    let siteServer;
    try {
      execFileSync('tar', ['xzf', tarball, '-C', site]);
      const files = readdirSync(site).sort();
      const zipped = execFileSync('python3', ['-c', 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))', zip],
        { encoding: 'utf8' }).trim().split('\n').sort();
      assert.deepEqual(zipped, files, 'both archives hold the same files');
      // Each file is named by the page, its manifest, its script or the loader; nothing else comes along.
      const naming = ['index.html', 'tavir.webmanifest', 'page.js', 'tavir.js']
        .map((name) => readFileSync(path.join(site, name), 'utf8')).join('\n');
      for (const file of files) {
        if (file !== 'index.html') assert.ok(naming.includes(file), `${file} is in the archive, but nothing uses it`);
      }
      siteServer = await serve(site);
      const { page } = browser;
      await page.navigate(siteServer.url);
      await page.waitFor(setupOpen, 'the setup form from the unpacked archive');
      await page.click('#ok');
      await page.waitFor(stageShown, 'the show from the unpacked archive');
      await page.key('a', 'KeyA', 65);
      assert.equal(await page.waitFor(outcome, 'the closing line'), 'Ended by a key.');
      assert.deepEqual(page.errors, []);
    } finally {
      if (siteServer) await siteServer.close();
      rmSync(site, { recursive: true, force: true });
    }
  });
});
