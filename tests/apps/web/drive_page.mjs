// Drives the web view's page in headless Chromium and prints what it saw,
// one "key values..." line each: whether the map was drawn, the curve and fit
// shown for each pixel hovered, whether a click pins, map switching, the
// table, and the answers to a wrong token and to a path outside the served set.
// With a file: URL it opens the report's page instead and tells how many maps
// and tables it shows.
// Usage: node drive_page.mjs URL OUTDIR [IX,IY ...]
import puppeteer from 'puppeteer-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, outDir, ...pixelArgs] = process.argv.slice(2);
const pixels = pixelArgs.map(p => p.split(',').map(Number));
const result = { errors: [], hovers: [] };
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovalin-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1400,1000'];
if (process.getuid && process.getuid() === 0)
   args.push('--no-sandbox');

const browser = await puppeteer.launch({ executablePath: process.env.TOVALIN_CHROMIUM || '/usr/bin/chromium',
                                         headless: true, args, defaultViewport: { width: 1400, height: 1000 } });
/// Closes the browser, or kills it when closing does not end within 5 s.
async function closeBrowser() {
   const closing = browser.close().catch(() => {});
   const late = new Promise(r => setTimeout(r, 5000, 'late'));
   if (await Promise.race([closing, late]) === 'late')
      browser.process()?.kill('SIGKILL');
}

// Ends the run when something hangs: the test fails, the browser goes.
const watchdog = setTimeout(async () => {
   result.errors.push('timed out');
   report(result);
   await closeBrowser();
   process.exit(3);
}, 90000);

/// The lines the test reads.
function report(r) {
   if (r.reportDrawn) {
      const d = r.reportDrawn;
      r.hovers = [];
      console.log([`report ${d.maps} ${d.pads} ${d.tables}`, ...(r.screenshots || []).map(f => `screenshot ${f}`),
                   ...r.errors.map(e => `error ${e}`)].join('\n'));
      return;
   }
   const lines = [`mapDrawn ${r.mapDrawn}`, `mapName ${r.mapName}`];
   r.hovers.forEach(h => lines.push(`hover ${h.ix} ${h.iy} ${h.centroid} ${h.infoIx} ${h.infoIy} ${h.curveDrawn} ${h.fitDrawn} ${h.formulaMatchesSaved}`));
   if (r.pinned)
      lines.push(`pinned ${r.pinned.pinned} ${r.pinned.ix} ${r.pinned.iy}`);
   (r.saved || []).forEach(f => lines.push(`saved ${f}`));
   lines.push(`switchedTo ${r.switchedTo}`, `tableRows ${r.tableRows}`, `wrongToken ${r.wrongToken}`,
              `noToken ${r.noToken}`, `outside ${r.outside}`);
   (r.screenshots || []).forEach(f => lines.push(`screenshot ${f}`));
   [...r.errors, ...(r.pageErrors || [])].forEach(e => lines.push(`error ${e}`));
   console.log(lines.join('\n'));
}

const shot = async (page, name) => {
   const file = path.join(outDir, name);
   await page.screenshot({ path: file });
   (result.screenshots ??= []).push(file);
};

/// The report's page, opened from its file: every map drawn.
async function driveReport() {
   const page = await browser.newPage();
   page.on('pageerror', err => result.errors.push(String(err)));
   await page.goto(url, { waitUntil: 'load', timeout: 30000 });
   await page.waitForFunction(() => document.body.dataset.drawn, { timeout: 30000 });
   result.reportDrawn = await page.evaluate(() => ({
      maps: Number(document.body.dataset.drawn),
      pads: [...document.querySelectorAll('.grid div')].filter(d => d.querySelector('svg .main_layer')).length,
      tables: document.querySelectorAll('table').length }));
   await shot(page, 'web_report.png');
}

