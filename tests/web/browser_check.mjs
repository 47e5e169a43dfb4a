// The page in a real browser (Debian's chromium, headless, through puppeteer-core): it types a key
// script and compares the canvas, scaled back to the screen's own pixels, with the headless host's
// PNG dumps of the same script. Then: a file put on the drive through the page's button lists in
// the directory routine, and a results file written by the program downloads byte for byte; a
// reload starts the machine afresh at the title screen with the drive kept; the browser's keys stay
// the browser's; two tabs share the drive without losing a file; the page runs without indexedDB
// and takes a storage that answers late; the ended page starts again; a narrow window puts the
// panel below the screen; and at the main menu, in real time, the page sleeps between the clock's
// seconds and the blink's edges, which it still shows on time.
//
//   node tests/web/browser_check.mjs PAGE_DIR TRACEVUE_BINARY [OUT_DIR]
//
// On a mismatch NAME-ACTUAL.png (the canvas scaled back; magenta where no screen colour matched)
// and NAME-EXPECTED.png are left in OUT_DIR. The figures of the page (size, load to first frame,
// key to frame, idle CPU and wake-ups, clock and blink lateness) are printed at the end.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';
import {readIndexedPng, writeIndexedPng} from './png.mjs';

const require = createRequire(import.meta.url);
const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(here, '../..');
const [pageDir, binaryArg, outArg] = process.argv.slice(2);
const binary = path.resolve(binaryArg || 'build/tracevue');
const outDir = path.resolve(outArg || path.join(os.tmpdir(), 'tracevue-web-check'));
const clock = '1990-01-01 10:00:00';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Each step: keys as key-script tokens; compare: whether the frame must match the headless dump
// (a screen showing the host's free disk space cannot).
const steps = [
  {name: 'title', keys: []},
  {name: 'notice', keys: ['{Enter}']},
  {name: 'notice_2', keys: ['{Esc}']},
  {name: 'menu', keys: ['{Enter}']},
  {name: 'display_mode', keys: ['C']},
  {name: 'display_mode_back', keys: ['C', 'C', 'C']},
  {name: 'prefix', keys: ['I']},
  {name: 'directory', keys: ['{Enter}']},
  {name: 'file_chosen', keys: ['{Enter}']},
  {name: 'title_lines', keys: ['G']},
  {name: 'graph', keys: ['{Enter}'], picture: true},
  {name: 'cursor_moved', keys: ['{Right}', '{Right}']},
  {name: 'f1', keys: ['{F1}']},
  {name: 'f2', keys: ['{F2}']},
  {name: 'analysis_menu', keys: ['{Alt+A}']},
  {name: 'statistics', keys: ['G']},
  {name: 'statistics_enter', keys: ['{Enter}']},
  {name: 'write_prefix', keys: ['W', 'S', 'T', 'A', 'T', 'S', '{Enter}', 'B', '{Enter}'], compare: false},
  {name: 'written', keys: ['W'], compare: false},
  {name: 'back_to_analysis_menu', keys: ['{End}']},
  {name: 'regraph', keys: ['{End}']},
  {name: 'graph_help', keys: ['H']},
];
const uploaded = {name: 'UPLOAD.DAT', from: 'SINE.DAT'};
// The sample block's values, written by the analysis menu's W.
const resultsFile = 'STATS.DAT';

let failures = 0;
function fail(text) {
  failures++;
  console.log(`browser_check: FAIL ${text}`);
}

// ----- the headless host's dumps of the same keys
function headlessRun(work, name, script, clockText = clock) {
  const drive = path.join(work, `drive-${name}`), dump = path.join(work, `dump-${name}`);
  fs.mkdirSync(drive, {recursive: true});
  for (const f of fs.readdirSync(path.join(root, 'examples'))) fs.copyFileSync(path.join(root, 'examples', f), path.join(drive, f));
  fs.copyFileSync(path.join(drive, uploaded.from), path.join(drive, uploaded.name));
  const markers = path.join(work, `markers-${name}`);
  fs.writeFileSync(markers, Buffer.alloc(3));
  const r = spawnSync(binary, ['--headless', '--markers', markers, '--printer', path.join(work, `PRN-${name}`),
                               '--clock', clockText, '--dump', dump, '--type', script], {cwd: drive, encoding: 'utf8'});
  if (r.status !== 0) throw new Error(`the headless run ${name} ended with ${r.status}: ${r.stderr}`);
  return {drive, dump};
}

function headlessReference(work) {
  return headlessRun(work, 'steps', steps.map(s => s.keys.join('') + `{Snap ${s.name}}` +
                                                  (s.picture ? `{Picture ${s.name}_picture}` : '')).join(''));
}

