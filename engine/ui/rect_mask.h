#pragma once

#include "engine/core/component.h"

namespace engine {

/// Clips the drawing of its element's children to the element's rectangle, and the pointer as well:
/// children outside it neither show nor take input. Meant for unrotated elements (scroll viewports).
class RectMask : public Component {};

} // namespace engine
