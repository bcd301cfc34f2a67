/*
 * Turns a World's renderables into a list of drawing calls and replays that list through SDL.
 * Gathering fixes the frame's column, camera map and drawing order, then has the renderables
 * append calls through the draw functions; submitting replays the calls and swaps the finished
 * frame with the one shown before. As a frame is plain data until it is submitted, it can be
 * compared with the shown one and held back when nothing, or little, has changed. Both frames hold
 * raw texture pointers owned by the cache, so replacing the cache must also drop the shown calls.
 * The rest reads the target back and encodes it as a PNG.
 */
#include "engine/render/renderer.h"

#include "engine/core/file_io.h"
#include "engine/render/camera.h"
#include "engine/render/renderable.h"
#include "engine/render/screen.h"
#include "engine/render/texture_cache.h"

#include <SDL2/SDL.h>
#ifndef CURBSIDE_WEB
#include <SDL2/SDL_image.h>
#endif
#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

std::uint8_t toByte(float v) {
    // Clamping comes first so that the cast cannot wrap: 1.2 gives 255, and 0.5 gives 127.5,
    // rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr int kFewRows = 8; // a thinner opaque run of a sprite is not worth two more draws

} // namespace

/// Tints the texture and blends it only where it can show what is under it: most of a software
/// frame's time is blending pixels, and opaque art drawn in full alpha covers them anyway.
void Renderer::copy(const TextureCache::Entry& entry, Call call, Color tint) {
    call.texture = entry.texture;
    call.r = toByte(tint.r);
    call.g = toByte(tint.g);
    call.b = toByte(tint.b);
    call.a = toByte(tint.a);
    // The test is on the rounded byte, so a tint alpha of 0.999 (254.7, rounded to 255) still
    // counts as full and skips blending.
    call.blend = entry.opaque() && call.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    frame_.calls.push_back(call);
}

// Expects a call that maps the whole texture, unturned and unflipped, and cuts it into up to three
// horizontal bands. For a 100 x 100 texture drawn 50 pixels high at y 0, with coverage rows 10 to
// 90 and opaque rows 20 to 70, the bands are 5 to 10 blended, 10 to 35 unblended and 35 to 45
// blended.
void Renderer::copyCovered(const TextureCache::Entry& entry, const Call& whole, Color tint) {
    // Only the part that shows is drawn, and its opaque rows without blending. Edges are whole pixels,
    // so that the bands meet without a seam.
    const Coverage& c = entry.coverage;
    if (c.width <= 0) {
        return;
    }
    // Screen pixels per texel, used to carry coverage edges from the texture to the screen.
    const float sx = whole.w / static_cast<float>(entry.width),
                sy = whole.h / static_cast<float>(entry.height);
    const float left = std::round(whole.x + static_cast<float>(c.x) * sx);
    const float right = std::round(whole.x + static_cast<float>(c.x + c.width) * sx);
    const auto band = [&](int y0, int y1, SDL_BlendMode mode) {
        const float top = std::round(whole.y + static_cast<float>(y0) * sy);
        const float bottom = std::round(whole.y + static_cast<float>(y1) * sy);
        // A band vanishes when the opaque run touches the end of the coverage, or when rounding
        // brings both edges to the same pixel.
        if (y1 <= y0 || bottom <= top || right <= left) {
            return;
        }
        Call call = whole;
        call.wholeSource = false;
        call.srcX = c.x;
        call.srcY = y0;
        call.srcW = c.width;
        call.srcH = y1 - y0;
        call.x = left;
        call.y = top;
        call.w = right - left;
        call.h = bottom - top;
        copy(entry, call, tint);
        // `copy` chose the mode from the opacity of the entire texture; the band knows its own
        // rows, so it overrides the call just pushed.
        frame_.calls.back().blend = mode;
    };
    const int bottom = c.y + c.height;
    // With a tint alpha below 255 even opaque rows show what is under them, so one blended band
    // does for all rows.
    if (toByte(tint.a) < 255 || c.opaqueBottom - c.opaqueTop < kFewRows) {
        band(c.y, bottom, SDL_BLENDMODE_BLEND);
        return;
    }
    band(c.y, c.opaqueTop, SDL_BLENDMODE_BLEND);
    band(c.opaqueTop, c.opaqueBottom, SDL_BLENDMODE_NONE);
    band(c.opaqueBottom, bottom, SDL_BLENDMODE_BLEND);
}