// ----- a static server for the page, on the loopback address only
function serve(dir) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A key-script token as the page's key events.
function keyEvents(token) {
  const named = {'{Enter}': 'Enter', '{Esc}': 'Escape', '{Right}': 'ArrowRight', '{Left}': 'ArrowLeft', '{Up}': 'ArrowUp',
                 '{Down}': 'ArrowDown', '{End}': 'End', '{Home}': 'Home', '{PgUp}': 'PageUp', '{PgDn}': 'PageDown'};
  if (named[token]) return {key: named[token]};
  let m = /^\{F(\d+)\}$/.exec(token);
  if (m) return {key: `F${m[1]}`};
  m = /^\{Alt\+([A-Z])\}$/.exec(token);
  if (m) return {key: `Key${m[1]}`, modifiers: ['Alt']};
  if (/^[A-Z]$/.test(token)) return {key: `Key${token}`, modifiers: ['Shift']};
  if (/^[a-z]$/.test(token)) return {key: `Key${token.toUpperCase()}`};
  if (/^[0-9]$/.test(token)) return {key: `Digit${token}`};
  throw new Error(`no key events for ${token}`);
}

async function settled(page, keys) {
  await page.waitForFunction(n => window.tracevue && window.tracevue.keysSettled === n, {timeout: 30000, polling: 10}, keys);
}

let typed = 0;
async function type(page, token) {
  const e = keyEvents(token);
  for (const m of e.modifiers || []) await page.keyboard.down(m);
  await page.keyboard.press(e.key);
  for (const m of (e.modifiers || []).reverse()) await page.keyboard.up(m);
  typed++;
  await settled(page, typed);
}

// The canvas at the centre of each screen pixel: the sharp scaling of a whole factor of two or more
// keeps every such point in one screen pixel.
async function canvasAsScreen(page, w, h) {
  const rgb = await page.evaluate((w, h) => {
    const c = document.getElementById('screen'), W = c.width, H = c.height;
    if (W < 2 * w || H < 2 * h) return {error: `the canvas (${W} x ${H}) is too small to scale back`};
    const data = c.getContext('2d').getImageData(0, 0, W, H).data, out = new Uint8Array(w * h * 3);
    for (let y = 0; y < h; y++) {
      const cy = Math.floor(((2 * y + 1) * H) / (2 * h));
      for (let x = 0; x < w; x++) {
        const cx = Math.floor(((2 * x + 1) * W) / (2 * w)), at = 4 * (cy * W + cx), o = 3 * (y * w + x);
        out[o] = data[at];
        out[o + 1] = data[at + 1];
        out[o + 2] = data[at + 2];
      }
    }
    let s = '';
    for (let i = 0; i < out.length; i += 8192) s += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
    return {rgb: btoa(s), W, H};
  }, w, h);
  if (rgb.error) throw new Error(rgb.error);
  return Buffer.from(rgb.rgb, 'base64');
}

async function compareStep(page, dump, name) {
  const expected = readIndexedPng(fs.readFileSync(path.join(dump, `${name}.png`)));
  const rgb = await canvasAsScreen(page, expected.width, expected.height);
  const actual = new Uint8Array(expected.width * expected.height);
  let wrong = 0;
  for (let i = 0; i < actual.length; i++) {
    const colour = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    const want = expected.palette[expected.indices[i]];
    if (colour === want) {
      actual[i] = expected.indices[i];
    } else {
      const other = expected.palette.indexOf(colour);
      actual[i] = other >= 0 ? other : 16;
      wrong++;
    }
  }
  if (wrong === 0) return true;
  fs.mkdirSync(outDir, {recursive: true});
  fs.writeFileSync(path.join(outDir, `${name}-ACTUAL.png`),
                   writeIndexedPng(expected.width, expected.height, actual, [...expected.palette.slice(0, 16), 0xFF00FF]));
  fs.copyFileSync(path.join(dump, `${name}.png`), path.join(outDir, `${name}-EXPECTED.png`));
  fail(`${name}: ${wrong} of ${actual.length} pixels differ from the headless dump (see ${outDir})`);
  return false;
}


