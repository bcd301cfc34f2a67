#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/core/template.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollView;
class Text;
} // namespace engine

class RandomUnlockButtonControl;
class RewardedVideoButtonControl;
class SelectedCarPanelControl;
class SubGarageControl;

/// The garage screen: a strip of car pages that snaps to one page, the page dots, the caption band
/// saying how the page's cars are unlocked, the two reward buttons, the random unlock mode, the
/// video-car rewards and the cash-gain effect.
class GarageControl : public engine::Component {
public:
    /// The garage of the current scene.
    static inline engine::SingleInstance<GarageControl> Instance;

    /// The strip; normalised horizontal position 0 shows the first page and 1 the last.
    engine::Ref<engine::ScrollView> SR;
    /// The pages in strip order, each with a SubGarageControl: 0 and 1 normal, 2 video, last VIP.
    std::vector<engine::Ref<engine::Image>> SubPanels;
    /// The player is dragging the strip (kept by DragControl).
    bool dragging = false;
    /// The page the strip moves to and rests on.
    int SelectedSubPanelNumber = 0;
    /// The page of the previous page update, to tell a change of category.
    int previousSubPanelNumber = 0;
    /// Parent of the page dots, one child per page.
    engine::Ref<engine::GameObject> ScrollIndicators;
    /// Dot colours of the current page and of the others.
    engine::Color scrollOnColor, scrollOffColor;
    /// The caption band and its text.
    engine::Ref<engine::Image> UnlockTypePanel;
    engine::Ref<engine::Text> UnlockTypeText;
    /// Band colours of normal, video and VIP pages.
    engine::Color NormalUnlockColor, VideoUnlockColor, legendarUnlockColor;
    /// The reward buttons.
    engine::Ref<RandomUnlockButtonControl> RandomUnLockButton;
    engine::Ref<RewardedVideoButtonControl> CashRewardedButton;
    /// The large view of the selected car.
    engine::Ref<SelectedCarPanelControl> SCPC;
    /// The strip has been positioned once; snapping and drag ends wait for it.
    bool startComplete = false;
    /// The tall-screen layout has been applied.
    bool longDeviceSet = false;
    /// The top bar.
    engine::Ref<engine::RectTransform> TopPanel;
    /// Burst and floating "+$" label of the cash-gain effect.
    const engine::Template* MoneyParticle = nullptr;
    const engine::Template* MoneyText = nullptr;
    /// A random unlock runs: drag ends are ignored.
    bool disableScrolling = false;
    /// The VIP offer panel, handed to every page.
    engine::Ref<engine::GameObject> VIPPanel;
    /// The strip has been moved to the selected car's page once.
    bool FirstMoveDone = false;
    /// Closes the garage.
    engine::Ref<engine::Button> BackButton;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Snaps the strip while no drag is in progress.
    void update() override;

    /// The page of the selected car; consumes a fresh VIP grant ("IndicatorForVIP").
    int GetSelectedCarPanelIndex();
    /// Jumps the strip to a page without animation.
    void GotoDirectCurrentSeletedPanel(int selectedPanelNo);
    /// The page to rest on after a drag: a flick moves one page in `direction` (+1 when the finger
    /// moved left), a slow drag picks the page nearest the strip position.
    int GetCurrentSubPanelNumber(bool smallSwipe, int direction) const;
    /// One frame of the snap movement.
    void LerpToButton();
    /// Page update: dots, caption band, reward buttons.
    void ButtonAtivity();
    /// Redraws every car button of every page.
    void represetAllTheButtons();
    /// Starts a random unlock on the current page (normal pages only).
    void unlockRandomColor();
    /// Ends the random unlock mode.
    void EndOfCharacterUlock();
    /// One rewarded video was watched for video car `CarId`; the fourth owns and selects it.
    void OnReceivedCarReward(int CarId);
    /// Shows the cash-gain effect for `amount` at the cash video button.
    void GiveDollar(int amount);
    /// Bound to the back button.
    void OnBackButtonPressed();

    /// The page at `index`, or null.
    SubGarageControl* subPanel(int index) const;

private:
    void changeCaption(const std::string& text, engine::Color color);
    void applyTallLayout();
};
