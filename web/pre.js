// The page's half of the web backends: canvases, decoded SVG art, text layout, requests, and the
// page's moments (hidden, shown, first touch). Under Node the current folder and the folders of the
// command line's paths are mounted, so that a report, say, reaches the disk.
var CurbsideWeb = {
  canvases: {},
  images: {},
  requests: {},
  next: 1,
  state: null,
  frameWork: [],
  // performance.now() at the start-up moments: runtime ready (code compiled, data loaded), first frame.
  marks: {},
  // SDL's audio context, and whether the game's sound switch is on.
  audio: null,
  soundOn: true,
  // The desktop's face first, so that Han characters take their simplified-Chinese shapes; then other
  // systems' Chinese faces, then colour emoji.
  fonts: '"Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC", "PingFang SC", "Hiragino Sans GB", ' +
         '"Microsoft YaHei", "Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif',

  newCanvas: function(width, height) {
    var canvas;
    if (typeof OffscreenCanvas !== 'undefined') {
      canvas = new OffscreenCanvas(width, height);
    } else if (typeof document !== 'undefined') {
      canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
    } else {
      return 0;
    }
    var ctx = canvas.getContext('2d', {willReadFrequently: true});
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    var id = CurbsideWeb.next++;
    CurbsideWeb.canvases[id] = {canvas: canvas, ctx: ctx};
    return id;
  },

  addImage: function(image) {
    var id = CurbsideWeb.next++;
    CurbsideWeb.images[id] = image;
    return id;
  },

  decodeSvg: function(bytes) {
    if (typeof Image === 'undefined') return null;
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
    var image = new Image();
    image.onload = function() { URL.revokeObjectURL(url); };
    image.onerror = function() {
      URL.revokeObjectURL(url);
      console.warn('svg: the browser cannot decode an image');
    };
    image.src = url;
    return image;
  },

  css: function(r, g, b, a) {
    var c = function(v) { return Math.round(Math.max(0, Math.min(1, v)) * 255); };
    return 'rgba(' + c(r) + ',' + c(g) + ',' + c(b) + ',' + Math.max(0, Math.min(1, a)) + ')';
  },

  font: function(px, bold) {
    return (bold ? 'bold ' : '') + px + 'px ' + CurbsideWeb.fonts;
  },

  // Lines of a text: breaks at its newlines and, within `wrap` pixels, between words and between Han
  // characters (a word too long for a line is broken between its characters). U+FFFC is an inline
  // sprite's box of one em and an eighth.
  layText: function(text, px, bold, align, wrap, spacing, outline) {
    var m = CurbsideWeb.measure || (CurbsideWeb.measure = CurbsideWeb.newCanvas(1, 1));
    if (!m) return null;
    var ctx = CurbsideWeb.canvases[m].ctx;
    ctx.font = CurbsideWeb.font(px, bold);
    var metrics = ctx.measureText('Hg\u56fd');
    var ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
    var box = px + px / 8;
    var widthOf = function(s) {
      var w = 0, plain = '';
      Array.from(s).forEach(function(ch) {
        if (ch === '\ufffc') {
          w += ctx.measureText(plain).width + box;
          plain = '';
        } else {
          plain += ch;
        }
      });
      return w + ctx.measureText(plain).width;
    };
    var wide = /[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef\ufffc]/;
    var lines = [];
    text.split('\n').forEach(function(paragraph) {
      if (!(wrap > 0)) {
        lines.push(paragraph);
        return;
      }
      // Pieces that may end a line: a word with its spaces, or one wide character with its spaces.
      var pieces = paragraph.match(/[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef\ufffc][ ]*|[^ \u2e80-\u9fff\uf900-\ufaff\uff00-\uffef\ufffc]+[ ]*|[ ]+/g) || [''];
      var line = '';
      pieces.forEach(function(piece) {
        if (widthOf((line + piece).replace(/ +$/, '')) <= wrap || line === '') {
          line += piece;
        } else {
          lines.push(line.replace(/ +$/, ''));
          line = piece;
        }
        // A piece wider than the line is broken between its characters.
        while (widthOf(line.replace(/ +$/, '')) > wrap && Array.from(line).length > 1) {
          var chars = Array.from(line), cut = chars.length - 1;
          while (cut > 1 && widthOf(chars.slice(0, cut).join('')) > wrap) cut--;
          lines.push(chars.slice(0, cut).join(''));
          line = chars.slice(cut).join('');
        }
      });
      lines.push(line.replace(/ +$/, ''));
    });
    var widths = lines.map(widthOf);
    var logical = Math.max.apply(null, widths.concat([0]));
    var lineHeight = ascent + descent, gap = spacing * px;
    var xs = widths.map(function(w) {
      return align === 1 ? (logical - w) / 2 : align === 2 ? logical - w : 0;
    });
    // Widened to the ink, so that no stroke is cut.
    var left = 0, right = logical;
    lines.forEach(function(line, i) {
      var ink = ctx.measureText(line.replace(/\ufffc/g, ''));
      left = Math.min(left, xs[i] - ink.actualBoundingBoxLeft);
      right = Math.max(right, xs[i] + Math.max(widths[i], ink.actualBoundingBoxRight));
    });
    var pad = outline > 0 ? Math.ceil(outline / 2) : 0;
    var height = lines.length * lineHeight + Math.max(0, lines.length - 1) * gap;
    return {
      lines: lines, xs: xs, left: left, pad: pad, ascent: ascent, lineHeight: lineHeight, gap: gap, box: box,
      width: Math.max(1, Math.ceil(right - left) + 2 * pad), height: Math.max(1, Math.ceil(height) + 2 * pad),
    };
  },

  // Draws laid-out lines (outline first, then the letters); returns each inline sprite's box as
  // [x, top, height].
  drawText: function(ctx, laid, px, bold, fill, outline, outlineWidth) {
    ctx.font = CurbsideWeb.font(px, bold);
    ctx.textBaseline = 'alphabetic';
    ctx.lineJoin = 'round';
    ctx.lineWidth = outlineWidth;
    var boxes = [];
    var pass = function(draw) {
      laid.lines.forEach(function(line, i) {
        var top = laid.pad + i * (laid.lineHeight + laid.gap);
        var x = laid.pad - laid.left + laid.xs[i];
        line.split('\ufffc').forEach(function(run, j) {
          if (j > 0) {
            if (!draw) boxes.push([x, top, laid.lineHeight]);
            x += laid.box;
          }
          if (draw) draw(run, x, top + laid.ascent);
          x += ctx.measureText(run).width;
        });
      });
    };
    if (outline) {
      ctx.strokeStyle = outline;
      pass(function(run, x, y) { ctx.strokeText(run, x, y); });
    }
    ctx.fillStyle = fill;
    pass(function(run, x, y) { ctx.fillText(run, x, y); });
    pass(null);
    return boxes;
  },

  // The game's state, from each frame that changed it; the first marks the first frame.
  report: function(state) {
    var first = !CurbsideWeb.state;
    if (first && typeof performance !== 'undefined') CurbsideWeb.marks.frame = performance.now();
    CurbsideWeb.state = state;
    if (state.sound !== undefined && state.sound !== CurbsideWeb.soundOn) {
      CurbsideWeb.soundOn = state.sound;
      CurbsideWeb.syncAudio();
    }
    if (Module['onGameState']) Module['onGameState'](state, first);
  },

  // Browsers start sound only within a completed gesture: a touch's end, a pointer's release, a click
  // or a key. Each of them (and the page's moments) brings the context to what the page wants.
  keepAudio: function(ctx) {
    CurbsideWeb.audio = ctx;
    ['touchend', 'pointerup', 'click', 'keydown', 'mousedown'].forEach(function(type) {
      document.addEventListener(type, CurbsideWeb.syncAudio, true);
    });
    CurbsideWeb.syncAudio();
  },

  // Sound runs while the page is shown and the game's sound switch is on; suspended otherwise. A
  // context is resumed only once the page has had a gesture (before that the browser refuses, and
  // says so in the console).
  syncAudio: function() {
    var ctx = CurbsideWeb.audio;
    if (!ctx || ctx.state === 'closed') return;
    var wanted = document.visibilityState !== 'hidden' && CurbsideWeb.soundOn;
    var activated = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (wanted && ctx.state !== 'running' && activated) {
      ctx.resume();
    } else if (!wanted && ctx.state === 'running') {
      ctx.suspend();
    }
  },

  // Pixels of the drawing buffer per CSS pixel: the device's ratio, at most 1.5 and at most 1080
  // pixels across the canvas; the page's CSS scales the picture up to the screen.
  maxRatio: 1.5,
  maxAcross: 1080,
  pixelRatio: function() {
    var device = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    var across = canvas && canvas.getBoundingClientRect ? canvas.getBoundingClientRect().width : 0;
    var cap = Math.min(CurbsideWeb.maxRatio, across > 0 ? CurbsideWeb.maxAcross / across : CurbsideWeb.maxRatio);
    return Math.min(device, cap);
  },

  post: function(id, url, form, timeoutMs) {
    var done = function(status, body, error) {
      delete CurbsideWeb.requests[id];
      var length = body ? body.byteLength : 0;
      var copy = length > 0 && length <= 1024 * 1024 ? _malloc(length) : 0;
      if (copy) HEAPU8.set(new Uint8Array(body), copy);
      var message = allocateUTF8(error);
      _curbside_post_done(id, status, copy, length, message);
      _free(message);
      if (copy) _free(copy);
    };
    if (typeof fetch === 'undefined') {
      done(0, null, 'no fetch here');
      return;
    }
    var controller = new AbortController();
    CurbsideWeb.requests[id] = controller;
    var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    fetch(url, {method: 'POST', body: form, redirect: 'manual', signal: controller.signal, credentials: 'omit',
                headers: {'Content-Type': 'application/x-www-form-urlencoded'}})
      .then(function(response) {
        if (response.type === 'opaqueredirect') throw new Error('redirect not followed');
        return response.arrayBuffer().then(function(body) { done(response.status, body, ''); });
      })
      .catch(function(e) { done(0, null, String(e && e.message || e)); })
      .finally(function() { clearTimeout(timer); });
  },
};
Module['curbside'] = CurbsideWeb;