bool Renderer::Frame::sameAs(const Frame& other) const {
    // Vertices are compared as bytes, after their counts, so that `memcmp` stays inside both
    // arrays and is not handed the null data of an empty one.
    return width == other.width && height == other.height && column == other.column &&
           backdrop == other.backdrop && background == other.background && calls == other.calls &&
           vertices.size() == other.vertices.size() &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

Color FrameImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // The cast comes before the product, so a large image does not overflow int. In an image 100
    // wide, pixel (3, 2) starts at byte (200 + 3) * 4 = 812.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Renderer::Renderer(World& world, SDL_Renderer* target)
    : world_(world), target_(target), cache_(std::make_unique<TextureCache>(target)) {
    // Renderables enabled before this renderer existed had nothing to join, so those already
    // active are collected here.
    for (GameObject* object : world.objects()) {
        for (const auto& component : object->components()) {
            if (auto* r = dynamic_cast<Renderable*>(component.get()); r && r->isActiveAndEnabled()) {
                add(*r);
            }
        }
    }
}

Renderer::~Renderer() = default;

void Renderer::retarget(SDL_Renderer* target) {
    shown_.calls.clear(); // its textures go with the cache
    // The emptied `shown_` no longer tells what the output holds, so the next `drawIfChanged` has
    // to draw whatever it gathers.
    invalid_ = true;
    // The old textures are freed here, while the renderer they were made with still exists and
    // before the new cache is built.
    cache_.reset();
    target_ = target;
    cache_ = std::make_unique<TextureCache>(target);
    // The setting lives in the cache, so a new cache has to be told again; a negative budget means
    // it was not asked for.
    if (standInBudget_ >= 0) {
        cache_->allowStandIns(standInBudget_);
    }
}

void Renderer::allowStandIns(double rasterBudget) {
    standInBudget_ = rasterBudget;
    cache_->allowStandIns(rasterBudget);
}

void Renderer::add(Renderable& renderable) {
    // A second entry for the same renderable would draw it twice a frame, so adding it again does
    // nothing.
    if (std::find(renderables_.begin(), renderables_.end(), &renderable) == renderables_.end()) {
        renderables_.push_back(&renderable);
    }
}

void Renderer::remove(Renderable& renderable) {
    // The list holds raw pointers, so a renderable has to be taken out before it is destroyed.
    // Removing one that is not listed does nothing.
    renderables_.erase(std::remove(renderables_.begin(), renderables_.end(), &renderable),
                       renderables_.end());
}

void Renderer::frameEnd() {
    if (drawOnFrameEnd) {
        draw();
    }
}

void Renderer::draw() {
    gather();
    submit();
}

bool Renderer::drawIfChanged() {
    gather();
    // `shown_` stays as it was when a frame is left out, so slow changes add up against the last
    // frame drawn, not the last one gathered.
    if (!invalid_ && frame_.sameAs(shown_)) {
        return false;
    }
    // With `smallChangeFrames_` at 4 and the last draw at frame 100, small changes wait through
    // frames 101 to 103 and are drawn at 104. The cheap count is tested first, because
    // `smallChange` hashes and sorts both call lists.
    if (!invalid_ && smallChangeFrames_ > 1 && world_.time().frameCount - shownFrame_ < smallChangeFrames_ &&
        smallChange()) {
        return false;
    }
    submit();
    return true;
}

namespace {

/// A hash of everything a call draws with (equal calls have equal keys).
template <class Call> std::uint64_t keyOf(const Call& c) {
    std::uint64_t key = 1469598103934665603ull;
    // Fields are hashed one by one rather than as the whole struct, whose padding bytes have no
    // set value and could give equal calls different keys.
    const auto mix = [&key](const auto& field) {
        unsigned char bytes[sizeof field];
        std::memcpy(bytes, &field, sizeof field);
        for (const unsigned char b : bytes) {
            key = (key ^ b) * 1099511628211ull;
        }
    };
    // All fields that `operator==` compares are mixed in below. A field added to Call must be
    // added here too, or `smallChange` will not see it differ.
    mix(c.kind);
    mix(reinterpret_cast<std::uintptr_t>(c.texture));
    mix(c.wholeSource);
    mix(c.centred);
    for (const int v : {c.srcX, c.srcY, c.srcW, c.srcH, c.flip, c.blend}) {
        mix(v);
    }
    for (const float v : {c.x, c.y, c.w, c.h, c.centreX, c.centreY}) {
        mix(v);
    }
    mix(c.angle);
    for (const std::uint8_t v : {c.r, c.g, c.b, c.a}) {
        mix(v);
    }
    mix(c.firstVertex);
    mix(c.vertexCount);
    return key;
}

} // namespace

bool Renderer::smallChange() {
    const Frame& a = frame_;
    const Frame& b = shown_;
    // These differences have no call rectangle to measure, so they count as large. Triangle calls
    // refer to vertices by index, which is why the vertex arrays must match before the calls are
    // compared.
    if (a.width != b.width || a.height != b.height || !(a.column == b.column) ||
        !(a.backdrop == b.backdrop) || !(a.background == b.background) ||
        a.vertices.size() != b.vertices.size() ||
        (!a.vertices.empty() &&
         std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(SDL_Vertex)) != 0)) {
        return false;
    }
    // Sorting by key lets the two lists be walked side by side; the index leads back to the call.
    // The output vectors are members, so their storage is reused.
    const auto keys = [](const Frame& f, std::vector<std::pair<std::uint64_t, std::uint32_t>>& out) {
        out.clear();
        for (std::size_t i = 0; i < f.calls.size(); ++i) {
            out.emplace_back(keyOf(f.calls[i]), static_cast<std::uint32_t>(i));
        }
        std::sort(out.begin(), out.end());
    };
    keys(a, frameKeys_);
    keys(b, shownKeys_);
    // The box starts inside out, so that the first call sets all four sides and an untouched box
    // can be recognised afterwards.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    const auto changed = [&](const Call& c) {
        left = std::min(left, std::min(c.x, c.x + c.w));
        right = std::max(right, std::max(c.x, c.x + c.w));
        top = std::min(top, std::min(c.y, c.y + c.h));
        bottom = std::max(bottom, std::max(c.y, c.y + c.h));
    };
    // The calls of one frame that the other has not: a walk of both sorted key lists.
    std::size_t i = 0, j = 0;
    while (i < frameKeys_.size() || j < shownKeys_.size()) {
        // The smaller key is missing from the other list. With keys 3, 5, 9 gathered and 3, 7, 9
        // shown, 5 and 7 are reported. A sprite that moved is reported from both frames, so the
        // box takes in its old place and its new one.
        if (j == shownKeys_.size() || (i < frameKeys_.size() && frameKeys_[i].first < shownKeys_[j].first)) {
            changed(a.calls[frameKeys_[i++].second]);
        } else if (i == frameKeys_.size() || shownKeys_[j].first < frameKeys_[i].first) {
            changed(b.calls[shownKeys_[j++].second]);
        } else {
            ++i;
            ++j;
        }
    }
    if (right < left) {
        return true; // the same calls in another order
    }
    // For a column of 800 x 1600 pixels the limit is 160,000 square pixels, so a box of 400 x 400
    // just passes.
    const float area = static_cast<float>(a.column.width * a.column.height);
    return (right - left) * (bottom - top) <= kSmallChange * area;
}

