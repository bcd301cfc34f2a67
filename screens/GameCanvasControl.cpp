/*
 * Runs the canvas of a level from the intro to the level end. ActivateGameCanvas fills in the city
 * and level labels and hands Car to the progress bar and the level-end panel. HideCityPanel starts
 * the run: it stamps the time, fades the intro and starts the progress bar. TouchDetected and
 * NotTouching pass the finger on to Car while permitTouching is set, showPickUpPanel announces
 * passengers, and updateCashAmount books cash. CarDieOrFinishActivity brings up the level-end
 * panel.
 */
#include "screens/GameCanvasControl.h"

#include "audio/AudioManager.h"
#include "audio/HapticFeedback.h"
#include "audio/SettingsPanelControl.h"
#include "engine/core/math.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "platform/AdsManagerInfo.h"
#include "platform/DeviceSupport.h"
#include "platform/TimerManager.h"
#include "screens/GameOverPanelControl.h"
#include "screens/HomePanelControl.h"
#include "screens/ProgresBarControl.h"
#include "shared/TaxiState.h"
#include "text/LangMgr.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

/// Characters (code points) of a UTF-8 text.
std::size_t characterCount(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are skipped, so "é", stored as C3 A9,
    // counts as one.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool longScreen() {
    return DeviceSupport::Instance && DeviceSupport::Instance->longDevice;
}

