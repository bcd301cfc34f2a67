#pragma once

#include "engine/render/geometry.h"

#include <functional>

namespace engine {

class Canvas;
class Graphic;

/// Lays out a canvas (its grid layouts first) and visits every enabled graphic of its active elements in
/// drawing order, parents before children: with its map to the screen, its rectangle and the screen
/// rectangle its masks clip it to (null when unclipped).
void walkCanvas(
    Canvas& canvas,
    const std::function<void(Graphic&, const Affine2& toScreen, Rect rect, const Rect* clip)>& visit);

} // namespace engine
