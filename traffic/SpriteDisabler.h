#pragma once

#include "engine/core/component.h"

/// A road sprite that bobs back and forth and pops away when the taxi drives over it.
class SpriteDisabler : public engine::Component {
public:
    /// Visible, and pops away at the taxi's touch; otherwise hidden.
    bool disableOnColllide = false;
    /// Bobs along the local x (or y) axis.
    bool UpdownAnimationX = false;
    bool UpdownAnimationY = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
