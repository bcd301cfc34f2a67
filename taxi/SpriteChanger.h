#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite.h"

/// Swaps the object's sprite for an alternative one (the short destination pop-up).
class SpriteChanger : public engine::Component {
public:
    /// The alternative sprite.
    engine::Sprite sprite;

    /// Puts `sprite` on the object's own sprite renderer.
    void ChangeSprite();
};
