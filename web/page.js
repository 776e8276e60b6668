// The page around the show: it loads the module, stands in for the dialog box, the window and the
// speakers of the desktop, and says how the show ended. The show itself (dialog logic, frame
// loop, fade) runs in the WebAssembly build; the platform layer there calls the functions below.
'use strict';

var tavirPage = (function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  // ?aspect=4:3 gives the picture the shape it had on a 4:3 monitor; square pixels otherwise.
  const aspect = query.get('aspect') === '4:3' ? '4:3' : 'square';
  // ?audio=script plays through a ScriptProcessorNode even where AudioWorklet exists.
  const forceScriptAudio = query.get('audio') === 'script';
  // ?clock=manual: the show's counter reads page.test.clockMs instead of performance.now(),
  // so a test can draw chosen ticks.
  const manualClock = query.get('clock') === 'manual';

  const pictureWidth = 320;
  const pictureHeight = 200;

  let tavir = null;
  let lastMessage = null;

  // ---- the setup form -------------------------------------------------------------------
  const lists = { output: $('output'), device: $('device'), mixer: $('mixer'), mode: $('mode-entries') };
  const tooltips = {
    output: {
      'Direct Sound': 'Here: the browser\'s Web Audio output',
      'Windows Multimedia WaveOut': 'Here: the browser\'s Web Audio output as well',
    },
    mixer: {
      'Autodetect': 'libopenmpt\'s default interpolation',
      'Standard Blend Mode Mixer': 'Linear interpolation',
      'Standard Blend Mode Mixer with MU-Law compression': 'Linear interpolation, then 8-bit mu-law companding',
      'Pentium Optimized MMX Mixer': 'No interpolation',
      'PPro/P2/P3 Optimized MMX Mixer': 'Cubic interpolation',
      'Quality 32bit Interpolating FPU Mixer': '8-tap sinc interpolation',
      'Quality 32bit Interpolating FPU Mixer with MU-Law': '8-tap sinc interpolation, then 8-bit mu-law companding',
    },
  };
  const setupEvents = [];
  let setupWaiter = null;

  function setupEvent(event) {
    if (setupWaiter) {
      const wake = setupWaiter;
      setupWaiter = null;
      wake(event);
    } else {
      setupEvents.push(event);
    }
  }

  $('output').addEventListener('change', () => setupEvent('output:' + $('output').selectedIndex));
  $('device').addEventListener('change', () => setupEvent('device:' + $('device').selectedIndex));
  $('mixer').addEventListener('change', () => setupEvent('mixer:' + $('mixer').selectedIndex));
  $('mode').addEventListener('change', () => setupEvent('mode:' + $('mode').value));
  $('setup').addEventListener('submit', (e) => {
    e.preventDefault();
    // This click (or Enter) is the gesture browsers want before sound may start.
    wakeAudio();
    setupEvent('mode:' + $('mode').value);
    setupEvent('ok');
  });
  $('cancel').addEventListener('click', () => setupEvent('cancel'));
  // The dialog's keys, wherever the focus is while it is up: Return is OK (a focused button
  // takes its own Return), Escape is Cancel. A message box over it takes its keys first.
  document.addEventListener('keydown', (e) => {
    if ($('setup').hidden || !$('message').hidden || e.defaultPrevented || e.repeat) return;
    if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement)) {
      e.preventDefault();
      $('setup').requestSubmit();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      setupEvent('cancel');
    }
  });

  // ---- the display ----------------------------------------------------------------------
  const stage = $('stage');
  const screen = $('screen');
  const screenContext = screen.getContext('2d', { alpha: false });
  const picture = document.createElement('canvas');
  picture.width = pictureWidth;
  picture.height = pictureHeight;
  const pictureContext = picture.getContext('2d', { alpha: false });
  const pictureImage = pictureContext.createImageData(pictureWidth, pictureHeight);
  let showOpen = false;
  let keySeen = false;
  // What ended the show, for the closing line: 'key', 'click', 'tap' or 'full screen'.
  let endedBy = null;
  let wentFullScreen = false;

  function end(how) {
    if (keySeen) return;
    keySeen = true;
    endedBy = how;
  }

  function drawScreen() {
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(picture, 0, 0, screen.width, screen.height);
  }

  function onKey(e) {
    if (!showOpen || e.repeat) return;
    end('key');
  }
  function onPointer(e) {
    if (!showOpen) return;
    e.preventDefault();
    end(e.pointerType === 'mouse' ? 'click' : 'tap');
  }
  function onFullScreenChange() {
    // Leaving full screen (Escape, or the browser's own control) is like closing the window.
    if (showOpen && wentFullScreen && !fullScreenElement()) end('full screen');
  }
  function fullScreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }

  window.addEventListener('keydown', onKey, true);
  stage.addEventListener('pointerdown', onPointer);
  document.addEventListener('fullscreenchange', onFullScreenChange);
  document.addEventListener('webkitfullscreenchange', onFullScreenChange);

  // ---- sound: Web Audio pulls stereo blocks from the show's mixer -----------------------
  // rendered and peak: frames pulled and the loudest sample so far, for the page tests.
  const audio = { context: null, node: null, kind: 'none', rendered: 0, peak: 0 };

  function wakeAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio.context || audio.context.state === 'closed') {
      try { audio.context = new Context({ latencyHint: 'playback' }); } catch (e) { audio.context = null; return; }
    }
    if (audio.context.resume) audio.context.resume().catch(() => {});
  }

  // render(frames) returns `frames` interleaved stereo float samples from the mixer.
  async function audioOpen(aheadMs, periodMs, render) {
    audioClose();
    wakeAudio();
    const context = audio.context;
    if (!context) return 0;
    const ahead = Math.max(128, Math.round(context.sampleRate * aheadMs / 1000));
    const pull = (frames) => {
      const block = render(frames);
      audio.rendered += frames;
      for (let i = 0; i < block.length; ++i) audio.peak = Math.max(audio.peak, Math.abs(block[i]));
      return block;
    };
    if (context.audioWorklet && window.AudioWorkletNode && !forceScriptAudio) {
      try {
        await context.audioWorklet.addModule('audio_worklet.js');
        const node = new AudioWorkletNode(context, 'tavir-pull', {
          numberOfInputs: 0, outputChannelCount: [2], processorOptions: { ahead },
        });
        node.port.onmessage = (e) => {
          const block = pull(e.data).slice();
          node.port.postMessage(block, [block.buffer]);
        };
        node.connect(context.destination);
        audio.node = node;
        audio.kind = 'worklet';
        return context.sampleRate;
      } catch (e) {
        console.warn('AudioWorklet unavailable, using a ScriptProcessorNode:', e);
      }
    }
    if (!context.createScriptProcessor) return 0;
    // A power of two near one mixing period, as the node requires.
    let size = 256;
    while (size < 16384 && size * 1.5 < context.sampleRate * periodMs / 1000) size *= 2;
    const node = context.createScriptProcessor(size, 0, 2);
    node.onaudioprocess = (e) => {
      const left = e.outputBuffer.getChannelData(0);
      const right = e.outputBuffer.getChannelData(1);
      const block = pull(left.length);
      for (let i = 0; i < left.length; ++i) { left[i] = block[2 * i]; right[i] = block[2 * i + 1]; }
    };
    node.connect(context.destination);
    audio.node = node;
    audio.kind = 'script';
    return context.sampleRate;
  }

  function audioClose() {
    if (!audio.node) return;
    audio.node.disconnect();
    if (audio.node.port) audio.node.port.close();
    else audio.node.onaudioprocess = null;
    audio.node = null;
    audio.kind = 'none';
  }

  // ---- messages -------------------------------------------------------------------------
  let messageDone = null;
  $('message-ok').addEventListener('click', () => {
    $('message').hidden = true;
    if (messageDone) { const done = messageDone; messageDone = null; done(); }
  });

  // ---- the run: setup, show, the closing line -------------------------------------------
  const endings = { key: 'Ended by a key.', click: 'Ended by a click.', tap: 'Ended by a tap.',
                    'full screen': 'Ended by leaving full screen.' };

  function outcomeLine(code, byKey, message) {
    if (message) return (code === 0 ? 'Stopped: ' : 'Did not start: ') + message;
    if (code !== 0) return 'Setup cancelled.';
    return byKey ? endings[endedBy] || endings.key : 'Played to the end.';
  }

  async function run() {
    $('outcome').hidden = true;
    lastMessage = null;
    const code = await tavir.ccall('tavir_run', 'number', [], [], { async: true });
    const byKey = tavir._tavir_ended_by_key() !== 0;
    $('outcome-line').textContent = outcomeLine(code, byKey, lastMessage);
    $('outcome').hidden = false;
    $('again').focus();
    page.test.runs.push({ code, byKey, message: lastMessage });
  }

  $('again').addEventListener('click', run);

  // fetch() has no file: scheme; a page opened from a file, where the browser lets it read its
  // neighbours, gets the module through XMLHttpRequest, as the loader gets the .wasm.
  function fetchModule() {
    return new Promise((resolve) => {
      const request = new XMLHttpRequest();
      request.open('GET', 'ibo.mod');
      request.responseType = 'arraybuffer';
      request.onload = () => resolve(request.status === 200 || (request.status === 0 && request.response)
        ? new Uint8Array(request.response) : null);
      request.onerror = () => resolve(null);
      request.send();
    });
  }

  async function start(createTavir) {
    try {
      const [instance, moduleBytes] = await Promise.all([createTavir({ page }), fetchModule()]);
      tavir = instance;
      page.test.instance = instance;
      // The show opens ibo.mod in its working directory; without it the show says so itself.
      if (moduleBytes) tavir.FS.writeFile('ibo.mod', moduleBytes);
    } catch (e) {
      $('loading').textContent = location.protocol === 'file:'
        ? 'This browser does not let a page opened from a file read the files beside it (tavir.wasm). ' +
          'Serve the folder (make serve-web, or any web server) and open it over http.'
        : 'The show could not be loaded: ' + e;
      return;
    }
    $('loading').hidden = true;
    run();
  }

  // Called by the platform layer in the WebAssembly build.
  const page = {
    now: () => (manualClock ? page.test.clockMs : performance.now()),

    setupOpen() {
      setupEvents.length = 0;
      $('setup').hidden = false;
      $('output').focus();
    },
    setupClear(list) { lists[list].textContent = ''; },
    setupAdd(list, text) {
      const option = document.createElement('option');
      option.textContent = text;
      option.value = text;
      if (tooltips[list] && tooltips[list][text]) option.title = tooltips[list][text];
      lists[list].appendChild(option);
    },
    setupSelect(list, index) { lists[list].selectedIndex = index; },
    setupModeText(text) { $('mode').value = text; },
    setupNext() {
      if (setupEvents.length) return Promise.resolve(setupEvents.shift());
      return new Promise((wake) => { setupWaiter = wake; });
    },
    setupClose() { $('setup').hidden = true; },

    displayOpen(title, windowed) {
      document.title = title;
      keySeen = false;
      endedBy = null;
      showOpen = true;
      wentFullScreen = false;
      stage.hidden = false;
      pictureContext.fillRect(0, 0, pictureWidth, pictureHeight);
      if (!windowed) {
        const root = document.documentElement;
        const request = root.requestFullscreen || root.webkitRequestFullscreen;
        if (request) {
          Promise.resolve(request.call(root)).then(() => { wentFullScreen = true; }, () => {});
        }
      }
    },
    displayShape: () => aspect,
    displayRoom() {
      const ratio = window.devicePixelRatio || 1;
      return [Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio)];
    },
    // rgba: the picture's bytes, rows top down. It is drawn nearest-neighbour at prescaleX by
    // prescaleY whole pixels and shown at w x h device pixels, filtered there when asked.
    displayPresent(rgba, w, h, prescaleX, prescaleY, filter) {
      if (screen.width !== pictureWidth * prescaleX || screen.height !== pictureHeight * prescaleY) {
        screen.width = pictureWidth * prescaleX;
        screen.height = pictureHeight * prescaleY;
      }
      const ratio = window.devicePixelRatio || 1;
      screen.style.width = (w / ratio) + 'px';
      screen.style.height = (h / ratio) + 'px';
      screen.classList.toggle('smooth', filter);
      pictureImage.data.set(rgba);
      pictureContext.putImageData(pictureImage, 0, 0);
      drawScreen();
      page.test.presented += 1;
    },
    nextFrame() { return new Promise((wake) => requestAnimationFrame(() => wake())); },
    displayKey() { return keySeen; },
    displayClose() {
      showOpen = false;
      stage.hidden = true;
      document.title = 'TAVIR';
      if (fullScreenElement()) {
        const leave = document.exitFullscreen || document.webkitExitFullscreen;
        if (leave) Promise.resolve(leave.call(document)).catch(() => {});
      }
    },

    messageShow(text, caption) {
      lastMessage = text;
      $('message-caption').textContent = caption;
      $('message-text').textContent = text;
      $('message').hidden = false;
      $('message-ok').focus();
      return new Promise((done) => { messageDone = done; });
    },

    audioOpen,
    audioClose,

    // What the page tests read and set.
    test: { clockMs: 0, presented: 0, runs: [], audio, instance: null, settings: { aspect, forceScriptAudio, manualClock } },
  };

  return { start, page };
})();
