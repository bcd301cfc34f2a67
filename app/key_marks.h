#pragma once

struct SDL_Renderer;

/// Draws over the finished frame what the P and M keys did: the screen dimmed with a pause mark while
/// paused, a small crossed-out speaker in the bottom corner while the sound is off.
void drawKeyMarks(SDL_Renderer* renderer, bool paused, bool muted);
