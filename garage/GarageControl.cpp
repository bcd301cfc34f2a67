/*
 * Runs the garage screen, a horizontal strip of pages with one selected. awake() links the pages
 * to the garage; onEnable() redraws them and, when needed, jumps to the page of the current car.
 * From then on update() eases the strip towards SelectedSubPanelNumber whenever no drag is under
 * way, and ButtonAtivity() brings dots, reward buttons and caption into line with that page.
 * Ownership and the chosen car live in the preferences, so rewards are written there first and the
 * buttons redrawn afterwards. A random unlock blocks input until EndOfCharacterUlock() releases
 * it.
 */
#include "garage/GarageControl.h"

#include "audio/HapticFeedback.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "garage/ButtonControl.h"
#include "garage/GarageEffects.h"
#include "garage/RandomUnlockButtonControl.h"
#include "garage/RewardedVideoButtonControl.h"
#include "garage/SelectedCarPanelControl.h"
#include "garage/SubGarageControl.h"
#include "platform/DeviceSupport.h"
#include "shared/MoneyEffect.h"
#include "text/LangMgr.h"

#include <algorithm>
#include <string>

namespace {

enum class Category { None, Normal, Video, VIP };

// A missing page and a page with no flag set both give None. The flags are tested in order, so
// Normal wins if several are set.
Category categoryOf(const SubGarageControl* page) {
    if (!page) {
        return Category::None;
    }
    return page->Normal      ? Category::Normal
           : page->Video     ? Category::Video
           : page->Legendary ? Category::VIP
                             : Category::None;
}

// IndexMax is exclusive, and a missing page contains no id.
bool inRange(const SubGarageControl* page, int id) {
    return page && page->IndexMin <= id && id < page->IndexMax;
}

void moveDown(engine::RectTransform* rect, float by) {
    if (rect) {
        rect->anchoredPosition.y -= by;
    }
}

} // namespace

void GarageControl::awake() {
    Instance.publish(*this);
    engine::Ref<GarageControl> self(*this);
    for (std::size_t i = 0; i < SubPanels.size(); ++i) {
        if (SubGarageControl* page = subPanel(static_cast<int>(i))) {
            // The links must be in place before the page's first drawing, and ButtonControl later
            // reaches the garage through its page's Garage reference.
            page->Garage = self;
            page->SCPC = SCPC;
            page->VIPPanel = VIPPanel;
            page->RepresentButtonForFirstTime();
        }
    }
}

void GarageControl::onDestroy() {
    Instance.withdraw(*this);
}

void GarageControl::onEnable() {
    // onDisable() leaves the scale at 1.25, so from the second opening on the screen shrinks from
    // 1.25 to 1.1.
    world().tweens().play(engine::tweenScale(transform(), 1.1f, 0.25f));
    // The tall layout shifts things relative to where they are, so it may run once only; a second
    // run would move the panels down by another 50.
    if (!longDeviceSet && DeviceSupport::Instance && DeviceSupport::Instance->longDevice) {
        applyTallLayout();
    }
    // The store may have changed while the garage was closed (a membership ended): draw it afresh.
    represetAllTheButtons();
    // After the first opening the strip stays where the player left it, unless the VIP indicator
    // asks for a jump. The indicator is tested here before GetSelectedCarPanelIndex() clears it.
    if (engine::prefs().getInt("IndicatorForVIP") == 1 || !FirstMoveDone) {
        FirstMoveDone = true;
        GotoDirectCurrentSeletedPanel(GetSelectedCarPanelIndex());
    }
}