void Renderer::gather() {
    cache_->beginFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    const Rect column = Screen::portraitColumn({static_cast<float>(w), static_cast<float>(h)}, widestShape);
    column_ = column;
    output_ = {column.width, column.height};
    // Set before the renderables run, so that layout reading Screen sees the size of this frame.
    Screen::setSize(static_cast<int>(column.width), static_cast<int>(column.height));

    camera_ = Camera::main(world_);
    if (camera_) {
        worldToScreen_ = camera_->worldToScreenMatrix(output_);
        pixelsPerUnit_ = camera_->pixelsPerUnit(output_.y);
    } else {
        pixelsPerUnit_ = output_.y / 10.0f;
        // A camera of size 5 shows 10 units from top to bottom. On a column of 800 x 1600 that is
        // 160 pixels per unit, and world (1, 1) lands at (560, 640); the negative scale turns y
        // downwards.
        worldToScreen_ = {pixelsPerUnit_, 0, 0, -pixelsPerUnit_, output_.x / 2, output_.y / 2};
    }
    frame_.width = w;
    frame_.height = h;
    frame_.column = column;
    frame_.backdrop = backdrop;
    frame_.background = camera_ ? camera_->backgroundColor : Camera{}.backgroundColor;
    frame_.calls.clear();
    frame_.vertices.clear();

    // Sorting and walking a copy keeps the loop valid if a renderable joins or leaves while
    // drawing; such a change takes effect in the next frame's order.
    order_.assign(renderables_.begin(), renderables_.end());
    // Serials are unique, so the order is total and a plain sort (which needs no buffer) is stable.
    std::sort(order_.begin(), order_.end(), [](const Renderable* a, const Renderable* b) {
        if (a->overlay() != b->overlay()) {
            return !a->overlay();
        }
        if (a->sortingOrder() != b->sortingOrder()) {
            return a->sortingOrder() < b->sortingOrder();
        }
        return a->serial() < b->serial();
    });
    clipped_ = false;
    for (Renderable* r : order_) {
        r->render(*this);
        // A clip left set by one renderable would cut off the next; this records a call only if
        // one is in force.
        setClip(nullptr);
    }
    cache_->endFrame();
}