/// The in-place shuffle of the spawners and the display: entry i swaps with one of i..end.
template <class T> void shuffle(engine::World& world, std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        // Drawing from i onwards leaves the entries already placed untouched. An entry may be
        // swapped with itself, and n must stay out of the draw because it lies past the last
        // index.
        const int j = world.random().range(i, n);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

void playSound(const char* name) {
    if (AudioManager::Instance) {
        AudioManager::Instance->playSFX(name, 0.5f);
    }
}

std::string upper(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes above 0x7F can be in a plain char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

GameCanvasControl::GameCanvasControl() {
    LangMgr& words = LangMgr::Instance();
    words.init();
    // The words are looked up once, at construction, so the list stays in the language that was
    // active then.
    for (const char* key : {"Thanks", "Excellent", "Nice Driving", "5 Star", "Professoinal", "Worth it"}) {
        InspirationTexts.push_back(words.getWord(key));
    }
}

void GameCanvasControl::awake() {
    Instance.publish(*this);
}

void GameCanvasControl::onDestroy() {
    Instance.withdraw(*this);
}

void GameCanvasControl::onEnable() {
    // Enabling can happen repeatedly on the same canvas; the flag keeps the shift of 50 and the
    // shift of the first child from adding up.
    if (longScreen() && !longDeviceSet) {
        longDeviceSet = true;
        if (engine::RectTransform* top = TopPanel.get()) {
            top->anchoredPosition.y -= 50;
            const auto& children = top->transform().children();
            if (!children.empty()) {
                children.front()->setLocalScale({0.8f, 0.8f, 0.8f});
                if (auto* first = children.front()->gameObject().getComponent<engine::RectTransform>()) {
                    first->anchoredPosition.x += 5;
                }
            }
        }
    }
    if (HomePanelControl::Instance) {
        HomePanelControl::Instance->EnableHomePanel();
    }
}

void GameCanvasControl::onApplicationPause(bool paused) {
    if (paused) {
        // From here NotTouching ignores a release, so the held touch is cleared by hand; otherwise
        // a finger lifted during the pause would leave the taxi driving.
        permitTouching = false;
        if (TaxiState* car = Car.get()) {
            car->TouchDetected = false;
        }
    } else {
        permitTouching = true;
        // A finger still on the screen drives on after the pause.
        auto* input = world().system<engine::Input>();
        if (TaxiState* car = Car.get(); car && input && input->pointerHeld()) {
            car->TouchDetected = true;
        }
    }
}

void GameCanvasControl::ActivateGameCanvas() {
    engine::World& w = world();
    // Car and cityInfoIndex must be set before this call: the panels take their copy of Car here,
    // and the index chooses the city's name, colours and sprite.
    if (GameOverPanelControl* panel = GOPC.get()) {
        panel->ResetPanel();
        panel->GCC = *this;
        panel->Car = Car;
    }
    if (ProgresBarControl* bar = PBC.get()) {
        bar->Car = Car;
    }
    ReshuffleInspireEmoji();
    ReshuffleInspireText();
    City = static_cast<CityName>(cityInfoIndex);
    // The clamp keeps the table lookups within entries 0 to 9, so an index of 12 reads entry 9.
    // Each city table therefore needs ten entries.
    const auto c = static_cast<std::size_t>(std::clamp(cityInfoIndex, 0, 9));
    const std::string& name = cityName[c];
    // Counted in characters, not bytes, so accented names are not taken for longer than they look.
    // "New York" with 8 keeps its size; 9 characters get the smaller fonts.
    const bool longName = characterCount(name) > 8;

    if (engine::Image* banner = cityNameBG.get()) {
        banner->color = cityNameBGColor[c];
    }
    if (engine::Text* label = CityNameTextUI.get()) {
        if (longName) {
            label->fontSize = 50;
        }
        label->text = name;
    }
    if (engine::Image* overlay = OverlayImage.get()) {
        overlay->gameObject().setActive(true);
        // The fade outlives this call, so its end looks the object up through a reference instead
        // of a plain pointer.
        engine::Ref<engine::GameObject> object(overlay->gameObject());
        w.tweens().play(engine::tweenFade(*overlay, 0, 0.25f)).onComplete([object] {
            if (engine::GameObject* o = object.get()) {
                o->setActive(false);
            }
        });
    }
    permitTouching = true;

    const std::int32_t level = engine::prefs().getInt("CurrentLevel");
    if (engine::Text* t = currentLevelText.get()) {
        t->text = std::to_string(level);
    }
    if (engine::Text* t = nexLevelText.get()) {
        // The saturating sum keeps the label at the largest int instead of overflowing there.
        t->text = std::to_string(engine::saturatingAdd(level, 1));
    }
    if (engine::Image* badge = CityNameImage.get()) {
        badge->sprite = cityNameSprites[c];
    }
    if (engine::Text* t = CityNameText.get()) {
        t->text = upper(name);
        if (longName) {
            t->fontSize = 75;
        }
        t->color = cityNameColor[c];
    }
    if (engine::Text* t = CurrentLevelText.get()) {
        t->text = LangMgr::Instance().getWord("LEVEL") + std::to_string(level);
        t->color = cityNameColor[c];
    }
    setCompletionText();

    // The call is anchored to the top, over the top band; on a long screen the device support lowers it
    // with the band.
    if (longScreen()) {
        if (engine::Image* badge = CityNameImage.get()) {
            badge->transform().setLocalScale({0.8f, 0.8f, 0.8f});
        }
    }
}

std::string GameCanvasControl::completionTextFor(std::int32_t level) {
    // The first three cities have uneven lengths, so their texts are whole phrases; later ones get
    // a computed number.
    if (level >= 1 && level <= 5) {
        return LangMgr::Instance().getWord("NEXT CITY ON LEVEL 6");
    }
    // Looked up like the others (the player's language, not English whatever the language).
    if (level >= 6 && level <= 12) {
        return LangMgr::Instance().getWord("NEXT CITY ON LEVEL 13");
    }
    if (level >= 13 && level <= 20) {
        return LangMgr::Instance().getWord("NEXT CITY ON LEVEL 21");
    }
    // C++ remainder takes the sign of the dividend, as the rule wants; 64 bits hold the sum at the
    // int limits.
    const std::int64_t next = std::int64_t{level} + 10 - (std::int64_t{level} - 1) % 10;
    return LangMgr::Instance().getWord("NEXT CITY ON LEVEL ") +
           std::to_string(std::min<std::int64_t>(next, std::numeric_limits<std::int32_t>::max()));
}

void GameCanvasControl::setCompletionText() {
    if (engine::Text* t = CompletionText.get()) {
        t->text = completionTextFor(engine::prefs().getInt("CurrentLevel"));
    }
}

void GameCanvasControl::HideCityPanel() {
    engine::World& w = world();
    if (TimerManager::Instance) {
        // The run's length is counted from this stamp, which TimerManager::IncreaseTime later
        // subtracts.
        TimerManager::Instance->recordTime();
    }
    fadeIntro();
    if (SettingsPanelControl* settings = SPC.get()) {
        settings->DisableSettingButton();
    }
    if (ProgresBarControl* bar = PBC.get()) {
        // The bar becomes active when its fade-in ends, a quarter of a second later, or at once if
        // it has no image to fade.
        engine::Ref<ProgresBarControl> barRef(*bar);
        if (auto* image = bar->gameObject().getComponent<engine::Image>()) {
            w.tweens().play(engine::tweenFade(*image, 1, 0.25f)).onComplete([barRef] {
                if (ProgresBarControl* b = barRef.get()) {
                    b->StartProgressBarActivity();
                }
            });
        } else {
            bar->StartProgressBarActivity();
        }
    }
}

void GameCanvasControl::fadeIntro() {
    // HideCityPanel and CarDieOrFinishActivity both come here. The first call does the work and
    // later ones return, so the home panel is not closed twice and the fades do not start over.
    if (introFaded) {
        return;
    }
    introFaded = true;
    engine::World& w = world();
    if (HomePanelControl::Instance) {
        HomePanelControl::Instance->DiableHomePanel();
    }
    if (engine::GameObject* start = StartText.get()) {
        if (auto* sprite = start->getComponent<engine::SpriteRenderer>()) {
            w.tweens().play(engine::tweenFade(*sprite, 1, 0.25f));
        }
    }
    if (engine::Image* badge = CityNameImage.get()) {
        engine::Ref<engine::GameObject> object(badge->gameObject());
        // With delay and fade the badge is gone after half a second, and its object is then
        // switched off. The texts below fade at the same pace but stay active; CityNameTextUI is
        // not among them, so the banner keeps its name.
        w.tweens().play(engine::tweenFade(*badge, 0, 0.25f)).setDelay(0.25f).onComplete([object] {
            if (engine::GameObject* o = object.get()) {
                o->setActive(false);
            }
        });
    }
    for (const auto& text : {CityNameText, CurrentLevelText, CompletionText}) {
        if (engine::Text* t = text.get()) {
            w.tweens().play(engine::tweenFade(*t, 0, 0.25f)).setDelay(0.25f);
        }
    }
}

float GameCanvasControl::pickUpFontSize(const std::string& message) {
    // 18 characters still get size 70; 19 get 60.
    return characterCount(message) < 19 ? 70.0f : 60.0f;
}

void GameCanvasControl::showPickUpPanel(float delay) {
    TaxiState* car = Car.get();
    engine::GameObject* panel = PickUpPanel.get();
    if (!car || !panel) {
        return;
    }
    const std::int32_t m = car->menPicked;
    // The count is used as an index below, so it must lie between 1 and 4 and below the passenger
    // count. With three passengers, 1 and 2 show the panel while 0 and 3 do not. A negative count
    // would turn into a huge index in the cast.
    if (m <= 0 || m >= static_cast<std::int32_t>(car->PassengerCount()) || m >= 5) {
        return;
    }
    const auto i = static_cast<std::size_t>(m);
    if (engine::Image* face = PikUpManImage.get()) {
        face->sprite = PickUpManSprite[i];
    }
    if (engine::Text* t = PickUpText.get()) {
        t->fontSize = pickUpFontSize(pickUpStrings[i]);
        t->text = pickUpStrings[i];
    }
    engine::World& w = world();
    // Holds the panel at or shrinks it to zero during the delay, and its end times the sound to
    // the moment when the panel starts to grow.
    w.tweens().play(engine::tweenScale(panel->transform(), 0, delay)).onComplete([] {
        playSound("PickUpPanel");
    });
    engine::Ref<GameCanvasControl> self(*this);
    // With a delay of 2 the panel is full size at 2.5 s, starts to shrink at 3.5 s after the
    // one-second wait passed to HidePickUpPanel, and is gone at 4 s.
    w.tweens()
        .play(engine::tweenScale(panel->transform(), longScreen() ? 0.8f : 0.9f, 0.5f))
        .setEase(engine::Ease::OutBack)
        .setDelay(delay)
        .setId("CallForRideAnimation")
        .onComplete([self] {
            if (GameCanvasControl* canvas = self.get()) {
                canvas->HidePickUpPanel(1);
            }
        });
    panel->setActive(true);
    HapticFeedback(engine::HapticStyle::LightImpact);
}

void GameCanvasControl::HidePickUpPanel(float delay) {
    engine::World& w = world();
    // A grow animation still waiting or running has to end first, or it would pull the scale up
    // against the shrink started below. The id must match the one given in showPickUpPanel.
    w.tweens().kill("CallForRideAnimation");
    if (engine::GameObject* panel = PickUpPanel.get()) {
        w.tweens()
            .play(engine::tweenScale(panel->transform(), 0, 0.5f))
            .setEase(engine::Ease::InBack)
            .setDelay(delay);
    }
}

void GameCanvasControl::CarDieOrFinishActivity() {
    // A taxi that rolls into traffic before the first touch takes the home screen and the intro away
    // with it, so that they do not stand under the level-end texts.
    fadeIntro();
    if (GameOverPanelControl* panel = GOPC.get()) {
        panel->gameObject().setActive(true);
    }
}

void GameCanvasControl::TouchDetected() {
    if (!permitTouching) {
        return;
    }
    if (TaxiState* car = Car.get()) {
        car->TouchDetected = true;
        // NotTouching clears TouchDetected but not this mark, so a tap that begins and ends
        // between two reads of the taxi's state still leaves a trace.
        car->PressedSinceStep = true;
    }
}

void GameCanvasControl::NotTouching() {
    if (!permitTouching) {
        return;
    }
    if (TaxiState* car = Car.get()) {
        car->TouchDetected = false;
    }
}

void GameCanvasControl::updateCashAmount(std::int32_t cash) {
    CashCollectedInThisRun = engine::saturatingAdd(CashCollectedInThisRun, cash);
    engine::PrefStore& store = engine::prefs();
    // The sum stops at the int limit, so 2147483640 plus 100 is stored as 2147483647 rather than
    // wrapping to a negative balance. The store is written before the label is refreshed, because
    // the label reads its amount from there.
    store.setInt("Cash", engine::saturatingAdd(store.getInt("Cash"), cash));
    showStoredCash();
}

void GameCanvasControl::showStoredCash() {
    if (engine::Text* t = CashAmountText.get()) {
        std::string shown = std::to_string(engine::prefs().getInt("Cash"));
        // The label is written to when the amount has changed, so repeated calls with the same
        // balance leave it alone.
        if (t->text != shown) {
            t->text = std::move(shown);
        }
    }
}

void GameCanvasControl::OnGarageButtonpressed() {
    if (AdsManagerInfo::Instance) {
        // The callback is empty: the garage opens below without waiting for the ad or its outcome.
        AdsManagerInfo::Instance->AddInsertScreenAds([] {});
    }
    playSound("Button");
    if (engine::GameObject* garage = Garage.get()) {
        garage->setActive(true);
    }
}

engine::Rect GameCanvasControl::keyMarkSpot() const {
    const engine::RectTransform* band = TopPanel.get();
    const auto* cash = band && band->transform().childCount() > 0
                           ? band->transform().getChild(0).gameObject().getComponent<engine::RectTransform>()
                           : nullptr;
    // Without a band, a first child or its rectangle there is no place to give, and the caller
    // gets a default rectangle.
    if (!cash) {
        return {};
    }
    // Under the cash, in the band's corner beside the road.
    const engine::Rect r = cash->screenRect();
    // The gap is a fifth of the cash's height: with a top of 20 and a height of 50 the spot starts
    // at 70 + 10 = 80, in the same size as the cash.
    return {r.x, r.yMax() + r.height * 0.2f, r.width, r.height};
}

void GameCanvasControl::ReshuffleInspireEmoji() {
    shuffle(world(), inspireEmoji);
}

void GameCanvasControl::ReshuffleInspireText() {
    // The shuffled list is pickUpStrings, the call texts of showPickUpPanel; InspirationTexts
    // keeps its order here. The faces in PickUpManSprite are not shuffled along, so a passenger's
    // face can come with a different text in each level.
    shuffle(world(), pickUpStrings);
}