void GarageControl::applyTallLayout() {
    longDeviceSet = true;
    if (engine::ScrollView* strip = SR.get()) {
        strip->transform().setLocalScale({0.83f, 0.83f, 0.83f});
    }
    if (SelectedCarPanelControl* panel = SCPC.get()) {
        moveDown(panel->gameObject().getComponent<engine::RectTransform>(), 50);
    }
    if (engine::Image* band = UnlockTypePanel.get()) {
        moveDown(band->rectTransform(), 50);
    }
    moveDown(TopPanel.get(), 50);
    if (RandomUnlockButtonControl* random = RandomUnLockButton.get()) {
        // For both reward buttons InitialScale is changed along with the live scale, so that the
        // two agree.
        random->InitialScale = 0.75f;
        random->transform().setLocalScale({0.75f, 0.75f, 0.75f});
        if (auto* rect = random->gameObject().getComponent<engine::RectTransform>()) {
            rect->anchoredPosition.x += 25;
        }
    }
    if (RewardedVideoButtonControl* video = CashRewardedButton.get()) {
        video->InitialScale = 0.75f;
        video->transform().setLocalScale({0.75f, 0.75f, 0.75f});
        if (auto* rect = video->gameObject().getComponent<engine::RectTransform>()) {
            rect->anchoredPosition.x -= 25;
        }
    }
}

void GarageControl::onDisable() {
    transform().setLocalScale({1.25f, 1.25f, 1.25f});
}

void GarageControl::update() {
    // startComplete is set by the first direct jump; before that there is no chosen page to ease
    // towards.
    if (!dragging && startComplete) {
        LerpToButton();
    }
}

// Returns null for an index outside the list, an empty reference or an image without a
// SubGarageControl, so callers must check the result.
SubGarageControl* GarageControl::subPanel(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= SubPanels.size()) {
        return nullptr;
    }
    engine::Image* image = SubPanels[static_cast<std::size_t>(index)].get();
    return image ? image->gameObject().getComponent<SubGarageControl>() : nullptr;
}

// Not a plain query: a set VIP indicator is cleared as it is read, so a second call answers from
// the saved car instead.
int GarageControl::GetSelectedCarPanelIndex() {
    engine::PrefStore& store = engine::prefs();
    const int last = static_cast<int>(SubPanels.size()) - 1;
    if (store.getInt("IndicatorForVIP") == 1) {
        store.setInt("IndicatorForVIP", 0);
        return last;
    }
    const int id = store.getInt("CarId");
    const std::string type = store.getString("CarType");
    if (type == "NormalCar") {
        // With pages 0 to 9 and 9 to 18, id 12 is on page 1. An id on neither page falls back to
        // page 0.
        return inRange(subPanel(0), id) ? 0 : inRange(subPanel(1), id) ? 1 : 0;
    }
    if (type == "VideoCar") {
        return inRange(subPanel(2), id) ? 2 : 0;
    }
    if (type == "VIPCar") {
        return last;
    }
    return 0;
}

void GarageControl::GotoDirectCurrentSeletedPanel(int selectedPanelNo) {
    SelectedSubPanelNumber = selectedPanelNo;
    const int count = static_cast<int>(SubPanels.size());
    if (engine::ScrollView* strip = SR.get(); strip && count > 1) {
        // Page 2 of four (counted from 0) sits at 2 / 3 of the scroll range. With a single page
        // the division would be by zero, hence the count check.
        strip->setHorizontalNormalizedPosition(
            std::min(static_cast<float>(selectedPanelNo) / static_cast<float>(count - 1), 1.0f));
    }
    startComplete = true;
    if (selectedPanelNo == count - 1) {
        represetAllTheButtons();
    }
    ButtonAtivity();
}

void GarageControl::LerpToButton() {
    engine::ScrollView* strip = SR.get();
    const int count = static_cast<int>(SubPanels.size());
    if (!strip || count < 2) {
        return;
    }
    const float target =
        std::min(static_cast<float>(SelectedSubPanelNumber) / static_cast<float>(count - 1), 1.0f);
    const float current = strip->horizontalNormalizedPosition();
    // Each frame covers a share of the remaining distance: about 17 % at 60 frames a second. The
    // clamp makes a slow frame of 0.2 s, which would give 2, land on the target instead of
    // overshooting.
    const float t = std::clamp(world().time().deltaTime * 10.0f, 0.0f, 1.0f);
    strip->setHorizontalNormalizedPosition(current + (target - current) * t);
    ButtonAtivity();
}