void Renderer::submit() {
    const Frame& f = frame_;
    // SDL keeps its viewport and clip between frames, so whatever earlier drawing left behind is
    // lifted first.
    SDL_RenderSetViewport(target_, nullptr);
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    // Without side bars the background fill covers the whole output, and the clear can be skipped.
    if (f.column.width < static_cast<float>(f.width)) {
        SDL_SetRenderDrawColor(target_, toByte(f.backdrop.r), toByte(f.backdrop.g), toByte(f.backdrop.b),
                               255);
        SDL_RenderClear(target_);
    }
    // Everything below is drawn in the column's own pixels.
    const SDL_Rect viewport{static_cast<int>(f.column.x), static_cast<int>(f.column.y),
                            static_cast<int>(f.column.width), static_cast<int>(f.column.height)};
    SDL_RenderSetViewport(target_, &viewport);
    SDL_SetRenderDrawColor(target_, toByte(f.background.r), toByte(f.background.g), toByte(f.background.b),
                           255);
    const SDL_Rect whole{0, 0, viewport.w, viewport.h};
    // A fill rather than a clear, since SDL's clear ignores the viewport and would wipe the
    // backdrop at the sides.
    SDL_RenderFillRect(target_, &whole);
    // Triangles without a texture take the renderer's own blend mode, so it must be back to
    // blending before the calls run.
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);

    for (const Call& c : f.calls) {
        const SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        if (c.texture) {
            // Tint and blending are state of the texture, not of the draw, and calls may share a
            // texture. They are set again for each textured call, so one call's tint does not
            // carry over to the next.
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
        }
        switch (c.kind) {
        case Call::Kind::Copy:
            SDL_RenderCopyF(target_, c.texture, c.wholeSource ? nullptr : &src, &dst);
            break;
        case Call::Kind::CopyTurned: {
            const SDL_FPoint centre{c.centreX, c.centreY};
            // A null centre makes SDL turn the image about its middle, as sprites need; texts give
            // their pivot.
            SDL_RenderCopyExF(target_, c.texture, c.wholeSource ? nullptr : &src, &dst, c.angle,
                              c.centred ? &centre : nullptr, static_cast<SDL_RendererFlip>(c.flip));
            break;
        }
        case Call::Kind::Triangles:
            SDL_RenderGeometry(target_, c.texture, f.vertices.data() + c.firstVertex,
                               static_cast<int>(c.vertexCount), nullptr, 0);
            break;
        case Call::Kind::Clip:
            // Clip calls have no image, so their rectangle travels in the source fields.
            SDL_RenderSetClipRect(target_, &src);
            break;
        case Call::Kind::NoClip:
            SDL_RenderSetClipRect(target_, nullptr);
            break;
        }
    }
    SDL_RenderSetViewport(target_, nullptr);
    // The swap hands the older frame's vectors to the next gather for reuse. From here on `f`
    // refers to that older frame.
    std::swap(shown_, frame_);
    shownFrame_ = world_.time().frameCount;
    invalid_ = false;
}

