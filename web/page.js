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
  // What the user did to the picture, oldest first, as the canvas window reads them:
  // { kind, key, modifiers, repeat, tick }.
  const eventKind = { key: 1, leftFullScreen: 2, press: 3, double: 4, move: 5, seek: 6 };
  const displayEvents = [];
  // What ended the show, for the closing line: 'key', 'click', 'tap' or 'full screen', as the
  // last such event was. Some end nothing (a modifier alone, a click in player mode), and the
  // show reads none after the one that ends it, so the last one is the one that did.
  let endedBy = null;
  let wentFullScreen = false;
  // The keys the show takes for itself while it runs, so the browser does not also act on them.
  const showKeys = [' ', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'Enter', 'f', 'F', 'k', 'K',
    'j', 'J', 'l', 'L', 'p', 'P', 'q', 'Q', ',', '.'];

  // A held key's repeats end nothing, as in the loop, so they name no ending either.
  function noteDisplayEvent(event, how) {
    displayEvents.push(event);
    if (!event.repeat) endedBy = how;
  }

  function drawScreen() {
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(picture, 0, 0, screen.width, screen.height);
  }

  function onKey(e) {
    if (!showOpen) return;
    if (showKeys.includes(e.key) && !e.ctrlKey && !e.metaKey) e.preventDefault();
    const modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    noteDisplayEvent({ kind: eventKind.key, key: e.key, modifiers, repeat: e.repeat }, 'key');
  }
  function onPointer(e) {
    if (!showOpen) return;
    e.preventDefault();
    noteDisplayEvent({ kind: eventKind.press }, e.pointerType === 'mouse' ? 'click' : 'tap');
  }
  function onDoubleClick(e) {
    if (!showOpen) return;
    e.preventDefault();
    displayEvents.push({ kind: eventKind.double });
  }
  function onPointerMove() {
    if (!showOpen) return;
    const last = displayEvents[displayEvents.length - 1];
    if (!last || last.kind !== eventKind.move) displayEvents.push({ kind: eventKind.move });
  }
  function onFullScreenChange() {
    // Leaving full screen (Escape, or the browser's own control) is like closing the window.
    if (showOpen && wentFullScreen && !fullScreenElement()) {
      noteDisplayEvent({ kind: eventKind.leftFullScreen }, 'full screen');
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
  stage.addEventListener('dblclick', onDoubleClick);
  stage.addEventListener('pointermove', onPointerMove);

  // Player mode's timeline: it follows the show, and a mouse or a finger on it moves the show.
  const bar = $('player-bar');
  const timeline = $('player-timeline');
  const player = { endTick: 0, secondsPerTick: 0, scenes: [], moment: '0', dragging: false };

  function clockText(tick) {
    const seconds = Math.floor(tick * player.secondsPerTick);
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  }
  // The page's own address with ?player, starting at this moment.
  function momentLink() {
    const url = new URL(location.href);
    url.searchParams.set('player', '');
    url.hash = 't=' + player.moment;
    return url.href.replace('player=&', 'player&').replace(/player=(#|$)/, 'player$1');
  }
  function seekTo(tick) { displayEvents.push({ kind: eventKind.seek, tick }); }

  // The bar is no part of the picture: a click on it neither pauses nor ends the show.
  bar.addEventListener('pointerdown', (e) => e.stopPropagation());
  bar.addEventListener('dblclick', (e) => e.stopPropagation());
  timeline.addEventListener('input', () => { player.dragging = true; seekTo(Number(timeline.value)); });
  timeline.addEventListener('change', () => { player.dragging = false; seekTo(Number(timeline.value)); });
  $('player-pause').addEventListener('click', () => displayEvents.push({ kind: eventKind.press }));
  $('player-copy').addEventListener('click', () => {
    const link = momentLink();
    $('player-copy').dataset.link = link;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(link).catch(() => {});
  });

  // "Watch with controls": this address with ?player, keeping its other parameters and moment.
  if (query.has('player')) {
    $('player-link').hidden = true;
  } else {
    const url = new URL(location.href);
    url.searchParams.set('player', '');
    $('player-href').href = url.href.replace('player=&', 'player&').replace(/player=(#|$)/, 'player$1');
    $('player-link').hidden = false;
  }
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
    const code = await tavir.ccall('tavir_run', 'number', ['string', 'string'], [showOptions(), location.hash],
      { async: true });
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
      bar.hidden = true;
      player.scenes = [];
      $('player-scenes').textContent = '';
      $('player-marks').textContent = '';
      pictureContext.fillRect(0, 0, pictureWidth, pictureHeight);
      if (!windowed) requestFullScreen();
    },
    playerOpen(endTick, secondsPerTick) {
      player.endTick = endTick;
      player.secondsPerTick = secondsPerTick;
      timeline.max = String(endTick - 1);
      $('player-length').textContent = clockText(endTick);
      bar.hidden = false;
    },
    playerScene(name, firstTick) {
      player.scenes.push({ name, firstTick });
      const mark = document.createElement('option');
      mark.value = String(firstTick);
      $('player-marks').appendChild(mark);
      const label = document.createElement('span');
      label.textContent = name;
      label.title = name + ' (' + clockText(firstTick) + ')';
      label.style.left = (100 * firstTick / player.endTick) + '%';
      label.dataset.first = String(firstTick);
      label.addEventListener('click', () => seekTo(firstTick));
      $('player-scenes').appendChild(label);
      // Each name takes the room up to the next scene's mark.
      const labels = $('player-scenes').children;
      if (labels.length > 1) {
        const previous = labels[labels.length - 2];
        previous.style.width = 'calc(' + (100 * (firstTick - Number(previous.dataset.first)) / player.endTick) + '% - 0.3em)';
      }
      label.style.width = 'calc(' + (100 * (player.endTick - firstTick) / player.endTick) + '% - 0.3em)';
    },
    playerView(tick, paused, moment) {
      player.moment = moment;
      if (!player.dragging) timeline.value = String(tick);
      $('player-time').textContent = clockText(tick);
      $('player-pause').innerHTML = paused ? '&#9654;' : '&#10074;&#10074;';
      $('player-pause').setAttribute('aria-label', paused ? 'Play' : 'Pause');
      bar.dataset.tick = String(tick);
      bar.dataset.paused = paused ? '1' : '0';
      for (const label of $('player-scenes').children) {
        const first = Number(label.dataset.first);
        const next = label.nextElementSibling ? Number(label.nextElementSibling.dataset.first) : player.endTick;
        label.classList.toggle('current', first <= tick && tick < next);
      }
    },
    displayMode(windowed) {
      wentFullScreen = false;
      if (windowed) leaveFullScreen(); else requestFullScreen();
    },
    displayRoom() {
      const ratio = window.devicePixelRatio || 1;
      const below = bar.hidden ? 0 : bar.offsetHeight;
      return [Math.floor(stage.clientWidth * ratio), Math.floor(Math.max(0, stage.clientHeight - below) * ratio)];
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
    displayEvent() { return displayEvents.length ? displayEvents.shift() : null; },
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
