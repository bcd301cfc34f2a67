#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

/// The start line: fades out with its label when the taxi drives over it.
class StartLineControl : public engine::Component {
public:
    /// Seconds of the fade.
    float TimeToAnimate = 0.5f;
    /// Object whose sprite colour the label follows.
    engine::Ref<engine::GameObject> FadeObject;

    /// The label (first child's text) takes the fade object's colour.
    void update() override;
    /// The taxi crossed the line: fade the line, the fade object and shrink the label.
    void onTriggerEnter(engine::Collider& other) override;
};
