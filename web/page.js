// The page around the show: it loads the module, stands in for the dialog box, the window and the
// speakers of the desktop, and says how the show ended. The show itself (dialog logic, frame
// loop, fade) runs in the WebAssembly build; the platform layer there calls the functions below.
'use strict';

var tavirPage = (function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  // ?audio=script plays through a ScriptProcessorNode even where AudioWorklet exists.
  const forceScriptAudio = query.get('audio') === 'script';
  // The address's parameters the page keeps for itself; the rest are the show's options.
  const ownParameters = ['audio'];
  // The show's options under their own names, one a line, as the program takes them:
  // ?aspect=4:3 is --aspect=4:3, ?no-sound is --no-sound.
  function showOptions() {
    return [...query].filter(([name]) => !ownParameters.includes(name))
      .map(([name, value]) => (value === '' ? '--' + name : '--' + name + '=' + value)).join('\n');
  }

  const pictureWidth = 320;
  const pictureHeight = 200;

  let tavir = null;
  let lastMessage = null;

  // The setup form: the lists the show fills, and what the user does to them.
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

  // The picture, and the keys, clicks and taps that end the show.
  const stage = $('stage');
  const screen = $('screen');
  const screenContext = screen.getContext('2d', { alpha: false });
  const picture = document.createElement('canvas');
  picture.width = pictureWidth;
  picture.height = pictureHeight;
  const pictureContext = picture.getContext('2d', { alpha: false });
  const pictureImage = pictureContext.createImageData(pictureWidth, pictureHeight);
  let showOpen = false;
  // What the user did to the picture, oldest first: a key (kind 1, with the key as the
  // browser names it, e.key), a click or a tap (kind 1 without a key), leaving full screen (kind 2).
  const displayEvents = [];
  // What ended the show, for the closing line: the first of 'key', 'click', 'tap', 'full screen'.
  let endedBy = null;
  let wentFullScreen = false;

  // A held key's repeats end nothing, as in the loop, so they name no ending either.
  function noteDisplayEvent(event, how) {
    displayEvents.push(event);
    if (!endedBy && !event.repeat) endedBy = how;
  }

  function drawScreen() {
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(picture, 0, 0, screen.width, screen.height);
  }

  function onKey(e) {
    if (!showOpen) return;
    const modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    noteDisplayEvent({ kind: 1, key: e.key, modifiers, repeat: e.repeat }, 'key');
  }
  function onPointer(e) {
    if (!showOpen) return;
    e.preventDefault();
    noteDisplayEvent({ kind: 1, key: '', modifiers: 0, repeat: false }, e.pointerType === 'mouse' ? 'click' : 'tap');
  }
  function onFullScreenChange() {
    // Leaving full screen (Escape, or the browser's own control) is like closing the window.
    if (showOpen && wentFullScreen && !fullScreenElement()) {
      noteDisplayEvent({ kind: 2, key: '', modifiers: 0, repeat: false }, 'full screen');
    }
  }
  function requestFullScreen() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (request) Promise.resolve(request.call(root)).then(() => { wentFullScreen = true; }, () => {});
  }
  function leaveFullScreen() {
    if (!fullScreenElement()) return;
    const leave = document.exitFullscreen || document.webkitExitFullscreen;
    if (leave) Promise.resolve(leave.call(document)).catch(() => {});
  }
  function fullScreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }

  window.addEventListener('keydown', onKey, true);
  stage.addEventListener('pointerdown', onPointer);
  document.addEventListener('fullscreenchange', onFullScreenChange);
  document.addEventListener('webkitfullscreenchange', onFullScreenChange);

  // The sound: Web Audio pulls stereo blocks from the show's mixer.
  const audio = { context: null, node: null, kind: 'none' };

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
    const pull = render;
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

  // The message panel, standing in for the desktop's message boxes.
  let messageDone = null;
  $('message-ok').addEventListener('click', () => {
    $('message').hidden = true;
    if (messageDone) { const done = messageDone; messageDone = null; done(); }
  });

  // A showing: setup, show, the closing line.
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
    const code = await tavir.ccall('tavir_run', 'number', ['string'], [showOptions()], { async: true });
    const byKey = tavir._tavir_ended_by_key() !== 0;
    $('outcome-line').textContent = outcomeLine(code, byKey, lastMessage);
    $('outcome').hidden = false;
    $('again').focus();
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
      displayEvents.length = 0;
      endedBy = null;
      showOpen = true;
      wentFullScreen = false;
      stage.hidden = false;
      pictureContext.fillRect(0, 0, pictureWidth, pictureHeight);
      if (!windowed) requestFullScreen();
    },
    displayMode(windowed) {
      wentFullScreen = false;
      if (windowed) leaveFullScreen(); else requestFullScreen();
    },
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
    },
    nextFrame() { return new Promise((wake) => requestAnimationFrame(() => wake())); },
    displayEvent() { return displayEvents.shift() || null; },
    displayClose() {
      showOpen = false;
      stage.hidden = true;
      document.title = 'TAVIR';
      leaveFullScreen();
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
    // The Web Audio graph the show plays through: its context, node and kind.
    audio,
    ownParameters,
  };

  return { start, page };
})();
