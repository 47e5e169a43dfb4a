// The page around the program: canvas, keys, speaker, the drive in the browser's storage, and the
// buttons to put files on it and take them off. Runs before the program (emcc --pre-js).
/* global Module, FS, IDBFS, ccall, addRunDependency, removeRunDependency, HEAPU8 */
'use strict';

var tvRoot = '/tracevue', tvDrive = '/tracevue/drive', tvPrefilled = '/tracevue/prefilled';
var tvMaxUpload = 32 * 1024 * 1024;  // a series larger than this is no series the program reads

Module.tvPage = (function () {
  var canvas = null, context = null, wake = null;
  var running = false, storageOk = true, lastFingerprint = '', lastPersistCheck = 0;
  var syncing = false, syncAgain = false, saveFailedShown = false;
  var audio = null, oscillator = null, gain = null;
  var keyTimes = [];
  var status = {
    started: performance.now(), firstFrameMs: null, keysTyped: 0, keysSettled: -1, generation: 0,
    settledAt: 0, latenciesMs: [], presents: 0, wakeups: 0, ended: null, storage: 'opening', saving: false, saved: 0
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
  var channel = new MessageChannel(), yielded = [];
  channel.port1.onmessage = function () { var r = yielded.shift(); if (r) r(); };
  function yieldToPage() {
    return new Promise(function (resolve) { yielded.push(resolve); channel.port2.postMessage(0); });
  }

  // ----- the canvas: the largest 4:3 area beside the panel, in device pixels
  function layout() {
    if (!canvas) return;
    var panel = el('panel');
    var availW = window.innerWidth - (panel ? panel.offsetWidth : 0) - 24, availH = window.innerHeight - 16;
    var cssW = Math.max(160, Math.min(availW, availH * 4 / 3)), cssH = cssW * 3 / 4;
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

  function present(ptr, w, h) {
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4);
    context.putImageData(new ImageData(pixels, w, h), 0, 0);
    status.presents++;
    if (status.firstFrameMs === null) status.firstFrameMs = performance.now();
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

  // ----- keys
  function keyDown(e) {
    var t = e.target && e.target.tagName;
    if (t === 'INPUT' || t === 'SELECT' || t === 'TEXTAREA' || !running) return;
    startAudio();
    var taken = ccall('tv_key_down', 'number', ['string', 'string', 'number', 'number', 'number', 'number'],
                      [e.code || '', e.key || '', e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0,
                       e.repeat ? 1 : 0]);
    if (taken) {
      e.preventDefault();
      status.keysTyped++;
      keyTimes.push(e.timeStamp || performance.now());
      if (keyTimes.length > 64) keyTimes.shift();
      wakeProgram();
    }
  }

  function settled(keys, generation) {
    var now = performance.now();
    if (keys !== status.keysSettled && keyTimes.length) {
      status.latenciesMs.push(now - keyTimes[keyTimes.length - 1]);
      if (status.latenciesMs.length > 200) status.latenciesMs.shift();
    }
    status.keysSettled = keys;
    status.generation = generation;
    status.settledAt = now;
    schedulePersistCheck();
  }

  // Whenever the program waits, at most every 100 ms, and once more after the last wait of a burst:
  // a file the program has just written reaches the storage within a moment.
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

  // ----- the drive in the browser's storage
  function exists(path) { try { FS.stat(path); return true; } catch (e) { return false; } }

  function fingerprint(dir) {
    var out = '';
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name, st = FS.stat(path);
      out += FS.isDir(st.mode) ? name + '/' + fingerprint(path) + ';' : name + ':' + st.size + ':' + (+st.mtime) + ';';
    });
    return out;
  }

  function persist() {
    if (!storageOk) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    status.saving = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      status.saving = syncAgain;
      if (!err) status.saved++;
      if (err && !saveFailedShown) {
        saveFailedShown = true;
        message('The browser did not keep the latest files (' + (err.message || err) +
                '; its storage may be full): download what you need.', true);
      }
      if (!err) saveFailedShown = false;
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  function persistIfChanged() {
    var f;
    try { f = fingerprint(tvRoot); } catch (e) { return; }
    if (f === lastFingerprint) return;
    lastFingerprint = f;
    refreshFileList();
    persist();
  }

  function prefill() {
    if (!exists(tvDrive)) FS.mkdir(tvDrive);
    if (exists(tvPrefilled)) return;
    FS.readdir('/examples').forEach(function (name) {
      if (name === '.' || name === '..' || exists(tvDrive + '/' + name)) return;
      FS.writeFile(tvDrive + '/' + name, FS.readFile('/examples/' + name));
    });
    FS.writeFile(tvPrefilled, 'the sample series were put on the drive\n');
  }

  function openStorage() {
    FS.mkdir(tvRoot);
    var finished = false;
    var done = function (err) {
      if (finished) return;
      finished = true;
      if (err) {
        storageOk = false;
        status.storage = 'unavailable';
        message("The browser's storage is not available (" + (err.message || err) +
                '; a private window?): files last only while this page is open.', true);
      } else {
        status.storage = 'open';
      }
      removeRunDependency('tracevue-storage');
    };
    addRunDependency('tracevue-storage');
    try {
      FS.mount(IDBFS, {}, tvRoot);
      FS.syncfs(true, done);
      setTimeout(function () { done(new Error('no answer from the storage')); }, 8000);
    } catch (e) {
      done(e);
    }
  }

  function driveFiles() {
    try {
      return FS.readdir(tvDrive).filter(function (n) {
        return n !== '.' && n !== '..' && FS.isFile(FS.stat(tvDrive + '/' + n).mode);
      }).sort();
    } catch (e) {
      return [];
    }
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
      var estimate = navigator.storage && navigator.storage.estimate ? navigator.storage.estimate() : Promise.resolve(null);
      Promise.all([file.arrayBuffer(), estimate.catch(function () { return null; })]).then(function (got) {
        var e = got[1];
        if (storageOk && e && e.quota && e.usage !== undefined && file.size > e.quota - e.usage) {
          message(name + " is too large for the browser's storage (" + Math.round((e.quota - e.usage) / 1024) +
                  ' KB free).', true);
          return;
        }
        // One file for a name whatever its case, as on the PC.
        driveFiles().forEach(function (n) {
          if (n !== name && n.toLowerCase() === name.toLowerCase()) FS.unlink(tvDrive + '/' + n);
        });
        FS.writeFile(tvDrive + '/' + name, new Uint8Array(got[0]));
        message(name + ' is on the drive (' + file.size + ' bytes).', false);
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

  function ended(code) {
    running = false;
    status.ended = code;
    tone(0);
    persistIfChanged();
    message(code === 0 ? 'TRACEVUE has ended. Reload the page to start it again; the drive keeps its files.'
                       : 'TRACEVUE stopped (status ' + code + '). Reload the page to start it again.', code !== 0);
  }

  function canvasSize() { return [canvas.width, canvas.height]; }

  // The page's options from its address: ?adapter=ega&clock=1990-01-01%2010:00:00&virtual-time
  function argumentsFromAddress() {
    var args = [];
    new URLSearchParams(window.location.search).forEach(function (value, name) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    });
    return args;
  }

  function setUp() {
    canvas = el('screen');
    context = canvas.getContext('2d', {alpha: false});
    layout();
    window.addEventListener('resize', layout);
    window.addEventListener('keydown', keyDown, true);
    canvas.addEventListener('mousedown', function () { canvas.focus(); startAudio(); });
    el('upload').addEventListener('change', function (e) { putFiles(e.target.files); e.target.value = ''; canvas.focus(); });
    el('put').addEventListener('click', function () { el('upload').click(); });
    el('download').addEventListener('click', function () { downloadChosen(); canvas.focus(); });
    el('files').addEventListener('focus', refreshFileList);
    el('printer').addEventListener('click', function () { downloadPrinter(); canvas.focus(); });
    el('preview').addEventListener('click', function () { showPrinted(); canvas.focus(); });
    document.addEventListener('dragover', function (e) { e.preventDefault(); document.body.classList.add('dropping'); });
    document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      document.body.classList.remove('dropping');
      if (e.dataTransfer && e.dataTransfer.files.length) putFiles(e.dataTransfer.files);
      canvas.focus();
    });
    document.addEventListener('visibilitychange', function () { if (document.hidden) persistIfChanged(); });
    canvas.focus();
  }

  return {
    setUp: setUp, openStorage: openStorage, waitForEvent: waitForEvent, yieldToPage: yieldToPage,
    present: present, tone: tone, settled: settled, message: message, ended: ended, canvasSize: canvasSize,
    argumentsFromAddress: argumentsFromAddress, refreshFileList: refreshFileList,
    // The runtime is up (the embedded sample series with it) and the program is about to start.
    started: function () {
      try { prefill(); } catch (e) { message('The sample series could not be put on the drive: ' + e, true); }
      lastFingerprint = '';
      persistIfChanged();
      running = true;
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
