// The web view's latency as a person sees it: the pointer moved onto a new
// pixel of the map until that pixel's curve is drawn, measured in the page
// (from the move event to the end of JSROOT's drawing) over many moves to
// random pixels. Prints one "latency_ms X" line per move.
// Usage: node web_latency.mjs URL MOVES
import puppeteer from 'puppeteer-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, movesArg] = process.argv.slice(2);
const moves = Number(movesArg) || 200;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovalin-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1400,1000'];
if (process.getuid && process.getuid() === 0)
   args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.TOVALIN_CHROMIUM || '/usr/bin/chromium',
                                         headless: true, args, defaultViewport: { width: 1400, height: 1000 } });
const watchdog = setTimeout(() => { console.log('error timed out'); process.exit(3); }, 240000);
let status = 0;
try {
   const page = await browser.newPage();
   await page.goto(url, { waitUntil: 'load', timeout: 60000 });
   await page.waitForFunction(() => window.tovalinView?.ready, { timeout: 120000 });
   const { nx, ny } = await page.evaluate(() => window.tovalinView.info);
   // A fixed sequence of pixels, away from the frame's outermost bins.
   let seed = 7;
   const random = n => { seed = (seed * 1103515245 + 12345) % 2147483648; return 2 + (seed % (n - 3)); };
   for (let i = 0; i < moves; ++i) {
      // The screen pixel nearest a random bin's centre, and the bin the page finds there.
      const { x, y, ix, iy } = await page.evaluate((ix, iy) => {
         const v = window.tovalinView, p = v.pointOf(ix, iy), x = Math.round(p.x), y = Math.round(p.y),
               bin = v.binAtPoint(x, y), same = v.shown && bin && v.shown.ix === bin.ix && v.shown.iy === bin.iy;
         return bin && !same ? { x, y, ix: bin.ix, iy: bin.iy } : {};
      }, random(nx), random(ny));
      if (ix === undefined)
         continue;
      await page.mouse.move(x, y);
      await page.waitForFunction((ix, iy) => {
         const s = window.tovalinView.shown;
         return s && s.ix === ix && s.iy === iy && !window.tovalinView.busy;
      }, { timeout: 10000 }, ix, iy);
   }
   const latencies = await page.evaluate(() => window.tovalinView.latencies);
   console.log(latencies.map(ms => `latency_ms ${ms}`).join('\n'));
} catch (err) {
   console.log(`error ${err}`);
   status = 1;
}
clearTimeout(watchdog);
// Closing may hang on a loaded machine: the browser is killed after 5 s.
await Promise.race([browser.close().catch(() => {}), new Promise(r => setTimeout(r, 5000))]);
browser.process()?.kill('SIGKILL');
fs.rmSync(profile, { recursive: true, force: true });
process.exit(status);
