#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

/// Writes the application's version into its label.
class AppVersion : public engine::Component {
public:
    /// The label; the text on the same object when not set.
    engine::Ref<engine::Text> txtVersion;

    void awake() override;
};