void Renderer::drawSprite(const Sprite& sprite, const Affine2& toScreen, Rect rect, Color tint, Rect uv,
                          bool flipX, bool flipY) {
    // The empty `uv` check also guards the divisions by its width and height below.
    if (!sprite || tint.a <= 0.0f || rect.width <= 0 || rect.height <= 0 || uv.width <= 0 || uv.height <= 0) {
        return;
    }
    // One corner and two edge vectors give the size, centre and angle of the rectangle on screen.
    // The result is a turned rectangle, so a shear in the map is not reproduced.
    const Vec2 p00 = toScreen.apply({rect.x, rect.y});
    const Vec2 ex = toScreen.apply({rect.xMax(), rect.y}) - p00;
    const Vec2 ey = toScreen.apply({rect.x, rect.yMax()}) - p00;
    const float w = ex.length(), h = ey.length();
    if (w < 0.25f || h < 0.25f) {
        return;
    }
    const Vec2 centre = p00 + (ex + ey) * 0.5f;
    // Half of width plus height is at least half the diagonal, so the test holds at any angle: 30
    // x 40 gives 35 against 25. It runs before the cache lookup, so a sprite off the screen costs
    // no rasterising.
    const float reach = (w + h) / 2;
    if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > output_.x ||
        centre.y - reach > output_.y) {
        return;
    }
    // The cache is asked for the size of the whole art: a quarter of its width drawn 50 pixels
    // wide needs the art 200 wide.
    const TextureCache::Entry* entry = cache_->sprite(*sprite.source(), w / uv.width, h / uv.height);
    if (!entry) {
        return;
    }
    // Local y runs up; on the screen it runs down, so an unmirrored map has a negative cross product.
    if (ex.x * ey.y - ex.y * ey.x > 0) {
        // The angle follows `ex` alone, so a reversed `ey` has to be shown as a flip. Toggling
        // lets it cancel a flip the caller asked for.
        flipY = !flipY;
    }
    const float tw = static_cast<float>(entry->width), th = static_cast<float>(entry->height);
    // A thin slice keeps at least one texel: 0.001 of 256 texels would round to an empty source.
    const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                       std::max(1, static_cast<int>(std::lround(uv.width * tw))),
                       std::max(1, static_cast<int>(std::lround(uv.height * th)))};
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const double angle = std::atan2(ex.y, ex.x) * kRadToDeg;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const bool whole = src.x == 0 && src.y == 0 && src.w == entry->width && src.h == entry->height;
    Call call{.wholeSource = false,
              .srcX = src.x,
              .srcY = src.y,
              .srcW = src.w,
              .srcH = src.h,
              .x = dst.x,
              .y = dst.y,
              .w = dst.w,
              .h = dst.h};
    // The bands are cut along texture rows, which match screen rows only when nothing is turned or
    // flipped. An angle under 0.01 degrees moves the far end of a 1000-pixel edge by less than 0.2
    // pixels, so it counts as none.
    if (std::fabs(angle) < 0.01 && flip == 0 && whole) {
        copyCovered(*entry, call, tint);
        return;
    }
    if (std::fabs(angle) >= 0.01 || flip != 0) {
        call.kind = Call::Kind::CopyTurned;
        call.angle = angle;
        call.flip = flip;
    }
    copy(*entry, call, tint);
}

