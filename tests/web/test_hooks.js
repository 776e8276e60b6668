// The page tests' hooks, loaded by the test page alone (build-web/test-page/): counts of the
// pictures shown and the showings begun, the sound pulled, the show's instance with its test
// exports (tests/web/test_exports.cpp), the media controls' handlers, and with ?clock=manual a
// clock the test sets itself.
'use strict';

var tavirTest = (function () {
  const page = tavirPage.page;
  const test = {
    clockMs: 0,
    presented: 0,
    showings: 0,
    instance: null,
    // frames pulled, the blocks that were not what was asked for, and the loudest sample so far
    rendered: 0,
    shortBlocks: 0,
    peak: 0,
    // the ahead and period the show opened its sound with (ms)
    shape: null,
    audio: page.audio,
  };

  // ?clock=manual: the show's counter (performance.now()) reads test.clockMs instead.
  page.ownParameters.push('clock');
  if (new URLSearchParams(location.search).get('clock') === 'manual') performance.now = () => test.clockMs;

  const displayOpen = page.displayOpen;
  page.displayOpen = (...args) => {
    test.showings += 1;
    return displayOpen(...args);
  };
  const displayPresent = page.displayPresent;
  page.displayPresent = (...args) => {
    displayPresent(...args);
    test.presented += 1;
  };
  const audioOpen = page.audioOpen;
  page.audioOpen = (aheadMs, periodMs, render) => {
    test.shape = { aheadMs, periodMs };
    return audioOpen(aheadMs, periodMs, (frames) => {
      const block = render(frames);
      test.rendered += frames;
      // a block that is not the frames asked for, as stereo pairs
      if (block.length !== 2 * frames) test.shortBlocks += 1;
      for (let i = 0; i < block.length; ++i) test.peak = Math.max(test.peak, Math.abs(block[i]));
      return block;
    });
  };

  // The media controls' handlers and every position the page gave them, which the browser
  // keeps to itself: the tests call the handlers as a media key or a lock screen would.
  test.media = { handlers: {}, positions: [] };
  const session = navigator.mediaSession;
  if (session) {
    const setActionHandler = session.setActionHandler.bind(session);
    session.setActionHandler = (action, handler) => {
      test.media.handlers[action] = handler;
      setActionHandler(action, handler);
    };
    const setPositionState = session.setPositionState.bind(session);
    session.setPositionState = (state) => {
      test.media.positions.push(state ?? null);
      setPositionState(state);
    };
  }

  // Every screen wake lock the page was given, held or let go (lock.released).
  test.wakeLocks = [];
  if (navigator.wakeLock) {
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = async (type) => {
      const lock = await request(type);
      test.wakeLocks.push(lock);
      return lock;
    };
  }

  const create = createTavir;
  createTavir = async (options) => {
    test.instance = await create(options);
    return test.instance;
  };
  return test;
})();