// The picture key on a graph: the page keeps TRACEVUE-NNN.png and .svg on its drive and downloads
// them; the SVG is the headless host's {Picture} byte for byte, the PNG its pixels.
async function checkPicture(page, dump, name, downloads, button) {
  const base = await page.evaluate(() => window.tracevue.pictures);
  if (button) await page.click('#picture'); else await page.keyboard.press('F12');
  const taken = await page.waitForFunction(n => window.tracevue.pictures === n + 1, {timeout: 10000}, base)
    .then(() => true, () => false);
  if (!taken) { fail(`${name}: ${button ? 'the Picture button' : 'F12'} took no picture`); return; }
  const file = `TRACEVUE-${String(base + 1).padStart(3, '0')}`;
  const svg = path.join(downloads, `${file}.svg`), png = path.join(downloads, `${file}.png`);
  for (let i = 0; i < 100 && !(fs.existsSync(svg) && fs.existsSync(png)); i++) await sleep(100);
  if (!fs.existsSync(svg) || !fs.existsSync(png)) { fail(`${name}: ${file}.svg and .png did not download`); return; }
  const expectedSvg = fs.readFileSync(path.join(dump, `${name}_picture.svg`));
  if (!fs.readFileSync(svg).equals(expectedSvg)) fail(`${name}: ${file}.svg is not the headless host's picture`);
  const expected = readIndexedPng(fs.readFileSync(path.join(dump, `${name}_picture.png`)));
  const wrong = await page.evaluate(async (pngBase64, w, h, palette, indicesBase64) => {
    const bytes = Uint8Array.from(atob(pngBase64), c => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    if (bitmap.width !== w || bitmap.height !== h) return `${bitmap.width} x ${bitmap.height}, not ${w} x ${h}`;
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    c.getContext('2d').drawImage(bitmap, 0, 0);
    const data = c.getContext('2d').getImageData(0, 0, w, h).data;
    const indices = Uint8Array.from(atob(indicesBase64), c => c.charCodeAt(0));
    let n = 0;
    for (let i = 0; i < w * h; i++)
      n += ((data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2]) !== palette[indices[i]];
    return n;
  }, fs.readFileSync(png).toString('base64'), expected.width, expected.height, expected.palette,
     Buffer.from(expected.indices).toString('base64'));
  if (wrong !== 0) fail(`${name}: ${file}.png: ${typeof wrong === 'number' ? `${wrong} pixels differ from` : wrong} the headless picture`);
  else console.log(`browser_check: ${button ? 'the Picture button' : 'F12'} on the ${name} saved ${file}.png and .svg as the headless host does`);
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
const title = ['{Enter}', '{Esc}', '{Enter}'];  // the title screens to the main menu

async function fileListed(page, name) {
  return page.evaluate(n => { const l = document.getElementById('files'); l.focus(); l.blur();
    return Array.from(l.options).some(o => o.value === n); }, name);
}

async function messageShown(page, pattern, error) {
  const shown = await page.waitForFunction((source, error) => {
    const re = new RegExp(source);
    return Array.from(document.querySelectorAll(`#messages .${error ? 'error' : 'note'}`)).some(e => re.test(e.textContent));
  }, {timeout: 20000}, pattern.source, error).then(() => true, () => false);
  if (!shown) fail(`no ${error ? 'error' : 'note'} on the page matching ${pattern}`);
  return shown;
}

// Puts a file on the drive through the page's button and waits until the storage has it (when the
// page keeps its files) or the page has said it does not.
async function putFile(page, work, name, bytes) {
  const file = path.join(work, name);
  fs.writeFileSync(file, bytes);
  const saved = await page.evaluate(() => window.tracevue.saved);
  await (await page.$('#upload')).uploadFile(file);
  await page.waitForFunction(n => Array.from(document.querySelectorAll('#files option')).some(o => o.value === n),
                             {timeout: 10000}, name);
  await page.waitForFunction(s => !window.tracevue.keeping || (window.tracevue.saved > s && !window.tracevue.saving),
                             {timeout: 10000}, saved);
}

async function allSaved(page) {
  await sleep(300);
  await page.waitForFunction(() => !window.tracevue.saving, {timeout: 10000});
}

async function open(context, url, {viewport = {width: 1640, height: 1000, deviceScaleFactor: 1}, before} = {}) {
  const page = await context.newPage();
  page.on('pageerror', e => fail(`the page threw: ${e.message}`));
  page.on('console', m => { if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) console.log(`browser_check: page console: ${m.text()}`); });
  await page.setViewport(viewport);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

// Types key-script tokens on a page whose settled count starts at `from`; returns the new count.
async function typeAll(page, tokens, from) {
  let n = from;
  for (const t of tokens) {
    const e = keyEvents(t);
    for (const m of e.modifiers || []) await page.keyboard.down(m);
    await page.keyboard.press(e.key);
    for (const m of (e.modifiers || []).reverse()) await page.keyboard.up(m);
    await settled(page, ++n);
  }
  return n;
}

// The browser's own keys stay the browser's, lone modifiers are no keys, and F1 is the program's.
const browserKeys = [
  {name: 'F11', key: 'F11', taken: false},
  {name: 'F12, the picture key (of no program screen)', key: 'F12', taken: true, typed: false},
  {name: 'Ctrl+L', modifiers: ['Control'], key: 'KeyL', taken: false},
  {name: 'Ctrl+R', modifiers: ['Control'], key: 'KeyR', taken: false},
  {name: 'Ctrl+=', modifiers: ['Control'], key: 'Equal', taken: false},
  {name: 'Ctrl+0', modifiers: ['Control'], key: 'Digit0', taken: false},
  {name: 'Ctrl+Shift+I', modifiers: ['Control', 'Shift'], key: 'KeyI', taken: false},
  {name: 'Shift alone', key: 'ShiftLeft', taken: false},
  {name: 'Control alone', key: 'ControlLeft', taken: false},
  {name: 'F1', key: 'F1', taken: true},
];

async function checkBrowserKeys(page) {
  await page.evaluate(() => {
    window.keyProbe = [];
    window.addEventListener('keydown', e => window.keyProbe.push({code: e.code, prevented: e.defaultPrevented}));
  });
  for (const k of browserKeys) {
    const typed = await page.evaluate(() => { window.keyProbe.length = 0; return window.tracevue.keysTyped; });
    for (const m of k.modifiers || []) await page.keyboard.down(m);
    await page.keyboard.press(k.key);
    for (const m of (k.modifiers || []).slice().reverse()) await page.keyboard.up(m);
    const got = await page.evaluate(code => ({probe: window.keyProbe.find(p => p.code === code), typed: window.tracevue.keysTyped}), k.key);
    if (!got.probe) { fail(`${k.name}: no keydown event reached the page`); continue; }
    if (got.probe.prevented !== k.taken) fail(`${k.name}: ${got.probe.prevented ? 'kept from' : 'left to'} the browser`);
    if ((got.typed - typed === 1) !== (k.typed ?? k.taken)) fail(`${k.name}: ${got.typed - typed} keys typed`);
  }
}

// ----- the main menu's clock and blink as the canvas shows them, frame by frame

// Each glyph's cell pattern (foreground pixels) from headless dumps, to read text off the canvas.
function glyphTable(dumps) {
  const table = new Map();
  for (const dir of dumps) {
    const png = readIndexedPng(fs.readFileSync(path.join(dir, 'menu.png')));
    const text = fs.readFileSync(path.join(dir, 'menu.txt'), 'utf8').split('\n');
    const attr = fs.readFileSync(path.join(dir, 'menu.attr'), 'utf8').split('\n');
    for (let row = 0; row < 25; row++) {
      const chars = Array.from(text[row]);
      for (let col = 0; col < 80; col++) {
        const fg = parseInt(attr[row].substr(2 * col, 2), 16) & 15;
        let bits = '';
        for (let y = 0; y < 16; y++) for (let x = 0; x < 8; x++) bits += png.indices[(row * 16 + y) * 640 + col * 8 + x] === fg ? 1 : 0;
        if (!table.has(bits)) table.set(bits, chars[col]);
      }
    }
  }
  return table;
}

// The cells the page showed at each frame it drew, with the page's clock at that moment.
async function recordFrames(page, cells, seconds) {
  await page.evaluate(cells => {
    window.framesShown = [];
    const shown = Module.tvPage.present;
    Module.tvPage.present = function (ptr, w, h, ...rows) {
      shown(ptr, w, h, ...rows);
      const frame = {at: Date.now(), cells: []};
      for (const c of cells) {
        const rgb = [];
        for (let y = 0; y < 16; y++) {
          for (let x = 0; x < 8; x++) {
            const sx = c.col * 8 + x, sy = c.row * 16 + y;
            const cx = Math.floor(((2 * sx + 1) * w) / 1280), cy = Math.floor(((2 * sy + 1) * h) / 800);
            const at = ptr + 4 * (cy * w + cx);
            rgb.push((HEAPU8[at] << 16) | (HEAPU8[at + 1] << 8) | HEAPU8[at + 2]);
          }
        }
        frame.cells.push(rgb);
      }
      window.framesShown.push(frame);
    };
  }, cells);
  await sleep(seconds * 1000);
  return page.evaluate(() => { const f = window.framesShown; window.framesShown = []; return f; });
}

// The clock changes within moments of each second, and the blinking H turns on and off on the
// edges of its 2 Hz beat, which start on the clock's seconds.
async function checkClockAndBlink(page, reference, figures) {
  const table = glyphTable([reference.menuA, reference.menuB]);
  const attr = fs.readFileSync(path.join(reference.menuA, 'menu.attr'), 'utf8').split('\n');
  const palette = readIndexedPng(fs.readFileSync(path.join(reference.menuA, 'menu.png'))).palette;
  let blink = null;
  attr.forEach((line, row) => { for (let col = 0; col < 80; col++) if (parseInt(line.substr(2 * col, 2), 16) >= 128) blink = blink || {row, col}; });
  if (!blink) { fail('no blinking cell on the main menu'); return; }
  const clockCells = Array.from({length: 8}, (_, i) => ({row: 20, col: 71 + i}));
  const clockFg = palette[parseInt(attr[20].substr(2 * 71, 2), 16) & 15];
  const blinkFg = palette[parseInt(attr[blink.row].substr(2 * blink.col, 2), 16) & 15];
  const frames = await recordFrames(page, [...clockCells, blink], 4);
  const shown = frames.map(f => ({
    at: f.at,
    clock: f.cells.slice(0, 8).map(c => table.get(c.map(v => (v === clockFg ? 1 : 0)).join('')) || '?').join(''),
    on: f.cells[8].some(v => v === blinkFg),
  }));
  const localTime = ms => { const d = new Date(ms); return [d.getHours(), d.getMinutes(), d.getSeconds()].map(v => String(v).padStart(2, '0')).join(':'); };
  let clockLate = 0, blinkOff = 0, changes = 0, edges = 0;
  for (let i = 1; i < shown.length; i++) {
    const f = shown[i], before = shown[i - 1];
    if (f.clock !== before.clock) {
      changes++;
      if (f.clock !== localTime(f.at)) fail(`the clock showed ${f.clock} at ${localTime(f.at)}.${String(f.at % 1000).padStart(3, '0')}`);
      clockLate = Math.max(clockLate, f.at % 1000);
    }
    if (f.on !== before.on) {
      edges++;
      const off = f.at % 250;
      blinkOff = Math.max(blinkOff, Math.min(off, 250 - off));
      if (f.on !== (Math.floor((f.at % 1000) / 250 + 0.5) % 2 === 0)) fail(`the blink is out of phase at ${f.at % 1000} ms into a second`);
    }
  }
  if (changes < 3) fail(`the clock changed ${changes} times in 4 s`);
  if (edges < 12) fail(`the blink changed ${edges} times in 4 s`);
  // Generous bounds: a frame comes a timer's lateness after its edge.
  if (clockLate > 150) fail(`the clock changed up to ${clockLate} ms after the second`);
  if (blinkOff > 100) fail(`the blink changed up to ${blinkOff} ms off its edge`);
  figures.clockLateMs = clockLate;
  figures.blinkOffMs = blinkOff;
}

// The drive's free space on the results prompt is the browser's estimate of its storage's.
async function checkFreeSpace(page, reference) {
  const table = glyphTable([reference.menuA, reference.menuB]);
  const rgb = await canvasAsScreen(page, 640, 400);
  const fg = 0xFF5555;  // attribute 28: light red on blue
  let text = '';
  for (let col = 56; col < 80; col++) {
    let bits = '';
    for (let y = 0; y < 16; y++) {
      for (let x = 0; x < 8; x++) {
        const at = 3 * ((14 * 16 + y) * 640 + col * 8 + x);
        bits += ((rgb[at] << 16) | (rgb[at + 1] << 8) | rgb[at + 2]) === fg ? 1 : 0;
      }
    }
    text += table.get(bits) || '?';
  }
  const shown = Number(text.trim().split(' ')[0]);
  const free = await page.evaluate(async () => { const e = await navigator.storage.estimate(); return e.quota - e.usage; });
  if (!(Math.abs(shown - free) < 1e6) || shown === 2048000000) fail(`the free space shows ${JSON.stringify(text.trim())}, the browser estimates ${free} bytes`);
  else console.log(`browser_check: the drive's free space shows ${shown} bytes (the browser's estimate ${free})`);
}

// ----- the layout: the canvas's CSS width and where the panel goes, for a few windows
// (At a pixel ratio of 2 throughout: emulation changes the ratio without the events a browser's
// zoom sends, so each case changes the size too.)
const layouts = [
  {name: 'portrait', width: 600, height: 900, canvasWidth: 584, below: true},
  {name: 'narrow', width: 900, height: 700, canvasWidth: 884, below: true},
  {name: 'short landscape', width: 1000, height: 420, canvasWidth: 640, below: true},
  {name: 'wide', width: 1640, height: 1000, canvasWidth: 1312, below: false},
];

async function checkLayouts(page) {
  for (const l of layouts) {
    const presents = await page.evaluate(() => window.tracevue.presents);
    await page.setViewport({width: l.width, height: l.height, deviceScaleFactor: 2});
    await sleep(100);
    const got = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect(), p = document.getElementById('panel').getBoundingClientRect();
      const canvas = document.getElementById('screen');
      return {w: c.width, h: c.height, bottom: c.bottom, right: c.right, panelTop: p.top, panelLeft: p.left,
              backing: [canvas.width, canvas.height], presents: window.tracevue.presents};
    });
    const below = got.panelTop >= got.bottom && got.panelLeft < got.right;
    if (got.w !== l.canvasWidth || Math.abs(got.h - l.canvasWidth * 3 / 4) > 0.5) fail(`${l.name}: the screen is ${got.w} x ${got.h}, not ${l.canvasWidth} wide at 4:3`);
    if (below !== l.below) fail(`${l.name}: the panel is ${below ? 'below' : 'beside'} the screen`);
    if (got.backing[0] !== 2 * l.canvasWidth) fail(`${l.name}: the canvas holds ${got.backing[0]} pixels across, not ${2 * l.canvasWidth}`);
    if (got.presents <= presents) fail(`${l.name}: the program did not draw the resized screen`);
  }
}