void Renderer::drawSlicedSprite(const Sprite& sprite, const Affine2& toScreen, Rect rect, Color tint,
                                float borderScale) {
    if (!sprite || tint.a <= 0.0f) {
        return;
    }
    // Local y runs up, so the top left corner on screen comes from `yMax`. A mirrored map puts `b`
    // before `a` and falls to the stretched drawing below.
    const Vec2 a = toScreen.apply({rect.x, rect.yMax()});
    const Vec2 b = toScreen.apply({rect.xMax(), rect.y});
    const Sprite::Border border = sprite.border();
    // Sliced drawing keeps to axis-aligned rectangles; anything turned is drawn stretched.
    if (std::fabs(toScreen.b) > 1e-4f || std::fabs(toScreen.c) > 1e-4f || b.x <= a.x || b.y <= a.y) {
        drawSprite(sprite, toScreen, rect, tint);
        return;
    }
    const Vec2 art = sprite.pixelSize();
    const TextureCache::Entry* entry =
        cache_->sprite(*sprite.source(), art.x * borderScale, art.y * borderScale);
    if (!entry) {
        return;
    }
    const float tw = static_cast<float>(entry->width), th = static_cast<float>(entry->height);
    const float sx = tw / art.x, sy = th / art.y;
    // The space the borders must share. Borders of 20 and 20 art pixels at scale 2 want 80 pixels;
    // in a width of 60 the fit is 0.75, so they take 30 each and the middle column is empty.
    const float dw = b.x - a.x, dh = b.y - a.y;
    // Borders shrink together when the rectangle is smaller than both of them.
    const float fit = std::min({1.0f, dw / std::max(1e-3f, (border.left + border.right) * borderScale),
                                dh / std::max(1e-3f, (border.top + border.bottom) * borderScale)});
    // Four cuts per axis make a 3 x 3 grid: with the fit at 1 the corners keep their scale, the
    // edges stretch along one axis and the centre along both.
    const float srcX[4] = {0, border.left * sx, tw - border.right * sx, tw};
    const float srcY[4] = {0, border.top * sy, th - border.bottom * sy, th};
    // Whole-pixel edges, so that neighbouring pieces meet without a seam.
    const float dstX[4] = {std::round(a.x), std::round(a.x + border.left * borderScale * fit),
                           std::round(b.x - border.right * borderScale * fit), std::round(b.x)};
    const float dstY[4] = {std::round(a.y), std::round(a.y + border.top * borderScale * fit),
                           std::round(b.y - border.bottom * borderScale * fit), std::round(b.y)};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const int sx0 = static_cast<int>(std::lround(srcX[i])),
                      sy0 = static_cast<int>(std::lround(srcY[j]));
            const Call call{.wholeSource = false,
                            .srcX = sx0,
                            .srcY = sy0,
                            .srcW = static_cast<int>(std::lround(srcX[i + 1])) - sx0,
                            .srcH = static_cast<int>(std::lround(srcY[j + 1])) - sy0,
                            .x = dstX[i],
                            .y = dstY[j],
                            .w = dstX[i + 1] - dstX[i],
                            .h = dstY[j + 1] - dstY[j]};
            // Pieces are empty where the sprite has no border on a side or the borders have used
            // up all the room.
            if (call.srcW > 0 && call.srcH > 0 && call.w > 0 && call.h > 0) {
                copy(*entry, call, tint);
            }
        }
    }
}

void Renderer::drawTriangles(const std::vector<ScreenVertex>& vertices, const Sprite* sprite,
                             Vec2 spritePixels) {
    if (vertices.size() < 3) {
        return;
    }
    // The call keeps an index, not a pointer, because `frame_.vertices` may move as later meshes
    // are appended.
    Call call{.kind = Call::Kind::Triangles,
              .blend = SDL_BLENDMODE_BLEND, // vertex colours may carry alpha: always blended
              .firstVertex = static_cast<std::uint32_t>(frame_.vertices.size()),
              .vertexCount = static_cast<std::uint32_t>(vertices.size())};
    if (sprite && *sprite) {
        const TextureCache::Entry* entry = cache_->sprite(*sprite->source(), spritePixels.x, spritePixels.y);
        // Leaving before any vertex is pushed keeps the frame free of vertices that no call uses.
        if (!entry) {
            return;
        }
        call.texture = entry->texture;
    }
    for (const ScreenVertex& v : vertices) {
        frame_.vertices.push_back(
            {{v.position.x, v.position.y},
             {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)},
             {v.uv.x, v.uv.y}});
    }
    frame_.calls.push_back(call);
}

Vec2 Renderer::measureText(const TextRequest& request) {
    const TextureCache::Entry* entry = cache_->text(request);
    return entry ? Vec2{static_cast<float>(entry->width), static_cast<float>(entry->height)} : Vec2{};
}

