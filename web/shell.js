// The page around the game (index.html): the loading screen with its progress and failures, the game's
// start once the canvas has a laid-out box, the sound and fullscreen buttons, and the console's levels.
// It runs before curbside.js and makes its Module.
var Module = (function() {
  var module = {};
  var byId = function(id) { return document.getElementById(id); };
  var canvas = byId('canvas');
  var started = false; // the game's first frame is drawn
  var failed = false;

  // A value of the progress store ("i:1", say) read before the game runs, or null. The store is one
  // item, a JSON object, or, from earlier builds, an item per key (web/storage_lib.js).
  function storedValue(key) {
    try {
      var names = Object.keys(localStorage);
      for (var i = 0; i < names.length; i++) {
        if (!/(^|\/)progress\.db$/.test(names[i])) continue;
        var value = (JSON.parse(localStorage.getItem(names[i])) || {})[key];
        if (typeof value === 'string') return value;
      }
      for (var j = 0; j < names.length; j++) {
        if (/(^|\/)progress\.db#/.test(names[j]) && names[j].split('#')[1] === key) {
          return localStorage.getItem(names[j]);
        }
      }
    } catch (e) {
      // No storage, or an unreadable one: the game's defaults.
    }
    return null;
  }

  // The player's language: the address's ?lang=zh|en, else the progress store's "Language" (1 English),
  // else Chinese. The Chinese page writes each word in Chinese with its English beside it (the ".en"
  // lines), the English page in English only.
  var english = (function() {
    var asked = /[?&]lang=(zh|en)(&|$)/.exec(location.search);
    if (asked) return asked[1] === 'en';
    return storedValue('Language') === 'i:1';
  })();
  var words = {};
  ((window.CurbsideWords || {}).words || []).forEach(function(w) { words[w.key] = w; });
  function word(key, only) {
    var w = words[key] || {cn: key, eng: key};
    if (english || only === 'eng') return w.eng;
    if (only === 'cn') return w.cn;
    return w.cn + (/[。！？]$/.test(w.cn) ? '' : ' ') + w.eng;
  }
  // A message's lines: the Chinese and the English one, or the English one only.
  function lines(key) {
    return english ? [word(key)] : [word(key, 'cn'), word(key, 'eng')];
  }
  document.documentElement.lang = english ? 'en' : 'zh-CN';
  Array.prototype.forEach.call(document.querySelectorAll('[data-word]'), function(e) {
    var line = e.classList.contains('en');
    e.hidden = line && english;
    e.textContent = word(e.getAttribute('data-word'), line ? 'eng' : e.tagName === 'BUTTON' ? null : 'cn');
  });
  Array.prototype.forEach.call(document.querySelectorAll('[data-label]'), function(e) {
    e.setAttribute('aria-label', word(e.getAttribute('data-label')));
    e.setAttribute('title', word(e.getAttribute('data-label')));
  });

  // The failure screen: what went wrong, and a retry button when trying again may help.
  function fail(detail, retry) {
    if (started || failed) return;
    failed = true;
    byId('loading').hidden = true;
    byId('controls').hidden = true;
    byId('failure').hidden = false;
    byId('failure-detail').textContent = detail.replace(/^Uncaught (\w*Error: )?/, '');
    byId('retry').hidden = !retry;
  }
  byId('retry').addEventListener('click', function() { location.reload(); });

  // What the game needs of the browser: WebAssembly, and a canvas it can draw on (SDL draws with WebGL,
  // or with a 2D canvas without it; texts are always drawn in 2D canvases).
  function lacking() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return 'WebAssembly';
    var probe = document.createElement('canvas');
    if (!probe.getContext || !probe.getContext('2d')) return 'canvas';
    return null;
  }
  var missing = lacking();
  if (missing) {
    var lacks = byId('failure').getAttribute('data-lacks-' + missing);
    fail(english ? word(lacks) : word(lacks, 'cn') + '\n' + word(lacks, 'eng'), false);
  }

  // The progress bar: the decoded bytes of the code and the data, mapped to bytes on the wire by a
  // table the build writes on the script's tag (each file's size, and the compressed bytes that carry
  // it through each sixteenth), so that the bar moves with the link whether the server sends the
  // files precompressed, compresses them on the fly (no length, or the compressed length) or sends
  // them as they are.
  var sizes = null; // read from the script's tag once the page has parsed it
  var files = {};
  function wire(size, loaded) {
    var curve = size[1], at = Math.min(1, loaded / size[0]) * curve.length;
    var step = Math.min(curve.length - 1, Math.floor(at));
    var before = step > 0 ? curve[step - 1] : 0;
    return before + (curve[step] - before) * (at - step);
  }
  function received(name, loaded) {
    sizes = sizes || JSON.parse(document.querySelector('script[data-sizes]').getAttribute('data-sizes'));
    files[name] = loaded;
    var got = 0, all = 0;
    Object.keys(sizes).forEach(function(k) {
      got += wire(sizes[k], files[k] || 0);
      all += sizes[k][1][sizes[k][1].length - 1];
    });
    byId('progress').style.width = (100 * got / all).toFixed(1) + '%';
  }

  // A file that cannot be fetched (the runtime throws from its request's handler, or the script tag
  // fails) stops the start.
  window.addEventListener('error', function(e) {
    var target = e.target;
    if (target && target.tagName === 'SCRIPT') {
      fail(target.src, true);
    } else if (target === window && !started) {
      fail(String(e.message || e.error || 'error'), true);
    }
  }, true);
  window.addEventListener('unhandledrejection', function(e) {
    if (!started) fail(String(e.reason && e.reason.message || e.reason), true);
  });

  // The console's levels: info on console.log, warnings on console.warn, errors on console.error.
  function printErr(text) {
    if (/^\[error\]|fault\(s\)/.test(text)) {
      console.error(text);
    } else if (/^\[(info|debug)\]/.test(text)) {
      console.log(text);
    } else {
      console.warn(text);
    }
  }

  function laidOut() {
    var box = canvas.getBoundingClientRect();
    return box.width >= 1 && box.height >= 1;
  }

  // The game's sound switch as the progress store keeps it ("Audio", 0 for on), read before the game
  // runs; the game's own state says it once it does.
  function storedSoundOn() {
    return storedValue('Audio') !== 'i:1';
  }
  var soundWish = null; // a press of the sound button before the game ran
  function soundOn() {
    var state = module.curbside && module.curbside.state;
    if (state && state.sound !== undefined) return state.sound;
    return soundWish !== null ? soundWish : storedSoundOn();
  }
  function showSound() {
    var on = soundOn();
    var button = byId('sound');
    button.classList.toggle('off', !on);
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }
  byId('sound').addEventListener('click', function() {
    var on = !soundOn();
    if (module.curbside && module.curbside.state) {
      module._curbside_page_sound(on ? 1 : 0);
    } else {
      soundWish = on;
      if (module.curbside) module.curbside.soundOn = on;
    }
    showSound();
  });
  showSound();

  // Fullscreen from the button; Escape (which the game leaves alone in a page) leaves it.
  var root = document.documentElement;
  var fullscreenOk = !!(document.fullscreenEnabled && root.requestFullscreen);
  byId('fullscreen').hidden = !fullscreenOk;
  byId('fullscreen').addEventListener('click', function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      root.requestFullscreen().catch(function() {});
    }
  });
  document.addEventListener('fullscreenchange', function() {
    byId('fullscreen').classList.toggle('on', !!document.fullscreenElement);
  });
  document.addEventListener('keydown', function(e) {
    if (e.key === 'Escape' && document.fullscreenElement) document.exitFullscreen();
  });

  // The buttons keep the top corner unless the game's cash is there (a 16:9 screen): then they stand
  // where the desktop game draws its own marks, under the cash. `spot` is that place as shares of the
  // canvas, as tall as the cash.
  var placedFor = null;
  function placeControls(spot) {
    if (!spot || String(spot) === placedFor) return;
    placedFor = String(spot);
    var controls = byId('controls'), game = byId('game').getBoundingClientRect();
    controls.style.top = controls.style.right = '';
    var c = controls.getBoundingClientRect();
    var cash = {left: spot[0] * game.width, right: (spot[0] + spot[2]) * game.width,
                top: (spot[1] - 1.2 * spot[3]) * game.height, bottom: (spot[1] - 0.2 * spot[3]) * game.height};
    if (c.left - game.left < cash.right && c.right - game.left > cash.left &&
        c.top - game.top < cash.bottom && c.bottom - game.top > cash.top) {
      controls.style.top = (100 * spot[1]).toFixed(2) + '%';
      controls.style.right = (100 * (1 - spot[0] - spot[2])).toFixed(2) + '%';
    }
  }

  canvas.focus();
  return Object.assign(module, {
    canvas: canvas,
    pageLines: lines,
    print: function(text) { console.log(text); },
    printErr: printErr,
    setStatus: function(text) {
      // The runtime's data download, "Downloading data... (loaded/total)" (the total is the server's
      // and is not used); "Running..." once every file is in.
      var m = /\((\d+)\/\d+\)/.exec(text || '');
      if (m) received('data', +m[1]);
      if (text === 'Running...') {
        received('wasm', Infinity);
        received('data', Infinity);
      }
    },
    onAbort: function(what) { fail(String(what), true); },
    // The code's download, counted as it streams into the compiler.
    instantiateWasm: function(imports, receive) {
      var url = module.locateFile ? module.locateFile('curbside.wasm', '') : 'curbside.wasm';
      fetch(url, {credentials: 'same-origin'}).then(function(response) {
        if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
        if (!response.body || !WebAssembly.instantiateStreaming) {
          return response.arrayBuffer().then(function(bytes) {
            received('wasm', bytes.byteLength);
            return WebAssembly.instantiate(bytes, imports);
          });
        }
        var reader = response.body.getReader(), loaded = 0;
        var counted = new ReadableStream({
          pull: function(controller) {
            return reader.read().then(function(chunk) {
              if (chunk.done) {
                controller.close();
                return;
              }
              loaded += chunk.value.byteLength;
              received('wasm', loaded);
              controller.enqueue(chunk.value);
            });
          },
        });
        return WebAssembly.instantiateStreaming(new Response(counted, {headers: {'Content-Type': 'application/wasm'}}),
                                                imports);
      }).then(function(result) {
        receive(result.instance, result.module);
      }, function(e) {
        fail(String(e && e.message || e), true);
      });
      return {};
    },
    preRun: [function() {
      module.curbside.soundOn = soundOn();
      // The game opens its window at the canvas's laid-out size: it waits for one (a frame created
      // hidden has none until it is shown).
      if (laidOut()) return;
      module.addRunDependency('layout');
      var observer = new ResizeObserver(function() {
        if (!laidOut()) return;
        observer.disconnect();
        module.removeRunDependency('layout');
      });
      observer.observe(canvas);
    }],
    onGameState: function(state, first) {
      if (first) {
        started = true;
        document.head.appendChild(byId('later').content);
        if (soundWish !== null && soundWish !== state.sound) module._curbside_page_sound(soundWish ? 1 : 0);
        byId('loading').hidden = true;
      }
      showSound();
      placeControls(state.marks);
      // Over a level under way the buttons would cover the top band: they step aside until it ends.
      byId('controls').classList.toggle('aside', !!state.driving);
    },
  });
})();
