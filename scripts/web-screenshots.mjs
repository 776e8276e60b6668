// Screenshots of the page in headless Chromium, for the README and for looking: the setup form,
// the show at chosen ticks (square pixels and 4:3), and a missing module's message.
// Usage: node --experimental-websocket scripts/web-screenshots.mjs BUILD_DIR OUT_DIR
import { mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { launch, serve } from '../tests/web/cdp.mjs';

const [built, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!built || !out) {
  console.error('usage: web-screenshots.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

async function shoot(page, name) {
  writeFileSync(path.join(out, name), await page.screenshot());
  console.log(path.join(out, name));
}

async function atTicks(page, server, query, ticks, prefix) {
  await page.navigate(server.url + 'index.html?clock=manual' + query);
  await page.waitFor(`!document.getElementById('setup').hidden`, 'the setup form');
  await page.click('#ok');
  await page.waitFor('tavirTest.presented > 0', 'the first picture');
  for (const tick of ticks) {
    await page.evaluate(`(async () => { const test = tavirTest; const shown = test.presented;
      test.clockMs = test.instance._tavir_test_ms_at_tick(${tick});
      while (test.presented <= shown) await new Promise((wake) => requestAnimationFrame(wake)); })()`);
    await shoot(page, `${prefix}-${tick}.png`);
  }
  await page.key('a', 'KeyA', 65);
}

// The test page: the same page with the hooks that set its clock.
const testPage = path.join(built, 'test-page');
const server = await serve(testPage);
const browser = await launch({ width: 1280, height: 800 });
const bare = mkdtempSync(path.join(tmpdir(), 'tavir-shots-'));
try {
  const { page } = browser;
  await page.navigate(server.url + 'index.html');
  await page.waitFor(`!document.getElementById('setup').hidden`, 'the setup form');
  await shoot(page, 'form.png');
  await atTicks(page, server, '', [2112, 4300, 12713, 15063], 'show');
  await page.waitFor(`!document.getElementById('outcome').hidden`, 'the closing line');
  await shoot(page, 'ended.png');
  await atTicks(page, server, '&aspect=4:3', [4300], 'show-4x3');

  for (const file of readdirSync(testPage)) if (file !== 'ibo.mod') symlinkSync(path.join(testPage, file), path.join(bare, file));
  const bareServer = await serve(bare);
  try {
    await page.navigate(bareServer.url + 'index.html');
    await page.waitFor(`!document.getElementById('setup').hidden`, 'the setup form');
    await page.click('#ok');
    await page.waitFor(`!document.getElementById('message').hidden`, 'the message');
    await shoot(page, 'no-module.png');
  } finally {
    await bareServer.close();
  }
} finally {
  rmSync(bare, { recursive: true, force: true });
  await browser.close();
  await server.close();
}