void Renderer::drawText(const TextRequest& request, Vec2 screenPosition, Vec2 pivot, float angle,
                        float alpha) {
    if (alpha <= 0.0f) {
        return;
    }
    float scale = 1;
    // The image is drawn at the entry's size times `scale`, which stays 1 unless the cache changes
    // it.
    const TextureCache::Entry* entry = cache_->text(request, &scale);
    if (!entry) {
        return;
    }
    const float w = static_cast<float>(entry->width) * scale, h = static_cast<float>(entry->height) * scale;
    // A 100 x 20 text with pivot (0.5, 1) at (200, 300) starts at (150, 280), so the middle of its
    // bottom edge sits on the point.
    const SDL_FRect dst{screenPosition.x - pivot.x * w, screenPosition.y - pivot.y * h, w, h};
    const float reach = w + h; // turned about its pivot, it stays within this of it
    if (screenPosition.x + reach < 0 || screenPosition.y + reach < 0 ||
        screenPosition.x - reach > output_.x || screenPosition.y - reach > output_.y) {
        return;
    }
    Call call{.texture = entry->texture,
              .x = dst.x,
              .y = dst.y,
              .w = dst.w,
              .h = dst.h,
              .a = toByte(alpha),
              .blend = SDL_BLENDMODE_BLEND};
    if (std::fabs(angle) >= 0.01f) {
        call.kind = Call::Kind::CopyTurned;
        call.angle = angle;
        call.centred = true;
        // SDL measures the centre from the destination's corner, so this is the same point as
        // `screenPosition` and the pivot stays put while the text turns.
        call.centreX = pivot.x * w;
        call.centreY = pivot.y * h;
    }
    frame_.calls.push_back(call);
}

void Renderer::setClip(const Rect* screenRect) {
    if (!screenRect) {
        if (clipped_) {
            frame_.calls.push_back({.kind = Call::Kind::NoClip});
            clipped_ = false;
        }
        return;
    }
    // Rounded outwards, so that pixels partly inside stay visible: 10.4 to 20.2 becomes 10 to 21.
    // A new clip replaces the one before rather than narrowing it.
    const int x0 = static_cast<int>(std::floor(screenRect->x)),
              y0 = static_cast<int>(std::floor(screenRect->y));
    const int x1 = static_cast<int>(std::ceil(screenRect->xMax())),
              y1 = static_cast<int>(std::ceil(screenRect->yMax()));
    frame_.calls.push_back({.kind = Call::Kind::Clip,
                            .srcX = x0,
                            .srcY = y0,
                            .srcW = std::max(0, x1 - x0),
                            .srcH = std::max(0, y1 - y0)});
    clipped_ = true;
}

FrameImage Renderer::readPixels() const {
    FrameImage image;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // Rows are packed without gaps, four bytes a pixel. Call it before the frame is presented, as
    // SDL does not keep the back buffer's contents after that.
    SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4);
    return image;
}

#ifndef CURBSIDE_WEB
namespace {

// SDL_image writes the PNG through this into memory; the file is then written in one checked go.
SDL_RWops* memoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    // The writer borrows the string, which must outlive it.
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* ops) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ops, Sint64 offset, int whence) -> Sint64 {
        auto& buffer = *static_cast<std::string*>(ops->hidden.unknown.data1);
        // Only the queries a writer makes: where it is (offset 0 from here or from the end).
        return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)
                   ? static_cast<Sint64>(buffer.size())
                   : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ops->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not bytes.
        return count;
    };
    rw->close = [](SDL_RWops* ops) -> int {
        // Frees the writer alone; the string belongs to the caller.
        SDL_FreeRW(ops);
        return 0;
    };
    return rw;
}

} // namespace
#endif

bool Renderer::savePng(const std::filesystem::path& path, std::string* error) const {
#ifdef CURBSIDE_WEB
    // The page's screenshots are taken of its canvas.
    (void)path;
    if (error) {
        *error = "the browser build takes its screenshots of the page's canvas";
    }
    return false;
#else
    FrameImage image = readPixels();
    // The surface uses the image's pixels without copying them, so `image` has to live until the
    // surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    std::string png, why;
    SDL_RWops* out = surface ? memoryWriter(png) : nullptr;
    // The last argument makes SDL_image close the writer, so it is not freed here.
    bool ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    if (!ok) {
        why = std::string("cannot encode the PNG: ") + SDL_GetError();
    } else {
        // The file is written after encoding has succeeded, so a failed encoding leaves an
        // existing file at `path` untouched.
        ok = writeWholeFile(path, png, why);
    }
    SDL_FreeSurface(surface);
    if (!ok && error) {
        *error = why;
    }
    return ok;
#endif
}

} // namespace engine
