// Runs the busy-battle frame benchmark (bench/web/busy_frames.cpp) in headless Chromium from DIR
// (where scripts/web.sh bench put it) and prints its result line.
//   node --experimental-websocket bench/web/run.mjs DIR
import path from 'node:path';

import {launch, serve} from '../../tests/web/browser.mjs';

const dir = path.resolve(process.argv[2]);
const server = await serve(dir);
const chrome = await launch({width: 640, height: 1136});
try {
  const page = await chrome.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', {width: 640, height: 1136, deviceScaleFactor: 1, mobile: false});
  await page.goto(server.url);
  const line = await page.waitForLog(/^busy battle:/, 600000);
  console.log(line.text);
} finally {
  await chrome.close();
  await server.stop();
}
process.exit(0);