async function checkFullScreen(page) {
  await page.setViewport({width: 1640, height: 1000, deviceScaleFactor: 1});
  await page.click('#fullscreen');
  const entered = await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen'), {timeout: 5000})
    .then(() => true, () => false);
  if (!entered) { fail('the full-screen button did not show the screen full-screen'); return; }
  await sleep(200);
  const got = await page.evaluate(() => { const c = document.getElementById('screen');
    return {w: c.width, h: c.height, W: window.innerWidth, H: window.innerHeight}; });
  const want = Math.floor(Math.min(got.W, (got.H * 4) / 3));
  if (got.w !== want || got.h !== Math.round((want * 3) / 4)) fail(`full-screen the canvas is ${got.w} x ${got.h}, not ${want} wide at 4:3 in ${got.W} x ${got.H}`);
  await page.evaluate(() => document.exitFullscreen());
}

// ----- the drive shared by two tabs

async function checkTwoTabs(browser, address, work) {
  const context = await browser.createBrowserContext();
  try {
    const a = await open(context, address);
    await settled(a, 0);
    // A results file written by the program in A, and a file put on its drive.
    await typeAll(a, steps.slice(0, steps.findIndex(s => s.name === 'written') + 1).flatMap(s => s.keys), 0);
    await putFile(a, work, 'TAB_A.DAT', '1\n2\n3\n');
    await allSaved(a);
    if (!(await fileListed(a, resultsFile))) fail(`tab A: the program wrote no ${resultsFile}`);

    const b = await open(context, address);
    const asked = await b.waitForSelector('#choice:not([hidden])', {timeout: 10000}).then(() => true, () => false);
    if (!asked) fail('tab B: no offer to take the drive over or run without keeping files');
    if (await b.evaluate(() => window.tracevue.presents) !== 0) fail('tab B: the program started before the choice');
    await b.click('#choice-take');
    await settled(b, 0);
    await messageShown(a, /has been handed the drive/, true);
    for (const n of ['TAB_A.DAT', resultsFile]) if (!(await fileListed(b, n))) fail(`tab B: ${n} from tab A is not on the drive`);
    await putFile(b, work, 'TAB_B.DAT', '4\n5\n');
    // A no longer keeps its files, and says so.
    await putFile(a, work, 'TAB_A2.DAT', '6\n');
    await messageShown(a, /TAB_A2\.DAT is on the drive .*only while this page is open/, false);
    await allSaved(b);
    await a.close();
    await b.close();

    const c = await open(context, address);
    await settled(c, 0);
    for (const n of ['TAB_A.DAT', resultsFile, 'TAB_B.DAT']) if (!(await fileListed(c, n))) fail(`after both tabs: ${n} was lost`);
    if (await fileListed(c, 'TAB_A2.DAT')) fail('after both tabs: TAB_A2.DAT, written after A let go of the drive, was kept');

    // A tab that runs without keeping files: it starts with the drive's files, and writes none back.
    const d = await open(context, address);
    await d.waitForSelector('#choice:not([hidden])', {timeout: 10000});
    await d.click('#choice-memory');
    await settled(d, 0);
    await messageShown(d, /last only while it is open/, true);
    if (!(await fileListed(d, 'TAB_B.DAT'))) fail('a tab without keeping files does not see the drive\'s files');
    if (await d.evaluate(() => window.tracevue.keeping)) fail('a tab without keeping files keeps them');
    await d.close();
    await c.close();
  } finally {
    await context.close();
  }
}

