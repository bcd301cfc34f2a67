#pragma once

// The browser's side of the web backends (web/curbside_lib.js). Canvases, images and requests are
// numbered handles; 0 (or a negative count) means "none" or "not available here" (under Node, say).

#include <cstddef>

extern "C" {

// Saved progress in the page's localStorage (web/storage_lib.js): one item named `file`, a JSON object
// of the entries, and the "<file>#<key>" items of earlier builds.
/// 1 when the page may use localStorage (reading it needs no room in the quota).
int curbside_storage_available();
/// Calls back `curbside_storage_entry(context, "<file>#<key>", value)` for each entry, the earlier
/// builds' items first; an unreadable whole item comes as "<file>#".
void curbside_storage_read(const char* file, void* context);
/// Replaces the item `file` with `value` (then removes the earlier builds' items): 1 when written; 0
/// with the browser's message in `error` (up to `errorSize` bytes) when not, and nothing changed.
int curbside_storage_write(const char* file, const char* value, char* error, int errorSize);

// 2D canvases, straight-alpha RGBA in and out.
int curbside_canvas_new(int width, int height);
void curbside_canvas_free(int canvas);
int curbside_canvas_from_pixels(const unsigned char* rgba, int width, int height);
void curbside_canvas_read(int canvas, unsigned char* rgba, int width, int height);
void curbside_canvas_draw(int target, int source, double x, double y, double w, double h);
void curbside_canvas_disc(int target, int soft, double x, double y, double w, double h);

// SVG art decoded by the browser (in the background: ready a few frames later); 0 under Node.
int curbside_svg_decode(const char* text, int length);
int curbside_svg_ready(int image);
void curbside_svg_free(int image);
void curbside_svg_draw(int target, int image, double x, double y, double w, double h);

/// Lays out and draws a text into a new canvas. `info` receives width, height and, per placeholder
/// (U+FFFC) in order, its box's x, y and height: 2 + 3 * placeholders doubles.
int curbside_text(const char* text, double pixelSize, double r, double g, double b, int bold, int align,
                  double wrapWidth, double lineSpacing, double outlineR, double outlineG, double outlineB,
                  double outlineA, double outlineWidth, double* info, int placeholders);

/// Starts a form post with fetch; calls back `curbside_post_done(id, status, body, length, error)`.
void curbside_post(int id, const char* url, const char* form, int timeoutMs);
void curbside_post_abort(int id);
/// 1 for https, and for http to the loopback address.
int curbside_url_allowed(const char* url);
/// Opens an address in a new tab; 1 when the browser let it open.
int curbside_open(const char* url);
}

extern "C" {
/// 1 in a browser page, 0 under Node.
int curbside_in_page();
/// The page address's query parameter `name` into `out` (up to `size` bytes); 0 when absent.
int curbside_page_param(const char* name, char* out, int size);
/// Tells the page what the game's state is, as JSON (read by the page's tests and tools).
void curbside_report_state(const char* json);
/// How long the last frame's work took, in milliseconds (the page keeps the last few hundred).
void curbside_report_frame(double milliseconds);
}

extern "C" {
/// navigator.onLine: 1 when the browser thinks it is online.
int curbside_online();
}
