// The page in a real browser (Debian's chromium, headless, through puppeteer-core): it types a key
// script and compares the canvas, scaled back to the screen's own pixels, with the headless host's
// PNG dumps of the same script. Then: a file put on the drive through the page's button lists in
// the directory routine, and a results file written by the program downloads byte for byte.
//
//   node tests/web/browser_check.mjs PAGE_DIR TRACEVUE_BINARY [OUT_DIR]
//
// On a mismatch NAME-ACTUAL.png (the canvas scaled back; magenta where no screen colour matched)
// and NAME-EXPECTED.png are left in OUT_DIR. The figures of the page (size, load to first frame,
// key to frame, idle CPU) are printed at the end.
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
  {name: 'graph', keys: ['{Enter}']},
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
function headlessReference(work) {
  const drive = path.join(work, 'drive'), dump = path.join(work, 'dump');
  fs.mkdirSync(drive, {recursive: true});
  for (const f of fs.readdirSync(path.join(root, 'examples'))) fs.copyFileSync(path.join(root, 'examples', f), path.join(drive, f));
  fs.copyFileSync(path.join(drive, uploaded.from), path.join(drive, uploaded.name));
  fs.writeFileSync(path.join(work, 'markers'), Buffer.alloc(3));
  const script = steps.map(s => s.keys.join('') + `{Snap ${s.name}}`).join('');
  const r = spawnSync(binary, ['--headless', '--markers', path.join(work, 'markers'), '--printer', path.join(work, 'PRN'),
                               '--clock', clock, '--dump', dump, '--type', script], {cwd: drive, encoding: 'utf8'});
  if (r.status !== 0) throw new Error(`the headless run ended with ${r.status}: ${r.stderr}`);
  return {drive, dump};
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

// The share of a few seconds the page's main thread was busy, and how often the program woke.
async function idle(page, seconds = 3) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = (m, n) => m.metrics.find(x => x.name === n).value;
  const before = await cdp.send('Performance.getMetrics'), w0 = await page.evaluate(() => window.tracevue.wakeups);
  await new Promise(r => setTimeout(r, seconds * 1000));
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
  const server = await serve(path.resolve(pageDir));
  const address = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                          userDataDir: path.join(work, 'profile'), protocolTimeout: 60000});
  const figures = {};
  try {
    const page = await browser.newPage();
    page.on('pageerror', e => fail(`the page threw: ${e.message}`));
    page.on('console', m => { if (m.type() === 'error') console.log(`browser_check: page console: ${m.text()}`); });
    await page.setViewport({width: 1640, height: 1000, deviceScaleFactor: 1});
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const t0 = Date.now();
    await page.goto(`${address}?virtual-time&clock=${encodeURIComponent(clock)}`, {waitUntil: 'load'});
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
    await page.waitForFunction(() => Array.from(document.querySelectorAll('#messages .error'))
                                 .some(e => /HUGE\.DAT is too large/.test(e.textContent)), {timeout: 10000})
      .catch(() => fail('no message on the page for a file too large for the drive'));
    await page.focus('#screen');

    let compared = 0;
    for (const s of steps) {
      for (const k of s.keys) await type(page, k);
      if (s.compare === false) continue;
      if (await compareStep(page, reference.dump, s.name)) compared++;
    }
    console.log(`browser_check: ${compared} of ${steps.filter(s => s.compare !== false).length} frames match the headless dumps`);

    // The results file, downloaded through the page's list and button.
    const written = path.join(reference.drive, resultsFile);
    if (!fs.existsSync(written)) {
      console.log(`browser_check: skipped the download check: the headless run wrote no ${resultsFile} (is the file writer there yet?)`);
    } else {
      const listed = await page.evaluate(n => { const l = document.getElementById('files'); l.focus(); l.blur();
        return Array.from(l.options).some(o => o.value === n); }, resultsFile);
      if (!listed) {
        fail(`${resultsFile} is not in the page's list of files`);
      } else {
        await page.select('#files', resultsFile);
        await page.click('#download');
        const got = path.join(downloads, resultsFile);
        for (let i = 0; i < 100 && !fs.existsSync(got); i++) await new Promise(r => setTimeout(r, 100));
        if (!fs.existsSync(got)) fail(`${resultsFile} did not download`);
        else if (!fs.readFileSync(got).equals(fs.readFileSync(written))) fail(`${resultsFile} downloaded, but not byte for byte`);
        else console.log(`browser_check: ${resultsFile} downloads byte for byte`);
      }
    }

    // Key to frame, measured in the page; and what an idle tab costs (the program waits at the
    // analysis menu or graph, with no key coming).
    const latencies = await page.evaluate(() => window.tracevue.latenciesMs.slice());
    latencies.sort((a, b) => a - b);
    figures.keyToFrameMedianMs = latencies[Math.floor(latencies.length / 2)];
    figures.keyToFrameMaxMs = latencies[latencies.length - 1];
    // What the program wrote is in the browser's storage before the page goes.
    await new Promise(r => setTimeout(r, 300));
    await page.waitForFunction(() => !window.tracevue.saving, {timeout: 10000});
    await page.close();

    // Idle in real time. The drive and the markers are kept: the page starts again at the main
    // menu (the title screens count as shown), with its clock running.
    const live = await browser.newPage();
    await live.setViewport({width: 1640, height: 1000, deviceScaleFactor: 1});
    await live.goto(address, {waitUntil: 'load'});
    await live.waitForFunction(() => window.tracevue && window.tracevue.keysSettled === 0, {timeout: 30000});
    const kept = await live.evaluate(n => Array.from(document.querySelectorAll('#files option')).some(o => o.value === n),
                                     resultsFile);
    if (!kept) fail(`after a reload the drive no longer holds ${resultsFile}`);
    figures.idleMenu = await idle(live);
    if (process.env.TRACEVUE_WEB_SHOT) await live.screenshot({path: process.env.TRACEVUE_WEB_SHOT});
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
  console.log(`browser_check: idle at the main menu (its clock running): main thread ${figures.idleMenu.cpuPercent.toFixed(2)} % busy, ${figures.idleMenu.wakeups.toFixed(1)} program wake-ups a second`);
  if (failures) process.exit(1);
  console.log('browser_check: passed');
}

main().catch(e => { console.log(`browser_check: FAIL ${e.stack || e}`); process.exit(1); });