// ----- storage missing or late

async function checkWithoutIndexedDb(browser, address, reference) {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, `${address}?virtual-time&clock=${encodeURIComponent(clock)}`, {
      before: () => Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true}),
    });
    await settled(page, 0);
    await compareStep(page, reference.dump, 'title');
    await messageShown(page, /files last only while this page is open/, true);
    if (!(await fileListed(page, uploaded.from))) fail(`without indexedDB the drive lacks the samples (${uploaded.from})`);
    // To the end of the program and back: the last frame, a line that it ended, and a new start.
    await typeAll(page, [...title, '{Esc}'], 0);
    await page.keyboard.press('Enter');
    const ended = await page.waitForFunction(() => window.tracevue.ended === 0, {timeout: 10000}).then(() => true, () => false);
    if (!ended) { fail('Esc and a key at the main menu did not end the program'); return; }
    await compareStep(page, reference.ended, 'final');
    const line = await page.evaluate(() => { const e = document.getElementById('ended'); return e.hidden ? '' : e.textContent; });
    if (!/TRACEVUE has ended\./.test(line)) fail(`the ended page shows no line that the program has ended (${JSON.stringify(line)})`);
    await page.click('#restart');
    await page.waitForFunction(() => window.tracevue.runs === 2 && window.tracevue.keysSettled === 0, {timeout: 10000});
    await compareStep(page, reference.dump, 'title');
    await typeAll(page, ['{Enter}'], 0);
    await compareStep(page, reference.dump, 'notice');
  } finally {
    await context.close();
  }
}

