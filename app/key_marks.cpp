#include "app/key_marks.h"

#include <SDL.h>
#include <algorithm>

namespace {

void fill(SDL_Renderer* r, float x, float y, float w, float h) {
    const SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(r, &rect);
}

void thickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, int width) {
    for (int i = -width / 2; i <= width / 2; ++i) {
        SDL_RenderDrawLineF(r, x0 + static_cast<float>(i), y0, x1 + static_cast<float>(i), y1);
    }
}

} // namespace

void drawKeyMarks(SDL_Renderer* renderer, bool paused, bool muted) {
    if (!renderer || (!paused && !muted)) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const float unit = static_cast<float>(std::min(w, h)) / 100.0f;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (paused) {
        SDL_SetRenderDrawColor(renderer, 20, 24, 38, 150);
        fill(renderer, 0, 0, static_cast<float>(w), static_cast<float>(h));
        const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 235);
        fill(renderer, cx - 9 * unit, cy - 12 * unit, 6 * unit, 24 * unit);
        fill(renderer, cx + 3 * unit, cy - 12 * unit, 6 * unit, 24 * unit);
    }
    if (muted) {
        // A speaker, its cone widening to the right, and a red stroke across it.
        const float x = 4 * unit, y = static_cast<float>(h) - 14 * unit;
        SDL_SetRenderDrawColor(renderer, 20, 24, 38, 170);
        fill(renderer, x - unit, y - unit, 14 * unit, 12 * unit);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        fill(renderer, x + unit, y + 3 * unit, 3 * unit, 4 * unit);
        for (int i = 0; i < 5; ++i) {
            const float step = static_cast<float>(i) * unit;
            fill(renderer, x + 4 * unit + step, y + 3 * unit - step, unit, 4 * unit + 2 * step);
        }
        SDL_SetRenderDrawColor(renderer, 230, 57, 70, 255);
        thickLine(renderer, x, y, x + 11 * unit, y + 10 * unit, std::max(2, static_cast<int>(unit)));
    }
}
