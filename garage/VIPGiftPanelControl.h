#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

/// The VIP gift: pops in, pays 250 cash once on collect with a money effect, then pops out.
class VIPGiftPanelControl : public engine::Component {
public:
    /// Cash of one gift.
    static constexpr int kGift = 250;

    /// The inner panel that pops in and out.
    engine::Ref<engine::GameObject> Panel;
    /// Collects the gift.
    engine::Ref<engine::Button> CollectButton;
    /// Burst and floating "+$" label.
    const engine::Template* MoneyParticle = nullptr;
    const engine::Template* MoneyText = nullptr;
    /// The panel the gift may open over (the VIP activated panel): while it is up, its backdrop dims the
    /// screen for both and the gift's own stays clear.
    engine::Ref<engine::GameObject> PanelBelow;

    void awake() override;
    void onEnable() override;
    /// Bound to the collect button.
    void OnCollectButtonPressed();

private:
    /// The backdrop's alpha as built.
    float backdropAlpha = 1;
};