// The storage answers only after the program has started without it: its files join the drive's.
async function checkLateStorage(browser, address, work) {
  const context = await browser.createBrowserContext();
  try {
    const first = await open(context, address);
    await settled(first, 0);
    await putFile(first, work, 'KEPT.DAT', '7\n8\n');
    await putFile(first, work, 'BOTH.DAT', 'kept\n');
    await first.close();
    const late = await open(context, address, {
      before: () => {
        const open = IDBFactory.prototype.open;
        IDBFactory.prototype.open = function (...args) {
          const request = open.apply(this, args);
          return new Proxy(request, {
            set(target, key, value) {
              target[key] = key === 'onsuccess' ? e => setTimeout(() => value.call(target, e), 10000) : value;
              return true;
            },
            get(target, key) { const v = target[key]; return typeof v === 'function' ? v.bind(target) : v; },
          });
        };
      },
    });
    await settled(late, 0);
    await messageShown(late, /has not answered yet/, true);
    await putFile(late, work, 'HERE.DAT', '9\n');
    await putFile(late, work, 'BOTH.DAT', 'here\n');
    await late.waitForFunction(() => window.tracevue.storage === 'open' && window.tracevue.keeping, {timeout: 20000});
    await messageShown(late, /storage has answered/, false);
    // A name both sides had: the newer keeps it, the older is kept beside it, and the page says so.
    await messageShown(late, /both had BOTH\.DAT \(the older one is now BOTH~1\.DAT\)/, false);
    const both = await late.evaluate(() => ['BOTH.DAT', 'BOTH~1.DAT'].map(n => FS.readFile(`/drive/${n}`, {encoding: 'utf8'})));
    if (both[0] !== 'here\n' || both[1] !== 'kept\n') fail(`late storage: BOTH.DAT holds ${JSON.stringify(both[0])} and BOTH~1.DAT ${JSON.stringify(both[1])}`);
    for (const n of ['KEPT.DAT', 'HERE.DAT']) if (!(await fileListed(late, n))) fail(`late storage: ${n} is not on the drive`);
    await allSaved(late);
    await late.close();
    const again = await open(context, address);
    await settled(again, 0);
    for (const n of ['KEPT.DAT', 'HERE.DAT', 'BOTH.DAT', 'BOTH~1.DAT']) if (!(await fileListed(again, n))) fail(`late storage: ${n} was not kept`);
    await again.close();
  } finally {
    await context.close();
  }
}

