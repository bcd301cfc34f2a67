#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"

/// The canvas of the home screen's app-wide part: kept once across scene loads.
class HomePanelCanvasControl : public engine::Component {
public:
    /// The one kept canvas.
    static inline engine::SingleInstance<HomePanelCanvasControl> Instance;

    void awake() override;
    void onDestroy() override;
};
