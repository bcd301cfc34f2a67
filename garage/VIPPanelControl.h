#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

/// The VIP offer panel: the floating VIP cars, the perks and the terms, with close and access buttons.
class VIPPanelControl : public engine::Component {
public:
    /// The offer panel of the scene.
    static inline engine::SingleInstance<VIPPanelControl> Instance;

    /// The VIP car pictures.
    std::vector<engine::Ref<engine::RectTransform>> VIPCars;
    /// The floats have been started.
    bool animationSet = false;
    /// The tall-screen layout has been applied.
    bool longDeviceSet = false;
    /// The car row and the list of perks.
    engine::Ref<engine::GameObject> VIPCarPanel, PerkPanel;
    /// The two text blocks at the bottom.
    engine::Ref<engine::RectTransform> SubTerm, TermsAndUse;

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;

    /// Bound to the close button.
    void OnCloseButtonPressed();
    /// Bound to the access button: its click sound.
    void OnVIPAccessButtonPressed();
    /// Opens a terms page in the web view when the device has network access.
    void OpenUrl(const std::string& url);
};