Module['onRuntimeInitialized'] = function() {
  if (typeof performance !== 'undefined') CurbsideWeb.marks.runtime = performance.now();
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof process === 'object' && process.versions && process.versions.node) curbsideMountNode();
  if (typeof document === 'undefined') return;
  var hidden = function(h) { if (Module['calledRun']) _curbside_page_hidden(h ? 1 : 0); };
  document.addEventListener('visibilitychange', function() {
    hidden(document.visibilityState === 'hidden');
    CurbsideWeb.syncAudio();
  });
  window.addEventListener('pagehide', function() { hidden(true); });
  // A lost WebGL context comes back only when its loss is cancelled; the game then draws everything
  // again.
  var canvas = Module['canvas'];
  if (canvas) {
    canvas.addEventListener('webglcontextlost', function(e) { e.preventDefault(); });
    canvas.addEventListener('webglcontextrestored', function() { if (Module['calledRun']) _curbside_page_restored(); });
  }
});

// Under Node: mounts the current folder and, for each absolute path on the command line
// (`--report /tmp/r.json` or `--report=/tmp/r.json`), the nearest folder of the disk that holds it, at
// their own paths, so that what the game writes there reaches the disk. The runtime's own folders stay
// its own. A path under no folder but the root would land in memory and be lost: the run stops on it.
function curbsideMountNode() {
  var fs = require('fs'), path = require('path');
  var own = /^\/(dev|proc|curbside)(\/|$)/;
  var folderOf = function(p) {
    for (var at = path.resolve(p); at !== '/'; at = path.dirname(at)) {
      try {
        if (fs.statSync(at).isDirectory()) return at;
      } catch (e) {}
    }
    return null;
  };
  var cwd = process.cwd(), folders = cwd === '/' ? [] : [cwd];
  process.argv.slice(2).forEach(function(arg) {
    var value = arg.replace(/^--[^=]*=/, '');
    if (value.charAt(0) !== '/' || own.test(value)) return;
    var folder = folderOf(value);
    if (!folder) {
      process.stderr.write('curbside: cannot reach ' + value + ': no folder of the disk holds it\n');
      process.exit(2);
    }
    folders.push(folder);
  });
  // A folder inside another is reached through the other's mount.
  folders.sort(function(a, b) { return a.length - b.length; }).forEach(function(folder, i) {
    if (folders.slice(0, i).some(function(o) { return folder === o || folder.indexOf(o + '/') === 0; })) return;
    FS.mkdirTree(folder);
    FS.mount(NODEFS, {root: folder}, folder);
  });
  FS.chdir(cwd);
}

// In the page: the service worker that keeps this build for offline play (sw.js), registered once the
// build's files are in, so that it copies them from the browser's cache rather than the network. A
// visit that a kept build serves asks the server for a newer one, which the next visit then starts.
if (typeof window === 'object' && navigator.serviceWorker && /^https?:$/.test(location.protocol)) {
  Module['postRun'] = [].concat(Module['postRun'] || [], function() {
    navigator.serviceWorker.register('sw.js')
      .then(function(registration) { return registration.active && registration.update(); })
      .catch(function(e) { console.log('curbside: no offline copy or update (' + e.message + ')'); });
  });
}
