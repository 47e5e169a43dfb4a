// The page around the program: canvas, keys, speaker, the drive and its copy in the browser's
// storage, and the buttons to put files on it and take them off. Runs before the program (emcc
// --pre-js).
//
// The program works on the drive in memory (/drive). The browser's storage is mirrored at /tracevue
// (IDBFS: /tracevue/drive holds the kept files), which only this page touches: a tab keeps its
// files there only while it holds the drive's lock, so two tabs never write over each other, and a
// storage that answers late fills the mirror without touching the files the program already has.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency, HEAPU8, stringToUTF8 */
'use strict';

var tvDrive = '/drive', tvStore = '/tracevue', tvKept = '/tracevue/drive', tvPrefilled = '/tracevue/prefilled';
var tvMaxUpload = 32 * 1024 * 1024;  // a series larger than this is no series the program reads
var tvStorageWaitMs = 8000;           // how long the program waits for the storage before it starts
var tvHandOverWaitMs = 5000;          // how long another tab is given to hand the drive over

Module.tvPage = (function () {
  var canvas = null, context = null, wake = null;
  var running = false, lastFingerprint = '', lastPersistCheck = 0, starting = true;
  // keeping: this tab holds the drive and its files reach the storage.
  var keeping = false, storeReady = false, lockRelease = null, channel = null, handOverTimer = 0;
  var mirrored = {};  // name -> signature of the file as the storage holds it
  var baseline = {};  // name -> signature of a file as it came on the drive (the samples, the storage's)
  var syncing = false, syncAgain = false, saveFailedShown = false, afterSync = [];
  var estimate = -1;
  var audio = null, oscillator = null, gain = null;
  var keyTimes = [];
  var status = {
    started: performance.now(), firstFrameMs: null, keysTyped: 0, keysSettled: -1, generation: 0,
    settledAt: 0, latenciesMs: [], presents: 0, wakeups: 0, ended: null, storage: 'opening', keeping: false,
    saving: false, saved: 0, runs: 0, pictures: 0
  };
  window.tracevue = status;

  function el(id) { return document.getElementById(id); }

  function message(text, error) {
    var box = el('messages');
    if (!box) { (error ? console.error : console.log)(text); return; }
    var line = document.createElement('div');
    line.className = error ? 'error' : 'note';
    line.textContent = text;
    box.appendChild(line);
    while (box.childNodes.length > 6) box.removeChild(box.firstChild);
  }

  function wakeProgram() {
    if (wake) { var w = wake; wake = null; w(); }
  }

  function waitForEvent(ms) {
    status.wakeups++;
    return new Promise(function (resolve) {
      var timer = 0;
      var done = function () { if (timer) clearTimeout(timer); wake = null; resolve(); };
      wake = done;
      if (ms >= 0) timer = setTimeout(done, ms);
    });
  }

  // A task of its own: a zero timeout is clamped by the browser once timeouts nest.
  var yieldChannel = new MessageChannel(), yielded = [];
  yieldChannel.port1.onmessage = function () { var r = yielded.shift(); if (r) r(); };
  function yieldToPage() {
    return new Promise(function (resolve) { yielded.push(resolve); yieldChannel.port2.postMessage(0); });
  }

  // ----- the canvas: the largest 4:3 area beside the panel, or above it where beside it the
  // screen would be narrower than the PC's 640 pixels; the whole screen when full-screen.
  var panelWidth = 260, gap = 12, margin = 8, narrowest = 640;
  function layout() {
    if (!canvas) return;
    var W = document.documentElement.clientWidth || window.innerWidth, H = window.innerHeight, cssW;
    if (document.fullscreenElement === canvas) {
      cssW = Math.min(window.innerWidth, H * 4 / 3);
    } else {
      var beside = Math.min(W - panelWidth - gap - 2 * margin, (H - 2 * margin) * 4 / 3);
      var stacked = beside < narrowest;
      document.body.classList.toggle('stacked', stacked);
      cssW = stacked ? Math.min(W - 2 * margin, Math.max((H - 2 * margin) * 4 / 3, narrowest)) : beside;
    }
    cssW = Math.max(160, Math.floor(cssW));
    var cssH = cssW * 3 / 4;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    var dpr = window.devicePixelRatio || 1;
    var w = Math.round(cssW * dpr), h = Math.round(cssH * dpr);
    if (w !== canvas.width || h !== canvas.height) {
      canvas.width = w;
      canvas.height = h;
      if (running) { Module._tv_resize(w, h); wakeProgram(); }
    }
  }

  // Rows first .. end - 1 of the program's w x h frame; the rest of the canvas shows it already.
  function present(ptr, w, h, first, end) {
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; first = 0; end = h; }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4);
    context.putImageData(new ImageData(pixels, w, h), 0, 0, 0, first, w, end - first);
    status.presents++;
    if (status.firstFrameMs === null) status.firstFrameMs = performance.now();
  }

  function fullScreen() {
    if (!canvas.requestFullscreen) { message('This browser shows no page full-screen.', true); return; }
    canvas.requestFullscreen().catch(function (e) { message('The browser did not go full-screen: ' + (e.message || e), true); });
    canvas.focus();
  }

  // ----- the speaker: a square wave, started at the first key as browsers require
  function startAudio() {
    if (audio) { if (audio.state === 'suspended') audio.resume(); return; }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
    } catch (e) {
      audio = null;
    }
  }
  function tone(hz) {
    if (!audio) return;
    var t = audio.currentTime;
    if (hz > 0 && hz < 20000) {
      oscillator.frequency.setValueAtTime(hz, t);
      gain.gain.setValueAtTime(0.06, t);
    } else {
      gain.gain.setValueAtTime(0, t);
    }
  }

  // ----- keys: the key table decides at once whether the program takes a key; the program gets it
  // in its key buffer and is woken, and the event is kept from the browser only when taken.
  var keyTextSize = 64;
  function keyDown(e) {
    var t = e.target && e.target.tagName;
    if (t === 'INPUT' || t === 'SELECT' || t === 'TEXTAREA' || t === 'BUTTON' || !running) return;
    startAudio();
    var texts = Module._tv_key_texts();
    stringToUTF8(e.code || '', texts, keyTextSize);
    stringToUTF8(e.key || '', texts + keyTextSize, keyTextSize);
    var taken = Module._tv_key_down(e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, e.repeat ? 1 : 0);
    if (!taken) return;
    e.preventDefault();
    if (taken === 2) { takePicture(); return; }  // the picture key: the program never sees it
    status.keysTyped++;
    keyTimes.push(e.timeStamp || performance.now());
    if (keyTimes.length > 64) keyTimes.shift();
    wakeProgram();
  }

  function settled(keys, generation) {
    var now = performance.now(), answered = keys !== status.keysSettled;
    if (answered && keyTimes.length) {
      status.latenciesMs.push(now - keyTimes[keyTimes.length - 1]);
      if (status.latenciesMs.length > 200) status.latenciesMs.shift();
    }
    status.keysSettled = keys;
    status.generation = generation;
    status.settledAt = now;
    // The program writes files only on the way from one key to the next wait.
    if (answered) schedulePersistCheck();
  }

  // When the program waits after a key, at most every 100 ms, and once more after the last wait of
  // a burst: a file the program has just written reaches the storage within a moment.
  var persistTimer = 0;
  function schedulePersistCheck() {
    var now = performance.now();
    if (now - lastPersistCheck >= 100) {
      lastPersistCheck = now;
      persistIfChanged();
    } else if (!persistTimer) {
      persistTimer = setTimeout(function () { persistTimer = 0; lastPersistCheck = performance.now(); persistIfChanged(); }, 100);
    }
  }

  // ----- the drive's files
  function exists(path) { try { FS.stat(path); return true; } catch (e) { return false; } }

  function filesOf(dir) {
    try {
      return FS.readdir(dir).filter(function (n) {
        return n !== '.' && n !== '..' && FS.isFile(FS.stat(dir + '/' + n).mode);
      }).sort();
    } catch (e) {
      return [];
    }
  }
  function driveFiles() { return filesOf(tvDrive); }

  function signature(path) { var st = FS.stat(path); return st.size + ':' + (+st.mtime); }
  function sameBytes(a, b) {
    var x = FS.readFile(a), y = FS.readFile(b);
    if (x.length !== y.length) return false;
    for (var i = 0; i < x.length; i++) if (x[i] !== y[i]) return false;
    return true;
  }
  function copyFile(from, to) {
    FS.writeFile(to, FS.readFile(from));
    var st = FS.stat(from);
    FS.utime(to, +st.mtime, +st.mtime);
  }

  function fingerprint() {
    return driveFiles().map(function (n) { return n + ':' + signature(tvDrive + '/' + n); }).join(';');
  }

  // Copies what changed on the drive into the mirror, and the mirror into the storage.
  function persist(then) {
    if (then) afterSync.push(then);
    if (!keeping) { flushAfterSync(null); return; }
    if (syncing) { syncAgain = true; return; }
    try {
      var names = driveFiles();
      names.forEach(function (n) {
        var sig = signature(tvDrive + '/' + n);
        if (mirrored[n] === sig) return;
        copyFile(tvDrive + '/' + n, tvKept + '/' + n);
        mirrored[n] = sig;
      });
      filesOf(tvKept).forEach(function (n) {
        if (names.indexOf(n) < 0) { FS.unlink(tvKept + '/' + n); delete mirrored[n]; }
      });
    } catch (e) {
      message('The files could not be copied for the browser\'s storage: ' + (e.message || e), true);
    }
    syncing = true;
    status.saving = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (!err) { status.saved++; saveFailedShown = false; updateEstimate(); }
      if (err && !saveFailedShown) {
        saveFailedShown = true;
        message('The browser did not keep the latest files (' + (err.message || err) +
                '; its storage may be full): download what you need.', true);
      }
      if (syncAgain) { syncAgain = false; persist(); return; }
      status.saving = false;
      flushAfterSync(err);
    });
  }
  function flushAfterSync(err) {
    var waiting = afterSync;
    afterSync = [];
    waiting.forEach(function (f) { f(err); });
  }

  function persistIfChanged() {
    var f;
    try { f = fingerprint(); } catch (e) { return; }
    if (f === lastFingerprint) return;
    lastFingerprint = f;
    refreshFileList();
    persist();
  }

  function updateEstimate() {
    if (!navigator.storage || !navigator.storage.estimate) return;
    navigator.storage.estimate().then(function (e) {
      if (e && e.quota !== undefined && e.usage !== undefined) estimate = Math.max(0, e.quota - e.usage);
    }).catch(function () {});
  }

  // The sample series, on a drive that has never had them; they are there once the runtime is up.
  var runtimeUp = false, samplesWanted = false;
  function prefill() {
    if (!runtimeUp) { samplesWanted = true; return; }
    FS.readdir('/examples').forEach(function (name) {
      if (name === '.' || name === '..' || exists(tvDrive + '/' + name)) return;
      FS.writeFile(tvDrive + '/' + name, FS.readFile('/examples/' + name));
      baseline[name] = signature(tvDrive + '/' + name);
    });
  }

  // A name for the older of two files that had the same name: NAME~1.EXT, NAME~2.EXT ...
  function freeName(name) {
    var dot = name.lastIndexOf('.'), stem = dot > 0 ? name.slice(0, dot) : name, ext = dot > 0 ? name.slice(dot) : '';
    for (var i = 1; ; i++) {
      var tail = '~' + i, candidate = stem.slice(0, Math.max(1, 8 - tail.length)) + tail + ext;
      var taken = driveFiles().concat(filesOf(tvKept)).some(function (n) { return n.toLowerCase() === candidate.toLowerCase(); });
      if (!taken) return candidate;
    }
  }

  // The storage's files join the drive's. A file on both sides stays one file when the bytes are
  // the same or the drive's copy is as it came (a sample, or what the storage gave before);
  // otherwise the newer keeps the name and the older is kept beside it under a free name.
  function adoptStore() {
    var renamed = [];
    if (!exists(tvKept)) FS.mkdir(tvKept);
    if (exists(tvStore + '/markers')) FS.unlink(tvStore + '/markers');  // an older page kept the markers here
    filesOf(tvKept).forEach(function (n) {
      var kept = tvKept + '/' + n, here = tvDrive + '/' + n;
      var same = exists(here) && (baseline[n] === signature(here) || sameBytes(kept, here));
      if (exists(here) && !same) {
        var keptNewer = +FS.stat(kept).mtime > +FS.stat(here).mtime, older = freeName(n);
        if (keptNewer) copyFile(here, tvDrive + '/' + older); else copyFile(kept, tvDrive + '/' + older);
        renamed.push(n + ' (the older one is now ' + older + ')');
        if (!keptNewer) return;
      }
      copyFile(kept, here);
      baseline[n] = signature(here);
      mirrored[n] = baseline[n];
    });
    if (!exists(tvPrefilled)) {
      prefill();
      FS.writeFile(tvPrefilled, 'the sample series were put on the drive\n');
    }
    if (renamed.length) {
      message('This page and the browser\'s storage both had ' + renamed.join(', ') + '.', false);
    }
    keeping = true;
    status.keeping = true;
    lastFingerprint = '';
    persistIfChanged();
  }

  function refreshFileList() {
    var list = el('files');
    if (!list) return;
    var chosen = list.value, names = driveFiles();
    list.innerHTML = '';
    names.forEach(function (n) {
      var o = document.createElement('option');
      o.value = o.textContent = n;
      list.appendChild(o);
    });
    if (names.indexOf(chosen) >= 0) list.value = chosen;
  }

  // ----- the storage, and which tab holds it

  function startProgram() {
    if (!starting) return;
    starting = false;
    removeRunDependency('tracevue-storage');
  }

  function showChoice(shown) {
    var box = el('choice');
    if (box) box.hidden = !shown;
  }
  function showTakeOver(shown) {
    var b = el('takeover');
    if (b) b.hidden = !shown;
  }

  function withoutStorage(why) {
    prefill();
    status.storage = 'unavailable';
    message(why + ': files last only while this page is open.', true);
    startProgram();
  }

  // Reads the storage into the mirror; the program starts without it if it does not answer in
  // time, and the drive takes the storage's files whenever it does answer.
  function loadStore(then) {
    var answered = false;
    var timer = setTimeout(function () {
      if (answered || !starting) return;
      status.storage = 'late';
      message('The browser\'s storage has not answered yet: the program starts without it, and the drive ' +
              'takes its files when it answers.', true);
      prefill();
      startProgram();
    }, tvStorageWaitMs);
    FS.syncfs(true, function (err) {
      answered = true;
      clearTimeout(timer);
      if (err) {
        releaseDrive();
        withoutStorage('The browser\'s storage is not available (' + (err.message || err) + '; a private window?)');
        return;
      }
      storeReady = true;
      var late = status.storage === 'late';
      status.storage = 'open';
      if (then) then();
      if (late) message('The browser\'s storage has answered: the drive now holds its files too, and keeps them.', false);
      startProgram();
    });
  }

  function driveTaken() {
    showChoice(false);
    showTakeOver(false);
    loadStore(adoptStore);  // afresh: the tab that had the drive may have changed it
  }

  function releaseDrive() {
    if (lockRelease) { var r = lockRelease; lockRelease = null; r(); }
  }

  // Another tab has the drive now: this one keeps its files in memory only.
  function driveLost(how) {
    keeping = false;
    status.keeping = false;
    status.storage = 'elsewhere';
    lockRelease = null;
    message('Another tab of this browser ' + how + ' the drive: files written on this page from now on last ' +
            'only while it is open (download what you need, or take the drive back).', true);
    showTakeOver(true);
  }

  // options.ifAvailable: only when no tab holds it; options.steal: from whichever tab holds it.
  function requestDrive(options, onBusy) {
    var released = false;
    navigator.locks.request('tracevue-drive', options, function (lock) {
      if (!lock) { onBusy(); return undefined; }
      if (handOverTimer) { clearTimeout(handOverTimer); handOverTimer = 0; }
      driveTaken();
      return new Promise(function (resolve) { lockRelease = function () { released = true; resolve(); }; });
    }).catch(function (e) {
      if (e && e.name === 'AbortError' && !released && status.keeping) driveLost('has taken');
    });
  }

  // Asks the tab that holds the drive to keep what it has and let go; takes it if it does not.
  function takeOver() {
    showChoice(false);
    showTakeOver(false);
    message('Asking the other tab to hand the drive over...', false);
    var queued = new AbortController();
    requestDrive({signal: queued.signal}, function () {});
    if (channel) channel.postMessage({type: 'hand-over'});
    handOverTimer = setTimeout(function () {
      handOverTimer = 0;
      queued.abort();
      requestDrive({steal: true}, function () {});
    }, tvHandOverWaitMs);
  }

  function runWithoutKeeping() {
    showChoice(false);
    showTakeOver(true);
    status.storage = 'elsewhere';
    message('The drive is kept by another tab: files on this page last only while it is open.', true);
    if (storeReady) { startProgram(); return; }
    // The other tab's files as they are now, to work on here.
    FS.syncfs(true, function (err) {
      if (!err) {
        storeReady = true;
        filesOf(tvKept).forEach(function (n) { copyFile(tvKept + '/' + n, tvDrive + '/' + n); baseline[n] = signature(tvDrive + '/' + n); });
      }
      prefill();
      startProgram();
    });
  }

  // Lets go of the drive once the storage has every file of it.
  function handOver() {
    var f = fingerprint();
    if (f !== lastFingerprint) { lastFingerprint = f; persist(handOver); return; }
    keeping = false;
    releaseDrive();
    driveLost('has been handed');
  }

  function listenForHandOver() {
    if (typeof BroadcastChannel === 'undefined') return;
    channel = new BroadcastChannel('tracevue-drive');
    channel.onmessage = function (e) {
      if (!e.data || e.data.type !== 'hand-over' || !keeping) return;
      persist(handOver);
    };
  }

  function openStorage() {
    FS.mkdir(tvDrive);
    FS.mkdir(tvStore);
    addRunDependency('tracevue-storage');
    updateEstimate();
    var idb = typeof indexedDB !== 'undefined' && indexedDB;
    if (!idb) {
      withoutStorage('This browser gives the page no storage');
      return;
    }
    try {
      FS.mount(IDBFS, {}, tvStore);
    } catch (e) {
      withoutStorage('The browser\'s storage is not available (' + (e.message || e) + ')');
      return;
    }
    if (!navigator.locks) {  // no way to share: this tab keeps its files as before
      loadStore(adoptStore);
      return;
    }
    listenForHandOver();
    requestDrive({ifAvailable: true}, function () {
      status.storage = 'elsewhere';
      showChoice(true);
    });
  }

  // A name the drive can hold: no folders, printable ASCII (the program shows names in CP437).
  function driveName(name) {
    name = String(name).replace(/^.*[\\/]/, '');
    if (!name || name[0] === '.' || !/^[\x20-\x7e]+$/.test(name) || /[:*?"<>|]/.test(name)) return null;
    return name;
  }

  function putFiles(files) {
    Array.prototype.forEach.call(files, function (file) {
      var name = driveName(file.name);
      if (!name) { message('"' + file.name + '" was not put on the drive: the name has characters a drive cannot hold.', true); return; }
      if (file.size > tvMaxUpload) {
        message(name + ' is too large for the drive (' + Math.round(file.size / 1048576) + ' MB; at most ' +
                (tvMaxUpload / 1048576) + ' MB).', true);
        return;
      }
      file.arrayBuffer().then(function (bytes) {
        if (keeping && estimate >= 0 && file.size > estimate) {
          message(name + " is too large for the browser's storage (" + Math.round(estimate / 1024) + ' KB free).', true);
          return;
        }
        // One file for a name whatever its case, as on the PC.
        driveFiles().forEach(function (n) {
          if (n !== name && n.toLowerCase() === name.toLowerCase()) FS.unlink(tvDrive + '/' + n);
        });
        FS.writeFile(tvDrive + '/' + name, new Uint8Array(bytes));
        message(name + ' is on the drive (' + file.size + ' bytes' + (keeping ? '' : ', only while this page is open') + ').', false);
        persistIfChanged();
      }).catch(function (err) {
        message(name + ' could not be put on the drive: ' + (err.message || err), true);
      });
    });
  }

  function download(name, bytes, type) {
    var url = URL.createObjectURL(new Blob([bytes], {type: type || 'application/octet-stream'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function downloadChosen() {
    var name = el('files').value;
    if (!name) { message('Choose a file of the drive first.', true); return; }
    try { download(name, FS.readFile(tvDrive + '/' + name)); } catch (e) { message(name + ' could not be read: ' + e, true); }
  }

  function downloadPrinter() {
    if (!exists(tvDrive + '/TRACEVUE.PRN')) { message('Nothing has been printed yet.', false); return; }
    download('TRACEVUE.PRN', FS.readFile(tvDrive + '/TRACEVUE.PRN'));
  }

  // The picture key and button: the graphics screen as NAME.png (its pixels doubled) and NAME.svg
  // (drawn again from its lines and text), both kept on the drive and downloaded.
  function takePicture() {
    if (!running || !Module._tv_picture()) { message('No picture: a picture is of a graph or a result graph.', false); return; }
    var w = Module._tv_picture_width(), h = Module._tv_picture_height(), rgba = Module._tv_picture_rgba();
    var name = UTF8ToString(Module._tv_picture_name()), svg = UTF8ToString(Module._tv_picture_svg());
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    var img = c.getContext('2d').createImageData(w, h);
    img.data.set(HEAPU8.subarray(rgba, rgba + 4 * w * h));
    c.getContext('2d').putImageData(img, 0, 0);
    var svgBytes = new TextEncoder().encode(svg);
    FS.writeFile(tvDrive + '/' + name + '.svg', svgBytes);
    download(name + '.svg', svgBytes, 'image/svg+xml');
    c.toBlob(function (blob) {
      blob.arrayBuffer().then(function (png) {
        FS.writeFile(tvDrive + '/' + name + '.png', new Uint8Array(png));
        download(name + '.png', png, 'image/png');
        message(name + '.png and ' + name + '.svg are on the drive and downloaded.', false);
        status.pictures++;
        persistIfChanged();
        refreshFileList();
      });
    }, 'image/png');
  }

  // The printed pages as a printer would make them, black on white.
  function showPrinted() {
    var box = el('printed');
    box.innerHTML = '';
    var n = running || status.ended !== null ? Module._tv_print_pages() : 0;
    if (!n) { message('No printed page yet: print a graph (P on the graph screen) first.', false); return; }
    for (var i = 0; i < n; i++) {
      var w = Module._tv_print_page_width(i), h = Module._tv_print_page_height(i), dots = Module._tv_print_page_dots(i);
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var img = c.getContext('2d').createImageData(w, h);
      for (var p = 0; p < w * h; p++) {
        var v = HEAPU8[dots + p] ? 0 : 255;
        img.data[4 * p] = img.data[4 * p + 1] = img.data[4 * p + 2] = v;
        img.data[4 * p + 3] = 255;
      }
      c.getContext('2d').putImageData(img, 0, 0);
      var shown = document.createElement('img');
      shown.src = c.toDataURL('image/png');
      shown.alt = 'printed page ' + (i + 1);
      shown.title = 'printed page ' + (i + 1) + ' (' + w + ' x ' + h + ' dots)';
      box.appendChild(shown);
    }
  }

  // ----- the program's end, and a new start on the same machine (its markers kept)
  function ended(code) {
    running = false;
    status.ended = code;
    tone(0);
    persistIfChanged();
    el('ended-text').textContent = code === 0 ? 'TRACEVUE has ended.' : 'TRACEVUE stopped (status ' + code + ').';
    el('ended').hidden = false;
    el('restart').focus();
  }

  function restart() {
    el('ended').hidden = true;
    status.ended = null;
    running = true;
    status.runs++;
    canvas.focus();
    Module.callMain(argumentsFromAddress());
  }

  function canvasSize() { return [canvas.width, canvas.height]; }
  function freeBytes() { return estimate; }

  // The page's options from its address: ?adapter=ega&clock=1990-01-01%2010:00:00&virtual-time
  function argumentsFromAddress() {
    var args = [];
    new URLSearchParams(window.location.search).forEach(function (value, name) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    });
    return args;
  }

  // A new pixel ratio (zoom, another monitor) changes the canvas's pixels but fires no resize.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () { query.removeEventListener('change', changed); layout(); watchPixelRatio(); };
    query.addEventListener('change', changed);
  }

  function setUp() {
    canvas = el('screen');
    context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    layout();
    watchPixelRatio();
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    window.addEventListener('keydown', keyDown, true);
    canvas.addEventListener('mousedown', function () { canvas.focus(); startAudio(); });
    el('upload').addEventListener('change', function (e) { putFiles(e.target.files); e.target.value = ''; canvas.focus(); });
    el('put').addEventListener('click', function () { el('upload').click(); });
    el('download').addEventListener('click', function () { downloadChosen(); canvas.focus(); });
    el('files').addEventListener('focus', refreshFileList);
    el('printer').addEventListener('click', function () { downloadPrinter(); canvas.focus(); });
    el('preview').addEventListener('click', function () { showPrinted(); canvas.focus(); });
    el('picture').addEventListener('click', function () { takePicture(); canvas.focus(); });
    el('fullscreen').addEventListener('click', fullScreen);
    el('restart').addEventListener('click', restart);
    el('takeover').addEventListener('click', takeOver);
    el('choice-take').addEventListener('click', takeOver);
    el('choice-memory').addEventListener('click', runWithoutKeeping);
    document.addEventListener('dragover', function (e) { e.preventDefault(); document.body.classList.add('dropping'); });
    document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      document.body.classList.remove('dropping');
      if (e.dataTransfer && e.dataTransfer.files.length) putFiles(e.dataTransfer.files);
      canvas.focus();
    });
    document.addEventListener('visibilitychange', function () { if (document.hidden) persistIfChanged(); });
    window.addEventListener('pagehide', function () { persistIfChanged(); });
    canvas.focus();
  }

  return {
    setUp: setUp, openStorage: openStorage, waitForEvent: waitForEvent, yieldToPage: yieldToPage,
    present: present, tone: tone, settled: settled, message: message, ended: ended, canvasSize: canvasSize,
    freeBytes: freeBytes, argumentsFromAddress: argumentsFromAddress, refreshFileList: refreshFileList,
    // The runtime is up (the embedded sample series with it) and the program is about to start.
    started: function () {
      runtimeUp = true;
      if (samplesWanted) prefill();
      lastFingerprint = '';
      persistIfChanged();
      refreshFileList();
      running = true;
      status.runs = 1;
    }
  };
})();

Module.arguments = Module.tvPage.argumentsFromAddress();
Module.preRun = (Module.preRun || []).concat([function () {
  Module.tvPage.setUp();
  Module.tvPage.openStorage();
}]);
Module.onRuntimeInitialized = function () { Module.tvPage.started(); };
Module.onAbort = function (what) {
  Module.tvPage.message('TRACEVUE stopped: ' + what + '. Reload the page to start it again.', true);
};
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };
