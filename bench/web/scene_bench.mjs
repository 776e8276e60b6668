// The frame time in headless Chromium against native, scene by scene, in one run: tavir-render
// bench natively, then the same passes in each browser build given (for example with and
// without -msimd128), each side the best of three rounds.
// Usage: node --experimental-websocket bench/web/scene_bench.mjs TAVIR_RENDER LABEL=BUILD_DIR...
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { launch, serve } from '../../tests/web/cdp.mjs';

const [renderTool, ...builds] = process.argv.slice(2);
if (!renderTool || builds.length === 0) {
  console.error('usage: scene_bench.mjs TAVIR_RENDER LABEL=BUILD_DIR...');
  process.exit(2);
}

// The "name frames mean worst ..." rows of tavir-render bench, the best mean of three runs.
const native = new Map();
for (let round = 0; round < 3; ++round) {
  for (const line of execFileSync(renderTool, ['bench'], { encoding: 'utf8' }).split('\n')) {
    const row = /^(.+?)\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s+[\d.]+\s+[\d.]+$/.exec(line);
    if (row) native.set(row[1].trim(), Math.min(native.get(row[1].trim()) ?? Infinity, Number(row[3])));
  }
}

const measured = [];
for (const build of builds) {
  const [label, dir] = build.split('=');
  // The test page's build exports the scene timings; the deployed page does not.
  const server = await serve(path.join(dir, 'test-page'));
  const browser = await launch();
  try {
    await browser.page.navigate(server.url + 'index.html');
    await browser.page.waitFor('!!tavirTest.instance', 'the module');
    const scenes = await browser.page.evaluate(`(() => {
      const wasm = tavirTest.instance;
      const scenes = [];
      for (let s = 0; s < wasm._tavir_scene_count(); ++s) {
        let best = Infinity;
        for (let round = 0; round < 3; ++round) best = Math.min(best, wasm._tavir_measure_scene(s));
        scenes.push([wasm.UTF8ToString(wasm._tavir_scene_name(s)), best]);
      }
      return scenes;
    })()`);
    measured.push({ label, scenes: new Map(scenes) });
  } finally {
    await browser.close();
    await server.close();
  }
}

const heaviest = [...native.entries()].sort((a, b) => b[1] - a[1]);
const columns = ['scene', 'native us', ...measured.flatMap((m) => [`${m.label} us`, `${m.label} x`])];
console.log(columns.map((c, i) => (i === 0 ? c.padEnd(20) : c.padStart(12))).join(''));
for (const [scene, us] of heaviest) {
  const cells = [scene.padEnd(20), us.toFixed(1).padStart(12)];
  for (const m of measured) {
    const web = m.scenes.get(scene);
    cells.push(web.toFixed(1).padStart(12), (web / us).toFixed(2).padStart(12));
  }
  console.log(cells.join(''));
}