/// The served page: map, hovers, pinning, keys, the server's refusals.
async function driveServer() {
   const page = await browser.newPage();
   page.on('pageerror', err => result.errors.push(String(err)));
   await page.goto(url, { waitUntil: 'load', timeout: 30000 });
   await page.waitForFunction(() => window.tovalinView?.ready || window.tovalinView?.errors.length, { timeout: 30000 });
   result.mapDrawn = await page.evaluate(() => {
      const layer = document.querySelector('#map svg .main_layer');
      return Boolean(layer && layer.childElementCount > 0 && window.tovalinView.mapName);
   });
   result.mapName = await page.evaluate(() => window.tovalinView.mapName);
   result.pageErrors = await page.evaluate(() => window.tovalinView.errors);
   await shot(page, 'web_start.png');

   for (const [ix, iy] of pixels) {
      const p = await page.evaluate((ix, iy) => window.tovalinView.pointOf(ix, iy), ix, iy);
      await page.mouse.move(p.x, p.y);
      await page.waitForFunction((ix, iy) => {
         const s = window.tovalinView.shown;
         return s && s.ix === ix && s.iy === iy;
      }, { timeout: 10000 }, ix, iy);
      const seen = await page.evaluate(() => {
         const v = window.tovalinView, info = document.getElementById('info');
         return { ix: v.shown.ix, iy: v.shown.iy, centroid: v.shown.fit.centroid, width: v.shown.fit.width,
                  infoIx: Number(info.dataset.ix), infoIy: Number(info.dataset.iy),
                  curveDrawn: document.querySelectorAll('#curve svg path').length > 0,
                  // The fit's expression, evaluated with its parameters, is the function the server sampled.
                  formulaMatchesSaved: (() => {
                     const f = v.shown.histogram.fFunctions.arr[0], save = f.fSave, np = save.length - 3;
                     let text = f.fFormula.fFormula;
                     f.fFormula.fClingParameters.forEach((p, i) => { text = text.replaceAll(`[p${i}]`, `(${p})`); });
                     const fn = new Function('x', `return ${text.replace(/\b(exp|pow)\(/g, 'Math.$1(')};`);
                     for (let i = 0; i <= np; ++i) {
                        const x = save[np + 1] + (save[np + 2] - save[np + 1]) * i / np, y = fn(x);
                        if (!(Math.abs(y - save[i]) <= 1e-9 * Math.max(1, Math.abs(y))))
                           return false;
                     }
                     return np > 0;
                  })(),
                  fitDrawn: (() => {
                     let found = false;
                     v.curvePainter.getPadPainter().forEachPainterInPad(p => { found ||= p.getObjectName?.() === 'rcshape'; });
                     return found;
                  })() };
      });
      result.hovers.push(seen);
      await shot(page, `web_hover_${ix}_${iy}.png`);
   }

   // A click pins the last pixel: moving to the first one keeps it shown.
   if (pixels.length >= 2) {
      const [ax, ay] = pixels[pixels.length - 1], [bx, by] = pixels[0];
      const a = await page.evaluate((ix, iy) => window.tovalinView.pointOf(ix, iy), ax, ay);
      await page.mouse.click(a.x, a.y);
      const b = await page.evaluate((ix, iy) => window.tovalinView.pointOf(ix, iy), bx, by);
      await page.mouse.move(b.x, b.y);
      await new Promise(r => setTimeout(r, 300));
      result.pinned = await page.evaluate(() => ({ pinned: window.tovalinView.pinned,
                                                   ix: window.tovalinView.shown.ix, iy: window.tovalinView.shown.iy }));
      await shot(page, 'web_pinned.png');

      // The keys s, g and v save the pinned curve: its text file, PNG and SVG.
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: outDir });
      const stem = `curve_${ax}_${ay}`;
      result.saved = [];
      for (const [key, ext] of [['s', 'txt'], ['g', 'png'], ['v', 'svg']]) {
         const file = path.join(outDir, `${stem}.${ext}`);
         fs.rmSync(file, { force: true });
         await page.keyboard.press(key);
         for (let i = 0; i < 100 && !fs.existsSync(file); ++i)
            await new Promise(r => setTimeout(r, 100));
         if (fs.existsSync(file))
            result.saved.push(`${stem}.${ext}`);
      }
   }

   await page.keyboard.press('4');
   await page.waitForFunction(() => window.tovalinView.mapName === 'hsigma', { timeout: 10000 });
   result.switchedTo = await page.evaluate(() => window.tovalinView.mapName);
   await page.keyboard.press('t');
   await page.waitForFunction(() => document.getElementById('table').open, { timeout: 10000 });
   result.tableRows = await page.evaluate(() => document.querySelectorAll('#tableBody tr').length);
   await shot(page, 'web_table.png');

   result.wrongToken = await page.evaluate(async () => (await fetch('/api/info?token=0123')).status);
   result.noToken = await page.evaluate(async () => (await fetch('/api/info')).status);
   result.outside = await page.evaluate(async () => {
      const token = new URLSearchParams(location.search).get('token');
      return (await fetch(`/etc/passwd?token=${token}`)).status;
   });
}

try {
   await (url.startsWith('file:') ? driveReport() : driveServer());
} catch (err) {
   result.errors.push(String(err));
}
clearTimeout(watchdog);
await closeBrowser();
fs.rmSync(profile, { recursive: true, force: true });
report(result);
process.exit(0);