// A flick moves one page from the selected one, wherever the strip is, and stops at the ends: with
// four pages, 3 + 1 stays 3. Otherwise the page nearest to the strip's position is chosen.
int GarageControl::GetCurrentSubPanelNumber(bool smallSwipe, int direction) const {
    const int count = static_cast<int>(SubPanels.size());
    if (count < 2) {
        return 0;
    }
    float p = SR ? SR->horizontalNormalizedPosition() : 0.0f;
    p = std::max(p, 0.0f);
    if (smallSwipe) {
        const int n = SelectedSubPanelNumber + direction;
        return n >= count - 1 ? count - 1 : n <= 0 ? 0 : n;
    }
    p = std::min(p, 1.0f);
    // With four pages the centres are 1/3 apart, so the borders lie at about 0.167, 0.5 and 0.833:
    // a position of 0.6 gives page 2.
    const float step = 1.0f / static_cast<float>(count - 1);
    const float half = step / 2;
    for (int i = 0; i <= count - 2; ++i) {
        const float centre = static_cast<float>(i) * step;
        const float low = i == 0 ? 0.0f : centre - half;
        if (low <= p && p < centre + half) {
            return i;
        }
    }
    // Reached from the last border up to 1, which belongs to the last page.
    return count - 1;
}

void GarageControl::ButtonAtivity() {
    if (engine::GameObject* dots = ScrollIndicators.get()) {
        const auto& children = dots->transform().children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (auto* dot = children[i]->gameObject().getComponent<engine::Image>()) {
                dot->color = static_cast<int>(i) == SelectedSubPanelNumber ? scrollOnColor : scrollOffColor;
            }
        }
    }
    // Called on each easing frame, so the caption changes only when the category does; going from
    // one normal page to the other does not blink it.
    const Category current = categoryOf(subPanel(SelectedSubPanelNumber));
    const Category previous = categoryOf(subPanel(previousSubPanelNumber));
    auto hideRewardButtons = [this] {
        if (RandomUnlockButtonControl* random = RandomUnLockButton.get()) {
            random->DisableTheButton();
        }
        if (RewardedVideoButtonControl* video = CashRewardedButton.get()) {
            video->DisableTheButton();
        }
    };
    if (current == Category::Normal) {
        // Checked on each call, not just on arrival, because the last locked car may be won while
        // the page is showing. The page cannot be null here, as its category is Normal.
        if (!subPanel(SelectedSubPanelNumber)->LockedCar.empty()) {
            if (RandomUnlockButtonControl* random = RandomUnLockButton.get()) {
                random->gameObject().setActive(true);
            }
            if (RewardedVideoButtonControl* video = CashRewardedButton.get()) {
                video->gameObject().setActive(true);
            }
        } else {
            hideRewardButtons();
        }
        if (previous != Category::Normal) {
            changeCaption(LangMgr::Instance().getWord("UNLOCK FOR CASH"), NormalUnlockColor);
        }
    } else if (current == Category::Video) {
        if (previous != Category::Video) {
            hideRewardButtons();
            changeCaption(LangMgr::Instance().getWord("WATCH VIDEOS"), VideoUnlockColor);
        }
    } else if (current == Category::VIP) {
        if (previous != Category::VIP) {
            hideRewardButtons();
            changeCaption(LangMgr::Instance().getWord("ELITE CARS"), legendarUnlockColor);
        }
    }
    // Must follow the comparisons above. If it were not updated, the caption's tweens would start
    // afresh every frame.
    previousSubPanelNumber = SelectedSubPanelNumber;
}

void GarageControl::changeCaption(const std::string& text, engine::Color color) {
    engine::Tweens& tweens = world().tweens();
    if (engine::Image* band = UnlockTypePanel.get()) {
        auto blink = tweens.sequence();
        blink->append(engine::tweenFade(*band, 0.0f, 0.125f));
        blink->append(engine::tweenFade(*band, 1.0f, 0.125f));
        tweens.play(engine::tweenColor(*band, color, 0.25f));
    }
    if (engine::Text* caption = UnlockTypeText.get()) {
        // The callback runs 0.125 s later, when the old text has faded out. It holds a reference,
        // checked on use, and its own copy of the new text, because by then the label may be gone
        // and the argument has expired.
        engine::Ref<engine::Text> label(*caption);
        auto swap = tweens.sequence();
        swap->append(engine::tweenFade(*caption, 0.0f, 0.125f));
        swap->appendCallback([label, text] {
            if (engine::Text* t = label.get()) {
                t->text = text;
            }
        });
        swap->append(engine::tweenFade(*caption, 1.0f, 0.125f));
    }
}

