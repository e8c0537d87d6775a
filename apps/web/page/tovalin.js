// The page of "tovalin serve": the map drawn by JSROOT; the pointer over it
// asks the server for that pixel's curve, fitted there, and draws it with its
// fit beside the map. A click pins the curve; keys and the menu switch maps,
// save the shown curve and show the report's table.
'use strict';

(function () {
   const token = new URLSearchParams(location.search).get('token') || '';
   const $ = id => document.getElementById(id);

   // What the page shows, readable from outside (tests, benchmarks).
   const view = {
      info: null, map: null, mapName: '', mapPainter: null, curvePainter: null,
      shown: null, pinned: false, wanted: null, busy: false, latencies: [], errors: []
   };
   window.tovalinView = view;

   /// The URL of a server path with the token.
   function url(path, params) {
      const query = new URLSearchParams(Object.assign({}, params || {}, { token }));
      return `${path}?${query}`;
   }

   async function fetchText(path, params) {
      const res = await fetch(url(path, params));
      const text = await res.text();
      if (!res.ok)
         throw new Error(`${path}: ${res.status} ${text.trim()}`);
      return text;
   }

   async function fetchObject(path, params) {
      return JSROOT.parse(await fetchText(path, params));
   }

   function status(text) { $('status').textContent = text; }

   function fail(err) {
      view.errors.push(String(err));
      status(String(err));
   }

   const fmt = (v, digits) => (v === null || v === undefined || !Number.isFinite(v)) ? '-' : v.toFixed(digits);

   /// The rows of the info panel for a fit; whole tells the whole-crystal curve.
   function describe(fit) {
      if (!fit.ok)
         return '<tr><td>fit</td><td>not fitted</td></tr>';
      let rows = `<tr><td>centroid</td><td>${fmt(fit.centroid, 2)} &plusmn; ${fmt(fit.centroidError, 2)} &micro;rad</td></tr>` +
                 `<tr><td>width (sigma)</td><td>${fmt(fit.width, 2)} &plusmn; ${fmt(fit.widthError, 2)} &micro;rad</td></tr>` +
                 `<tr><td>FWHM</td><td>${fmt(fit.fwhm, 2)} &micro;rad</td></tr>`;
      if (fit.chi2 !== undefined)
         rows += `<tr><td>&chi;&sup2; / ndf</td><td>${fmt(fit.chi2, 1)} / ${fit.ndf}</td></tr>`;
      (fit.parameters || []).forEach(p => {
         rows += `<tr><td>${p.name}</td><td>${fmt(p.value, 4)} &plusmn; ${fmt(p.error, 4)}</td></tr>`;
      });
      return rows;
   }

   function showInfo(curve) {
      const info = $('info');
      if (!curve) {
         info.innerHTML = '<b>whole crystal</b> "rcurve"<table>' + describe(view.wholeFit) + '</table>';
         delete info.dataset.ix;
         return;
      }
      const mapInfo = view.info.maps.find(m => m.name === view.mapName);
      info.innerHTML = `<b>pixel (${curve.ix}, ${curve.iy})</b> at u ${fmt(curve.u, 4)} mm, v ${fmt(curve.v, 4)} mm` +
         (view.pinned ? ' <span class="pinned">pinned</span>' : '') +
         `<table><tr><td>${view.mapName}</td><td>${fmt(curve.values[view.mapName], 2)} ${mapInfo.unit}</td></tr>` +
         describe(curve.fit) + '</table>';
      info.dataset.ix = curve.ix;
      info.dataset.iy = curve.iy;
      info.dataset.centroid = curve.fit.ok ? curve.fit.centroid : '';
   }

   /// Asks for the wanted pixel's curve and draws it; one request at a time,
   /// the latest pointer position wins.
   async function pump() {
      if (view.busy || !view.wanted)
         return;
      const want = view.wanted;
      view.wanted = null;
      view.busy = true;
      try {
         const curve = await fetchObject('api/curve', { ix: want.ix, iy: want.iy });
         // Drawn anew: an update would keep the axis range and fit box of the curve before.
         JSROOT.cleanup('curve');
         view.curvePainter = await JSROOT.draw('curve', curve.histogram, '');
         view.shown = curve;
         showInfo(curve);
         const ms = performance.now() - want.t0;
         view.latencies.push(ms);
         status(`pixel (${curve.ix}, ${curve.iy}): ${ms.toFixed(0)} ms`);
      } catch (err) {
         fail(err);
      }
      view.busy = false;
      if (view.wanted)
         return pump();
   }

   /// The map bin under the pointer, or null outside the frame.
   function binAt(ev) {
      const fp = view.mapPainter?.getFramePainter();
      const svg = $('map').querySelector('svg');
      if (!fp || !svg)
         return null;
      const r = svg.getBoundingClientRect(),
            x = ev.clientX - r.left - fp.getFrameX(),
            y = ev.clientY - r.top - fp.getFrameY();
      if (x < 0 || y < 0 || x >= fp.getFrameWidth() || y >= fp.getFrameHeight())
         return null;
      const gr = fp.getGrFuncs(), ax = view.map.fXaxis, ay = view.map.fYaxis,
            u = gr.revertAxis('x', x), v = gr.revertAxis('y', y),
            ix = Math.floor((u - ax.fXmin) / (ax.fXmax - ax.fXmin) * ax.fNbins) + 1,
            iy = Math.floor((v - ay.fXmin) / (ay.fXmax - ay.fXmin) * ay.fNbins) + 1;
      if (ix < 1 || ix > ax.fNbins || iy < 1 || iy > ay.fNbins)
         return null;
      return { ix, iy };
   }

   /// The map bin at a point of the screen (client coordinates), or null.
   view.binAtPoint = (x, y) => binAt({ clientX: x, clientY: y });

   /// The screen point (whole client pixels, as pointer events have them)
   /// nearest the centre of bin (ix, iy) that lies in that bin.
   view.pointOf = function (ix, iy) {
      const fp = view.mapPainter.getFramePainter(), r = $('map').querySelector('svg').getBoundingClientRect(),
            ax = view.map.fXaxis, ay = view.map.fYaxis,
            u = ax.fXmin + (ix - 0.5) * (ax.fXmax - ax.fXmin) / ax.fNbins,
            v = ay.fXmin + (iy - 0.5) * (ay.fXmax - ay.fXmin) / ay.fNbins,
            x = Math.round(r.left + fp.getFrameX() + fp.grx(u)), y = Math.round(r.top + fp.getFrameY() + fp.gry(v));
      for (const dy of [0, -1, 1, -2, 2]) {
         for (const dx of [0, -1, 1, -2, 2]) {
            const bin = view.binAtPoint(x + dx, y + dy);
            if (bin && bin.ix === ix && bin.iy === iy)
               return { x: x + dx, y: y + dy };
         }
      }
      return { x, y };
   };

   /// Shows pixel (ix, iy); t0 is when the pointer asked for it.
   function want(ix, iy, t0) {
      const last = view.wanted || view.shown;
      if (last && last.ix === ix && last.iy === iy)
         return;
      view.wanted = { ix, iy, t0 };
      pump();
   }

   function onMove(ev) {
      if (view.pinned)
         return;
      const bin = binAt(ev);
      if (bin)
         want(bin.ix, bin.iy, performance.now());
   }

   function onClick(ev) {
      const bin = binAt(ev);
      if (!bin)
         return;
      view.pinned = !view.pinned;
      if (!view.pinned)
         want(bin.ix, bin.iy, performance.now());
      if (view.shown)
         showInfo(view.shown);
      status(view.pinned ? 'curve pinned - click the map again to follow the pointer' : 'following the pointer');
   }

   /// The map's pad: its frame at least a screen pixel per bin up to 720
   /// pixels high, so that the pointer reaches every pixel of maps up to that
   /// size. The frame takes about 66 % of the pad's width (margins, palette)
   /// and 78 % of its height.
   function mapSize() {
      const nx = view.info.nx, ny = view.info.ny,
            plot = Math.min(720, Math.max(420, ny)), width = Math.max(240, Math.min(900, plot * nx / ny));
      return { width: Math.round(width / 0.66), height: Math.round(plot / 0.78) };
   }

   async function showMap(name) {
      if (!view.info.maps.some(m => m.name === name))
         return;
      try {
         const map = await fetchObject('api/map', { name });
         // JSROOT sets the title further in per offset than ROOT's painter: clear of the labels.
         map.fYaxis.fTitleOffset = Math.max(map.fYaxis.fTitleOffset, 1.7);
         view.map = map;
         view.mapName = name;
         view.mapPainter = await JSROOT.redraw('map', map, 'colz nostat');
         $('mapSelect').value = name;
         if (view.shown)
            showInfo(view.shown);
      } catch (err) {
         fail(err);
      }
   }

   /// The stem of the saved files: curve_IX_IY, or rcurve for the whole crystal.
   function shownStem() {
      return view.shown ? `curve_${view.shown.ix}_${view.shown.iy}` : 'rcurve';
   }

   function saveImage(kind) {
      const painter = view.curvePainter?.getCanvPainter?.() || view.curvePainter?.getPadPainter?.();
      if (painter)
         painter.saveAs(kind, true, `${shownStem()}.${kind}`);
   }

   async function saveText() {
      try {
         const text = view.shown ? await fetchText('api/curve.txt', { ix: view.shown.ix, iy: view.shown.iy })
                                 : await fetchText('api/rcurve.txt');
         const link = document.createElement('a');
         link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
         link.download = `${shownStem()}.txt`;
         link.click();
         setTimeout(() => URL.revokeObjectURL(link.href), 1000);
         status(`saved ${link.download}`);
      } catch (err) {
         fail(err);
      }
   }

   async function showTable() {
      const dialog = $('table');
      if (dialog.open)
         return dialog.close();
      try {
         const report = JSON.parse(await fetchText('api/report'));
         const cell = v => `<td>${fmt(v, 4)}</td>`;
         let html = `<p>${view.info.sample} scan ${view.info.scan}: statistics over the crystal</p><table>` +
            '<tr><th>map</th><th>unit</th><th>pixels</th><th>mean</th><th>std dev</th><th>min</th><th>max</th><th>peak-valley</th></tr>';
         report.maps.forEach(m => {
            html += `<tr><td>${m.map}</td><td>${m.unit}</td><td>${m.pixels}</td>${cell(m.mean)}${cell(m.stdDev)}` +
                    `${cell(m.min)}${cell(m.max)}${cell(m.peakToValley)}</tr>`;
         });
         html += '</table>';
         const w = report.wholeCrystal;
         html += w.ok ? `<p>whole crystal: centroid ${fmt(w.centroid, 2)} &plusmn; ${fmt(w.centroidError, 2)} &micro;rad, ` +
                        `width ${fmt(w.width, 2)} &micro;rad, FWHM ${fmt(w.fwhm, 2)} &micro;rad</p>`
                      : '<p>whole crystal: not fitted</p>';
         $('tableBody').innerHTML = html;
         dialog.showModal();
      } catch (err) {
         fail(err);
      }
   }

   function onKey(ev) {
      if (ev.ctrlKey || ev.altKey || ev.metaKey)
         return;
      const k = ev.key;
      if (k >= '1' && k <= '8')
         showMap(view.info.maps[k.charCodeAt(0) - 49].name);
      else if (k === 's')
         saveText();
      else if (k === 'g')
         saveImage('png');
      else if (k === 'v')
         saveImage('svg');
      else if (k === 't')
         showTable();
      else if (k === 'Escape' && view.pinned) {
         view.pinned = false;
         status('following the pointer');
      }
   }

   async function start() {
      // The inspector's display style: no statistics box, the fit's box, the
      // rainbow palette; the fitted curve as the server sampled it.
      JSROOT.settings.Palette = 50;
      JSROOT.settings.Tooltip = false;
      JSROOT.settings.PreferSavedPoints = true;
      JSROOT.gStyle.fOptStat = 0;
      JSROOT.gStyle.fOptFit = 111;
      JSROOT.gStyle.fPadLeftMargin = 0.16; // room for the axis titles' offsets
      try {
         view.info = JSON.parse(await fetchText('api/info'));
         document.title = `tovalin - ${view.info.sample} scan ${view.info.scan}`;
         $('title').textContent = `tovalin - ${view.info.sample} scan ${view.info.scan}`;
         const select = $('mapSelect');
         view.info.maps.forEach((m, i) => {
            const option = document.createElement('option');
            option.value = m.name;
            option.textContent = `${i + 1} ${m.name}: ${m.meaning}`;
            select.appendChild(option);
         });
         select.addEventListener('change', () => showMap(select.value));
         const size = mapSize();
         $('map').style.width = `${size.width}px`;
         $('map').style.height = `${size.height}px`;
         await showMap(view.info.map);
         const rcurve = await fetchObject('api/rcurve');
         view.wholeFit = JSON.parse(await fetchText('api/report')).wholeCrystal;
         await JSROOT.draw('rcurve', rcurve, '');
         view.curvePainter = await JSROOT.draw('curve', rcurve, '');
         showInfo(null);
         $('map').addEventListener('mousemove', onMove);
         $('map').addEventListener('click', onClick);
         document.addEventListener('keydown', onKey);
         $('savePng').addEventListener('click', () => saveImage('png'));
         $('saveSvg').addEventListener('click', () => saveImage('svg'));
         $('saveText').addEventListener('click', saveText);
         $('showTable').addEventListener('click', showTable);
         view.ready = true;
         status('move the pointer over the map');
      } catch (err) {
         fail(err);
      }
   }

   start();
})();
