// The page around the show: it loads the module, stands in for the dialog box, the window and the
// speakers of the desktop, and says how the show ended. The show itself (dialog logic, frame
// loop, fade) runs in the WebAssembly build; the platform layer there calls the functions below.
'use strict';

var tavirPage = (function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  // ?audio=script plays through a ScriptProcessorNode even where AudioWorklet exists.
  const forceScriptAudio = query.get('audio') === 'script';
  // ?embed: the page inside another site's frame. No form: the show's defaults in the frame,
  // with the player's controls, started by one click on the still.
  const embedded = query.has('embed');
  // The address's parameters the page keeps for itself; the rest are the show's options.
  const ownParameters = ['audio', 'embed'];
  // The show's options under their own names, one a line, as the program takes them:
  // ?aspect=4:3 is --aspect=4:3, ?no-sound is --no-sound.
  function showOptions() {
    const options = [...query].filter(([name]) => !ownParameters.includes(name))
      .map(([name, value]) => (value === '' ? '--' + name : '--' + name + '=' + value));
    if (embedded) options.unshift('--no-setup', '--window', '--player');
    return options.join('\n');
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
  // A show waiting for the next event (waitEvent) is woken by any push onto the queue.
  let wakeWaiter = null;
  displayEvents.push = function (...events) {
    const length = Array.prototype.push.apply(this, events);
    if (wakeWaiter) wakeWaiter();
    return length;
  };
  // What ended the show, for the closing line: 'key', 'click', 'tap' or 'full screen', as the
  // last such event was. Some end nothing (a modifier alone, a click in player mode), and the
  // show reads none after the one that ends it, so the last one is the one that did.
  let endedBy = null;
  let wentFullScreen = false;
  // The keys the show takes for itself while it runs, so the browser does not also act on them.
  const showKeys = [' ', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End',
    'Enter', 'Backspace', 'f', 'F', 'k', 'K', 'j', 'J', 'l', 'L', 'm', 'M', 'p', 'P', 's', 'S', 'q', 'Q', ',', '.',
    '[', ']', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'];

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
  const player = { endTick: 0, secondsPerTick: 0, scenes: [], tick: 0, paused: false, dragging: false };
  // The pause button's two signs, both drawn as text (not as coloured emoji).
  const pauseSigns = { playing: '\u275a\u275a\ufe0e', paused: '\u25b6\ufe0e' };
  // The frame "Copy embed code" asks for: the picture at twice its size and the bar under it
  // in two rows, as the page lays it out at that width.
  const embedSize = [640, 500];

  // The whole seconds a tick shows: the last whole second before its end. The tick a moment
  // m:ss starts at then shows m:ss, and a link made at any tick opens a tick that shows the
  // same time again (no second lost to the way round).
  function clockText(tick) {
    const seconds = Math.ceil((tick + 1) * player.secondsPerTick) - 1;
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  }
  // The tick running at a moment given in seconds, as the show's own --start reads it.
  function tickAt(seconds) { return Math.max(0, Math.floor(seconds / player.secondsPerTick + 1e-6)); }
  // The page's own address with ?player, starting at this moment.
  function momentLink() {
    const url = new URL(location.href);
    url.searchParams.set('player', '');
    url.hash = 't=' + clockText(player.tick);
    return url.href.replace('player=&', 'player&').replace(/player=(#|$)/, 'player$1');
  }
  // The same moment in a frame of another site's page: the page's own address with ?embed.
  function embedCode() {
    const url = new URL(location.href);
    url.search = '?embed';
    url.hash = 't=' + clockText(player.tick);
    const address = url.href.replace(/&/g, '&amp;').replace(/"/g, '&quot;');
    return `<iframe src="${address}" width="${embedSize[0]}" height="${embedSize[1]}" title="TAVIR" ` +
      'allow="autoplay; fullscreen" allowfullscreen style="border: 0"></iframe>';
  }
  function seekTo(tick) { displayEvents.push({ kind: eventKind.seek, tick }); }
  // A key of player mode, as if pressed on the picture: what it does is the show's to decide.
  function pressKey(key) { displayEvents.push({ kind: eventKind.key, key, modifiers: 0, repeat: false }); }
  // Pauses or resumes unless the show already is, or will be once it has read the clicks
  // still waiting for it: each click on the picture in player mode turns the pause over.
  function wantPaused(paused) {
    const waiting = displayEvents.filter((event) => event.kind === eventKind.press).length;
    if ((player.paused !== (waiting % 2 === 1)) !== paused) displayEvents.push({ kind: eventKind.press });
  }

  // A note over the picture's bottom, for what a control did that the picture does not show.
  const note = $('player-note');
  const noteMs = 2000;
  let noteTimer = 0;
  function showNote(text) {
    note.textContent = text;
    note.hidden = false;
    const gap = 0.6 * parseFloat(getComputedStyle(note).fontSize);
    note.style.bottom = (stage.getBoundingClientRect().bottom - screen.getBoundingClientRect().bottom + gap) + 'px';
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { note.hidden = true; }, noteMs);
  }
  function copyText(text, copied) {
    const clipboard = navigator.clipboard;
    const written = clipboard && clipboard.writeText ? clipboard.writeText(text) : Promise.reject(new Error('no clipboard'));
    written.then(() => showNote(copied), () => showNote('the browser did not let the page copy'));
  }

  // The bar is no part of the picture: a click on it neither pauses nor ends the show.
  bar.addEventListener('pointerdown', (e) => e.stopPropagation());
  bar.addEventListener('dblclick', (e) => e.stopPropagation());
  timeline.addEventListener('input', () => { player.dragging = true; seekTo(Number(timeline.value)); });
  timeline.addEventListener('change', () => { player.dragging = false; seekTo(Number(timeline.value)); });
  $('player-pause').addEventListener('click', () => displayEvents.push({ kind: eventKind.press }));
  $('player-copy').addEventListener('click', () => copyText(momentLink(), 'link copied'));
  $('player-embed').addEventListener('click', () => copyText(embedCode(), 'embed code copied'));

  // The system's media controls (media keys, a lock screen, the browser's or the desktop's
  // media panel), in player mode. They act through the events the page's own controls send,
  // so what each one does stays the show's.
  const media = navigator.mediaSession || null;
  const artwork = [['preview-320.png', '320x200'], ['preview-640.png', '640x400'], ['preview.png', '960x600']]
    .map(([src, sizes]) => ({ src, sizes, type: 'image/png' }));
  const mediaActions = {
    play: () => wantPaused(false),
    pause: () => wantPaused(true),
    // A control that names its step moves by it; the rest take the keys' 5 s.
    seekbackward: (details) => (details.seekOffset ? seekTo(tickAt(player.tick * player.secondsPerTick - details.seekOffset))
      : pressKey('ArrowLeft')),
    seekforward: (details) => (details.seekOffset ? seekTo(tickAt(player.tick * player.secondsPerTick + details.seekOffset))
      : pressKey('ArrowRight')),
    seekto: (details) => seekTo(tickAt(details.seekTime)),
    previoustrack: () => pressKey('PageUp'),
    nexttrack: () => pressKey('PageDown'),
  };
  let mediaOpened = false;
  // Browsers give their media controls to a page only while one of its media elements plays;
  // the show's Web Audio graph does not count. A silent one plays beside the show for them:
  // 6 s of 8-bit mono at 8 kHz, on a loop (shorter sounds count as a click's sound, not as media).
  let presence = null;
  function presenceElement() {
    if (!presence) {
      const rate = 8000;
      const samples = 6 * rate;
      const wave = new DataView(new ArrayBuffer(44 + samples));
      const text = (at, chars) => [...chars].forEach((c, i) => wave.setUint8(at + i, c.charCodeAt(0)));
      text(0, 'RIFF'); wave.setUint32(4, 36 + samples, true); text(8, 'WAVEfmt ');
      wave.setUint32(16, 16, true); wave.setUint16(20, 1, true); wave.setUint16(22, 1, true);
      wave.setUint32(24, rate, true); wave.setUint32(28, rate, true); wave.setUint16(32, 1, true); wave.setUint16(34, 8, true);
      text(36, 'data'); wave.setUint32(40, samples, true);
      for (let i = 0; i < samples; ++i) wave.setUint8(44 + i, 128);
      presence = document.createElement('audio');
      presence.id = 'player-presence';
      presence.loop = true;
      presence.src = URL.createObjectURL(new Blob([wave.buffer], { type: 'audio/wav' }));
      document.body.appendChild(presence);
    }
    return presence;
  }
  // Where the media controls were last told the show is; they reckon on from there themselves.
  let mediaPosition = null;

  function mediaOpen() {
    if (!media) return;
    if (window.MediaMetadata) media.metadata = new MediaMetadata({ title: 'TAVIR', artist: 'quorlen and friends', artwork });
    for (const [action, handler] of Object.entries(mediaActions)) {
      try { media.setActionHandler(action, handler); } catch (e) { /* an action this browser does not offer */ }
    }
    mediaOpened = true;
    mediaPosition = null;
  }
  // Tells the controls the position again when the pause changed or the show is more than half
  // a second from where they reckon it (a seek, a jump, a slow frame).
  function mediaView(tick, paused) {
    if (!mediaOpened) return;
    const now = performance.now();
    if (!mediaPosition || mediaPosition.paused !== paused) {
      if (paused) presenceElement().pause(); else presenceElement().play().catch(() => {});
    } else {
      const reckoned = mediaPosition.tick + (paused ? 0 : (now - mediaPosition.at) / 1000 / player.secondsPerTick);
      if (Math.abs(tick - reckoned) * player.secondsPerTick < 0.5) return;
    }
    mediaPosition = { tick, paused, at: now };
    media.playbackState = paused ? 'paused' : 'playing';
    const duration = player.endTick * player.secondsPerTick;
    if (media.setPositionState) {
      media.setPositionState({ duration, position: Math.min(duration, tick * player.secondsPerTick), playbackRate: 1 });
    }
  }
  function mediaClose() {
    if (!mediaOpened) return;
    mediaOpened = false;
    mediaPosition = null;
    presenceElement().pause();
    for (const action of Object.keys(mediaActions)) {
      try { media.setActionHandler(action, null); } catch (e) { /* as above */ }
    }
    media.metadata = null;
    media.playbackState = 'none';
    if (media.setPositionState) media.setPositionState();
  }

  // The screen kept awake while the show plays in player mode; let go when it pauses or ends.
  // The browser lets go itself when the tab is hidden: it is asked again when it shows.
  const wake = { wanted: false, lock: null, asking: false };
  function keepAwake(wanted) {
    wake.wanted = wanted;
    if (!wanted && wake.lock) {
      const lock = wake.lock;
      wake.lock = null;
      lock.release().catch(() => {});
    }
    if (!wanted || wake.lock || wake.asking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    wake.asking = true;
    navigator.wakeLock.request('screen').then((lock) => {
      wake.asking = false;
      wake.lock = lock;
      lock.addEventListener('release', () => { if (wake.lock === lock) wake.lock = null; });
      // Paused or ended while the browser was asked.
      if (!wake.wanted) keepAwake(false);
    }, () => { wake.asking = false; });
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') keepAwake(wake.wanted);
  });

  // "Watch with controls": this address with ?player, keeping its other parameters and moment.
  if (query.has('player') || embedded) {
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
    if (embedded) offerEmbedStart(); else run();
  }

  // ?embed: the still waits for one click, unless the browser lets the sound start without
  // one (its autoplay rules, and the frame's allow="autoplay", decide): then it starts at once.
  function offerEmbedStart() {
    const button = $('embed-start');
    let started = false;
    const go = () => {
      if (started) return;
      started = true;
      button.hidden = true;
      run();
    };
    button.hidden = false;
    button.addEventListener('click', () => { wakeAudio(); go(); }, { once: true });
    wakeAudio();
    const context = audio.context;
    if (!context) return;
    if (context.state === 'running') go();
    else context.addEventListener('statechange', () => { if (context.state === 'running') go(); });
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
      mediaOpen();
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
    // The show passes the moment's seconds too, as --start takes them; the page's links name
    // the m:ss it shows instead.
    playerView(tick, paused) {
      player.tick = tick;
      player.paused = paused;
      if (!player.dragging) timeline.value = String(tick);
      $('player-time').textContent = clockText(tick);
      $('player-pause').textContent = paused ? pauseSigns.paused : pauseSigns.playing;
      $('player-pause').setAttribute('aria-label', paused ? 'Play' : 'Pause');
      mediaView(tick, paused);
      if (wake.wanted !== !paused) keepAwake(!paused);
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
    // Resolves at the next event, or after milliseconds.
    waitEvent(milliseconds) {
      if (displayEvents.length) return Promise.resolve();
      return new Promise((wake) => {
        const timer = setTimeout(done, milliseconds);
        function done() {
          clearTimeout(timer);
          wakeWaiter = null;
          wake();
        }
        wakeWaiter = done;
      });
    },
    copyText(text) {
      if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
    },
    // bytes: the file's contents, copied out of the show's memory before it can move.
    download(name, bytes) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes.slice()], { type: 'image/png' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    displayClose() {
      showOpen = false;
      stage.hidden = true;
      note.hidden = true;
      mediaClose();
      keepAwake(false);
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