void GarageControl::represetAllTheButtons() {
    for (std::size_t i = 0; i < SubPanels.size(); ++i) {
        if (SubGarageControl* page = subPanel(static_cast<int>(i))) {
            page->RepresentAllButtons();
        }
    }
}

// Does nothing unless a normal page is selected. The locks are set before the draw begins, so that
// the release at its end comes after them.
void GarageControl::unlockRandomColor() {
    SubGarageControl* page = subPanel(SelectedSubPanelNumber);
    if (categoryOf(page) != Category::Normal) {
        return;
    }
    if (engine::ScrollView* strip = SR.get()) {
        strip->horizontal = false;
    }
    disableScrolling = true;
    if (RandomUnlockButtonControl* random = RandomUnLockButton.get()) {
        random->stopClickActivity = true;
    }
    if (RewardedVideoButtonControl* video = CashRewardedButton.get()) {
        video->stopClickActivity = true;
    }
    if (engine::Button* back = BackButton.get()) {
        back->setInteractable(false);
    }
    page->UnlockRandomCar();
}

// Undoes each lock set by unlockRandomColor(); a lock added there needs its release here, or the
// garage stays blocked.
void GarageControl::EndOfCharacterUlock() {
    if (engine::ScrollView* strip = SR.get()) {
        strip->horizontal = true;
    }
    disableScrolling = false;
    if (RandomUnlockButtonControl* random = RandomUnLockButton.get()) {
        random->stopClickActivity = false;
    }
    if (RewardedVideoButtonControl* video = CashRewardedButton.get()) {
        video->stopClickActivity = false;
    }
    if (engine::Button* back = BackButton.get()) {
        back->setInteractable(true);
    }
}

void GarageControl::OnReceivedCarReward(int CarId) {
    engine::PrefStore& store = engine::prefs();
    const std::string counter = "VideoRemained" + std::to_string(CarId);
    const int remained = store.getInt(counter);
    store.setInt(counter, remained - 1);
    // With 3 videos left, 2 is stored and the buttons are redrawn. With 1 left, 0 is stored and
    // the car is marked as owned and chosen below.
    if (remained != 1) {
        HapticFeedback(engine::HapticStyle::LightImpact);
        represetAllTheButtons();
        return;
    }
    store.setInt("VideoCar" + std::to_string(CarId), 1);
    store.setString("CarType", "VideoCar");
    store.setInt("CarId", CarId);
    // The redraw comes after the preferences are written and before the flash, because
    // RepresentButton() stops a running unlock flash.
    represetAllTheButtons();
    for (std::size_t i = 0; i < SubPanels.size(); ++i) {
        SubGarageControl* page = subPanel(static_cast<int>(i));
        // Ids start from 0 in each family, so the same id also exists on a normal page; only video
        // pages may be searched.
        if (!page || !page->Video) {
            continue;
        }
        for (const auto& ref : page->CarButtons) {
            if (ButtonControl* button = ref.get(); button && button->CarId == CarId) {
                button->PlayUnlockAnimation();
                break;
            }
        }
    }
}

void GarageControl::GiveDollar(int amount) {
    HapticFeedback(engine::HapticStyle::LightImpact);
    RewardedVideoButtonControl* video = CashRewardedButton.get();
    // The reward button's rectangle is the effect's starting point; without it there is no effect,
    // just the vibration.
    const auto* at = video ? video->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (at) {
        ShowMoneyEffect(world(), MoneyParticle, MoneyText, *at, 21, amount, 0.5f);
    }
}

void GarageControl::OnBackButtonPressed() {
    PlayGarageSound("Button", 0.5f);
    RefreshHomeBadge();
    // Switching the object off comes last; it leads to onDisable(), which resets the scale for the
    // next opening.
    gameObject().setActive(false);
}
