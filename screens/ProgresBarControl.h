#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"

namespace engine {
class GridLayout;
class Image;
class RectTransform;
} // namespace engine

class TaxiState;

/// The HUD's progress bar: one cell per passenger (the object's children), coloured as each passenger
/// boards and alights, and the level indicators at both ends.
class ProgresBarControl : public engine::Component {
public:
    /// The bar of the scene, set when it is created.
    static inline engine::SingleInstance<ProgresBarControl> Instance;

    /// Grid layout of the bar.
    engine::Ref<engine::GridLayout> gl;
    /// The taxi.
    engine::Ref<TaxiState> Car;
    /// Cell colours: waiting, picked up, dropped.
    engine::Color idleColor{};
    engine::Color PickUpColor{};
    engine::Color DropColor{};
    /// Images at the bar's two ends.
    engine::Ref<engine::Image> startLevelIndicator;
    engine::Ref<engine::Image> EndLevelIndicator;
    /// The level number badges, each with a text child.
    engine::Ref<engine::Image> NumberPanel1;
    engine::Ref<engine::Image> NumberPanel2;
    /// The rectangle holding the bar.
    engine::Ref<engine::RectTransform> ProgressPanel;

    void awake() override;
    void onDestroy() override;
    /// Slides the bar in and shows one idle cell per passenger.
    void StartProgressBarActivity();
    /// Colours the cell of the passenger just dropped (true) or picked up (false).
    void ProgressBarActivity(bool dropped);
    /// Marks the start (true) or the end (false) of the level as reached.
    void startEndControl(bool start);
    /// Hides the bar, its badges and its cells at once.
    void FadeProgressPanel();
};
