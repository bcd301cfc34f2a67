// The browser's side of the web backends (declared in engine/web/web_bindings.h). Canvases, images
// and requests are numbered handles kept in CurbsideWeb (web/pre.js); 0 means none.
mergeInto(LibraryManager.library, {
  // SDL's Web Audio calls these from its own code.
  curbside_in_page__deps: ['$autoResumeAudioContext', '$dynCall'],
  curbside_in_page: function() {
    return typeof document !== 'undefined' ? 1 : 0;
  },

  curbside_page_param: function(name, out, size) {
    if (typeof location === 'undefined') return 0;
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    stringToUTF8(value, out, size);
    return 1;
  },

  // SDL hands its new audio context here (in place of the runtime's, which resumes it only on a key,
  // a mouse press or a touch's start, none of which lets sound start).
  $autoResumeAudioContext: function(ctx) {
    CurbsideWeb.keepAudio(ctx);
  },

  // The drawing buffer's pixels per CSS pixel, by which SDL sizes the canvas: the device's, capped.
  emscripten_get_device_pixel_ratio: function() {
    return CurbsideWeb.pixelRatio();
  },

  curbside_report_state: function(json) {
    CurbsideWeb.report(JSON.parse(UTF8ToString(json)));
  },

  curbside_report_frame: function(ms) {
    var work = CurbsideWeb.frameWork;
    work.push(ms);
    if (work.length > 600) work.splice(0, work.length - 600);
  },

  curbside_canvas_new: function(width, height) {
    return CurbsideWeb.newCanvas(width, height);
  },

  curbside_canvas_free: function(canvas) {
    delete CurbsideWeb.canvases[canvas];
  },

  curbside_canvas_from_pixels: function(rgba, width, height) {
    var id = CurbsideWeb.newCanvas(width, height);
    if (!id) return 0;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer.slice(rgba, rgba + width * height * 4));
    CurbsideWeb.canvases[id].ctx.putImageData(new ImageData(pixels, width, height), 0, 0);
    return id;
  },

  curbside_canvas_read: function(canvas, rgba, width, height) {
    var c = CurbsideWeb.canvases[canvas];
    if (!c) return;
    HEAPU8.set(c.ctx.getImageData(0, 0, width, height).data, rgba);
  },

  curbside_canvas_draw: function(target, source, x, y, w, h) {
    var t = CurbsideWeb.canvases[target], s = CurbsideWeb.canvases[source];
    if (!t || !s || w <= 0 || h <= 0) return;
    t.ctx.drawImage(s.canvas, x, y, w, h);
  },

  curbside_canvas_disc: function(target, soft, x, y, w, h) {
    var t = CurbsideWeb.canvases[target];
    if (!t) return;
    var ctx = t.ctx;
    ctx.save();
    if (!soft) {
      ctx.fillStyle = '#fff';
      ctx.fillRect(x, y, w, h);
    } else {
      ctx.translate(x + w / 2, y + h / 2);
      ctx.scale(w / 2, h / 2);
      var g = ctx.createRadialGradient(0, 0, 0, 0, 0, 1);
      g.addColorStop(0, 'rgba(255,255,255,1)');
      g.addColorStop(0.5, 'rgba(255,255,255,0.85)');
      g.addColorStop(1, 'rgba(255,255,255,0)');
      ctx.fillStyle = g;
      ctx.beginPath();
      ctx.arc(0, 0, 1, 0, 2 * Math.PI);
      ctx.fill();
    }
    ctx.restore();
  },

  curbside_svg_decode: function(text, length) {
    var image = CurbsideWeb.decodeSvg(HEAPU8.slice(text, text + length));
    return image ? CurbsideWeb.addImage(image) : 0;
  },

  curbside_svg_ready: function(image) {
    var img = CurbsideWeb.images[image];
    return img && img.complete && img.naturalWidth > 0 ? 1 : 0;
  },

  curbside_svg_free: function(image) {
    delete CurbsideWeb.images[image];
  },

  curbside_svg_draw: function(target, image, x, y, w, h) {
    var t = CurbsideWeb.canvases[target], img = CurbsideWeb.images[image];
    if (!t || !img || !img.complete || !img.naturalWidth || w <= 0 || h <= 0) return;
    t.ctx.drawImage(img, x, y, w, h);
  },

  curbside_text: function(text, px, r, g, b, bold, align, wrap, spacing, or, og, ob, oa, ow, info,
                          placeholders) {
    var laid = CurbsideWeb.layText(UTF8ToString(text), px, bold, align, wrap, spacing, oa > 0 ? ow * px : 0);
    if (!laid) return 0;
    var id = CurbsideWeb.newCanvas(laid.width, laid.height);
    if (!id) return 0;
    var boxes = CurbsideWeb.drawText(CurbsideWeb.canvases[id].ctx, laid, px, bold,
                                     CurbsideWeb.css(r, g, b, 1), oa > 0 ? CurbsideWeb.css(or, og, ob, oa) : null,
                                     ow * px);
    HEAPF64[info >> 3] = laid.width;
    HEAPF64[(info >> 3) + 1] = laid.height;
    for (var i = 0; i < placeholders && i < boxes.length; i++) {
      HEAPF64[(info >> 3) + 2 + 3 * i] = boxes[i][0];
      HEAPF64[(info >> 3) + 3 + 3 * i] = boxes[i][1];
      HEAPF64[(info >> 3) + 4 + 3 * i] = boxes[i][2];
    }
    return id;
  },

  curbside_url_allowed: function(url) {
    try {
      var u = new URL(UTF8ToString(url));
      var loopback = u.hostname === '127.0.0.1' || u.hostname === '[::1]';
      return u.protocol === 'https:' || (u.protocol === 'http:' && loopback) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  curbside_post: function(id, url, form, timeoutMs) {
    CurbsideWeb.post(id, UTF8ToString(url), UTF8ToString(form), timeoutMs);
  },

  curbside_post_abort: function(id) {
    var request = CurbsideWeb.requests[id];
    if (request) request.abort();
  },

  curbside_online: function() {
    return typeof navigator !== 'undefined' && navigator.onLine ? 1 : 0;
  },

  curbside_open: function(url) {
    if (typeof window === 'undefined') return 0;
    var opened = window.open(UTF8ToString(url), '_blank');
    if (!opened) return 0;
    opened.opener = null;
    return 1;
  },
});
