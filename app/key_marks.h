#pragma once

struct SDL_Renderer;

struct SDL_FRect;

/// Draws over the finished frame what the P and M keys did: the screen dimmed while paused, with a pause
/// mark, and a small crossed-out speaker while the sound is off. The marks stand side by side in `spot`
/// (output pixels: where they cover no button and no road), or in the top corner without one.
void drawKeyMarks(SDL_Renderer* renderer, bool paused, bool muted, const SDL_FRect& spot);
