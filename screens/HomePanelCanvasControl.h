#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

/// The canvas of the home screen's app-wide part: kept once across scene loads.
class HomePanelCanvasControl : public engine::Component {
public:
    /// The one kept canvas.
    static inline HomePanelCanvasControl* Instance = nullptr;

    void awake() override;
    void onDestroy() override;
};
