/*
 * Draws the pause and mute marks straight onto the SDL renderer, over whatever the frame already
 * holds. drawKeyMarks picks the place, works out one scale unit from it and hands that to
 * pauseMark and muteMark, which lay out their shapes in multiples of the unit. It has to run after
 * the frame is drawn and before it is presented.
 */
#include "app/key_marks.h"

#include <SDL.h>
#include <algorithm>

namespace {

void fill(SDL_Renderer* r, float x, float y, float w, float h) {
    const SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(r, &rect);
}

void thickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, int width) {
    // Thickness comes from copies shifted sideways, from -width/2 to width/2 inclusive, so a width
    // of 4 draws five lines.
    for (int i = -width / 2; i <= width / 2; ++i) {
        SDL_RenderDrawLineF(r, x0 + static_cast<float>(i), y0, x1 + static_cast<float>(i), y1);
    }
}

/// Two bars, 6 units wide in all, 10 high, from (x, y).
void pauseMark(SDL_Renderer* r, float x, float y, float unit) {
    SDL_SetRenderDrawColor(r, 255, 255, 255, 235);
    fill(r, x, y, 2 * unit, 10 * unit);
    fill(r, x + 4 * unit, y, 2 * unit, 10 * unit);
}

/// A speaker, its cone widening to the right, with a red stroke across it: 12 units wide, 10 high.
void muteMark(SDL_Renderer* r, float x, float y, float unit) {
    SDL_SetRenderDrawColor(r, 20, 24, 38, 170);
    fill(r, x, y, 12 * unit, 10 * unit);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    fill(r, x + 2 * unit, y + 4 * unit, 3 * unit, 2 * unit);
    // Four slices build the cone, each one unit further right and two units taller. The first is 2
    // units high from y + 4, the last 8 high from y + 1, all centred on y + 5.
    for (int i = 0; i < 4; ++i) {
        const float step = static_cast<float>(i) * unit;
        fill(r, x + 5 * unit + step, y + 4 * unit - step, unit, 2 * unit + 2 * step);
    }
    SDL_SetRenderDrawColor(r, 230, 57, 70, 255);
    // The stroke keeps a width of at least 2, so it stays visible when the unit is tiny.
    thickLine(r, x + unit, y + unit, x + 11 * unit, y + 9 * unit, std::max(2, static_cast<int>(unit)));
}

} // namespace

void drawKeyMarks(SDL_Renderer* renderer, bool paused, bool muted, const SDL_FRect& spot) {
    if (!renderer || (!paused && !muted)) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_FRect place = spot;
    // A spot under one pixel counts as none. A 540x960 output then gets a strip across the top
    // that is 540 wide and 67.5 high.
    if (place.w < 1 || place.h < 1) {
        place = {0, 0, static_cast<float>(w), static_cast<float>(std::min(w, h)) / 8};
    }
    // The dimming and the marks use partial alpha, which would overwrite the picture without
    // blending.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (paused) {
        SDL_SetRenderDrawColor(renderer, 20, 24, 38, 150);
        fill(renderer, 0, 0, static_cast<float>(w), static_cast<float>(h));
    }
    // Both marks 10 units high, 2 units apart, centred in the place and filling 70% of its height.
    const float width = (paused ? 6.0f : 0.0f) + (muted ? 12.0f : 0.0f) + (paused && muted ? 2.0f : 0.0f);
    // The second limit leaves at least one unit free on each side. With both marks in the 540 by
    // 67.5 strip, width is 20 and the unit is the smaller of 4.725 and about 24.5, so the marks
    // are 47.25 pixels high.
    const float unit = std::min(place.h * 0.07f, place.w / (width + 2));
    float x = place.x + (place.w - width * unit) / 2;
    const float y = place.y + (place.h - 10 * unit) / 2;
    if (paused) {
        pauseMark(renderer, x, y, unit);
        // Moves past the 6-unit pause mark and the 2-unit gap.
        x += 8 * unit;
    }
    if (muted) {
        muteMark(renderer, x, y, unit);
    }
}