// The share of a while the page's main thread was busy, and how often the program woke.
async function idle(page, seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = (m, n) => m.metrics.find(x => x.name === n).value;
  const before = await cdp.send('Performance.getMetrics'), w0 = await page.evaluate(() => window.tracevue.wakeups);
  await sleep(seconds * 1000);
  const after = await cdp.send('Performance.getMetrics'), w1 = await page.evaluate(() => window.tracevue.wakeups);
  const busy = metric(after, 'TaskDuration') - metric(before, 'TaskDuration');
  return {cpuPercent: (100 * busy) / (metric(after, 'Timestamp') - metric(before, 'Timestamp')), wakeups: (w1 - w0) / seconds};
}

function gzipSize(file) { return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length; }

async function main() {
  const puppeteer = require('puppeteer-core');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tracevue-web-'));
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const reference = headlessReference(work);
  reference.ended = headlessRun(work, 'ended', [...title, '{Esc}', '{Enter}'].join('')).dump;
  reference.menuA = headlessRun(work, 'menu-a', `${title.join('')}{Snap menu}`, '1990-01-01 12:34:55').dump;
  reference.menuB = headlessRun(work, 'menu-b', `${title.join('')}{Snap menu}`, '1990-01-01 07:58:08').dump;
  const server = await serve(path.resolve(pageDir));
  const address = `http://127.0.0.1:${server.address().port}/`;
  const virtual = `${address}?virtual-time&clock=${encodeURIComponent(clock)}`;
  const args = ['--disable-gpu', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                          userDataDir: path.join(work, 'profile'), protocolTimeout: 60000});
  const figures = {};
  try {
    const t0 = Date.now();
    const page = await open(browser, virtual);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await settled(page, 0);
    figures.firstFrameMs = await page.evaluate(() => window.tracevue.firstFrameMs);
    figures.loadWallMs = Date.now() - t0;

    // A series put on the drive through the page's button, before the directory routine lists it.
    const upload = path.join(work, uploaded.name);
    fs.copyFileSync(path.join(root, 'examples', uploaded.from), upload);
    const input = await page.$('#upload');
    await input.uploadFile(upload);
    await page.waitForFunction(n => Array.from(document.querySelectorAll('#files option')).some(o => o.value === n),
                               {timeout: 10000}, uploaded.name);
    // A file beyond what the drive takes: a message on the page, and the program goes on.
    const huge = path.join(work, 'HUGE.DAT');
    fs.writeFileSync(huge, '');
    fs.truncateSync(huge, 40 * 1024 * 1024);
    await input.uploadFile(huge);
    await messageShown(page, /HUGE\.DAT is too large/, true);
    await page.focus('#screen');

    let compared = 0;
    for (const s of steps) {
      for (const k of s.keys) await type(page, k);
      if (s.name === 'write_prefix') await checkFreeSpace(page, reference);
      if (s.compare === false) continue;
      if (await compareStep(page, reference.dump, s.name)) compared++;
      if (s.picture) {
        await checkPicture(page, reference.dump, s.name, downloads, false);
        await checkPicture(page, reference.dump, s.name, downloads, true);
        await page.focus('#screen');
      }
    }
    console.log(`browser_check: ${compared} of ${steps.filter(s => s.compare !== false).length} frames match the headless dumps`);

    // The results file, downloaded through the page's list and button.
    const written = path.join(reference.drive, resultsFile);
    if (!fs.existsSync(written)) {
      fail(`the headless run wrote no ${resultsFile}`);
    } else if (!(await fileListed(page, resultsFile))) {
      fail(`${resultsFile} is not in the page's list of files`);
    } else {
      await page.select('#files', resultsFile);
      await page.click('#download');
      const got = path.join(downloads, resultsFile);
      for (let i = 0; i < 100 && !fs.existsSync(got); i++) await sleep(100);
      if (!fs.existsSync(got)) fail(`${resultsFile} did not download`);
      else if (!fs.readFileSync(got).equals(fs.readFileSync(written))) fail(`${resultsFile} downloaded, but not byte for byte`);
      else console.log(`browser_check: ${resultsFile} downloads byte for byte`);
    }

    const latencies = await page.evaluate(() => window.tracevue.latenciesMs.slice());
    latencies.sort((a, b) => a - b);
    figures.keyToFrameMedianMs = latencies[Math.floor(latencies.length / 2)];
    figures.keyToFrameMaxMs = latencies[latencies.length - 1];

    // A reload is a new start of the machine: the title screen again, the drive's files kept.
    await allSaved(page);
    await page.reload({waitUntil: 'load'});
    await settled(page, 0);
    await compareStep(page, reference.dump, 'title');
    if (!(await fileListed(page, resultsFile))) fail(`after a reload the drive no longer holds ${resultsFile}`);
    await checkBrowserKeys(page);
    await settled(page, 1);
    await compareStep(page, reference.dump, 'notice');  // F1 went to the program
    await checkLayouts(page);
    await checkFullScreen(page);
    await page.close();

    await checkTwoTabs(browser, virtual, work);
    await checkWithoutIndexedDb(browser, address, reference);
    await checkLateStorage(browser, address, work);

    // Idle in real time at the main menu, its clock running and the Help item's H blinking.
    const live = await open(browser, address);
    await settled(live, 0);
    await typeAll(live, title, 0);
    await sleep(500);
    figures.idleMenu = await idle(live, 10);
    // The page is meant to stay under 1 % of its thread; the bound leaves room for a busy machine
    // and still fails a page that redraws its whole canvas at each blink (about 5 %).
    if (figures.idleMenu.cpuPercent >= 2.5) fail(`idle at the main menu the page's thread is ${figures.idleMenu.cpuPercent.toFixed(2)} % busy`);
    if (figures.idleMenu.wakeups > 5) fail(`idle at the main menu the program wakes ${figures.idleMenu.wakeups.toFixed(1)} times a second`);
    await checkClockAndBlink(live, reference, figures);
    if (process.env.TRACEVUE_WEB_SHOT) await live.screenshot({path: process.env.TRACEVUE_WEB_SHOT});
    await live.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  figures.wasmGzipBytes = gzipSize(path.join(pageDir, 'index.wasm'));
  figures.jsGzipBytes = gzipSize(path.join(pageDir, 'index.js'));
  console.log(`browser_check: page ${figures.wasmGzipBytes + figures.jsGzipBytes} bytes gzip-compressed (.wasm ${figures.wasmGzipBytes}, .js ${figures.jsGzipBytes})`);
  console.log(`browser_check: first frame ${figures.firstFrameMs.toFixed(0)} ms after the page's start (load to settled title ${figures.loadWallMs} ms)`);
  console.log(`browser_check: key to frame median ${figures.keyToFrameMedianMs.toFixed(1)} ms, at most ${figures.keyToFrameMaxMs.toFixed(1)} ms`);
  if (figures.idleMenu) {
    console.log(`browser_check: idle at the main menu (clock running, H blinking) over 10 s: main thread ${figures.idleMenu.cpuPercent.toFixed(2)} % busy (meant to be under 1 %), ${figures.idleMenu.wakeups.toFixed(1)} program wake-ups a second (at most 5)`);
  }
  if (figures.clockLateMs !== undefined) {
    console.log(`browser_check: the clock changed at most ${figures.clockLateMs} ms after each second, the blink at most ${figures.blinkOffMs} ms off its edges`);
  }
  if (failures) process.exit(1);
  console.log('browser_check: passed');
}

main().catch(e => { console.log(`browser_check: FAIL ${e.stack || e}`); process.exit(1); });
