/*
 * Builds the object trees of the screens in code and stores references to the built parts in the
 * fields of their control components. The canvas builders keep their root inactive until those
 * fields are filled, then switch it on. The game canvas and the home panel come first, because the
 * settings panel, the home connections and the home foot are added to what those two return.
 * Children are created from back to front, so the order of the calls decides what covers what and
 * what takes a tap.
 */
#include "screens/ScreenLayout.h"

#include "audio/SettingsPanelControl.h"
#include "audio/SoundLibrary.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/world_text.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/AppVersion.h"
#include "platform/NetworkAccess.h"
#include "platform/PrivacyButtonControl.h"
#include "platform/URLButton.h"
#include "screens/CanvasSplash.h"
#include "screens/CashAnimation.h"
#include "screens/CashDisplay.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "screens/HoldHint.h"
#include "screens/HomePanelCanvasControl.h"
#include "screens/HomePanelControl.h"
#include "screens/ProgresBarControl.h"
#include "screens/RoadAheadClearance.h"
#include "screens/ScreenArt.h"
#include "screens/StartSceneControl.h"
#include "shared/MoneyEffect.h"
#include "shared/UiKit.h"
#include "text/LangMgr.h"

#include <string>

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using ui::button;
using ui::call;
using ui::element;
using ui::faded;
using ui::image;
using ui::kBottom;
using ui::kCenter;
using ui::kGreen;
using ui::kGreenLip;
using ui::kGrey;
using ui::kInk;
using ui::kTop;
using ui::kWhite;
using ui::kYellow;
using ui::stretched;
using ui::text;

namespace {

/// Name colour and banner colour per city index (the names are content).
struct CityLook {
    Color text, banner;
};
// The position is the city index shared with the badges: buildGameCanvas copies entry i of both
// into the HUD's arrays, so the two lists must keep the same order.
constexpr CityLook kCities[10] = {
    {Color::hex(0x1F6FD1), Color::hex(0x4DA3FF)}, {Color::hex(0xD93A40), Color::hex(0xFF5A5F)},
    {Color::hex(0xC98A10), Color::hex(0xF5B82E)}, {Color::hex(0x1FA37A), Color::hex(0x3DD6A3)},
    {Color::hex(0x6E4FD6), Color::hex(0x9B7BFF)}, {Color::hex(0x1593A3), Color::hex(0x2EC4D6)},
    {Color::hex(0xD64545), Color::hex(0xFF6B6B)}, {Color::hex(0xD9731C), Color::hex(0xFF9F43)},
    {Color::hex(0xD9541F), Color::hex(0xFF7A45)}, {Color::hex(0x1F9E5F), Color::hex(0x34D17F)},
};

/// The word of a passenger's call for a ride, per passenger number; each fits the pop-up on one line.
constexpr const char* kPickUpStrings[5] = {"CALL 1", "CALL 2", "CALL 3", "CALL 4", "CALL 5"};

void setScale(GameObject& o, float s) {
    o.transform().setLocalScale({s, s, s});
}

/// The top band keeps to the screen's two top corners, beside the road the taxi drives up: the
/// progress in the left corner with the city's name under it, the cash in the right corner.
constexpr float kBandMargin = 14;
/// How large the corner parts are drawn (the progress bar's own scale comes on top).
constexpr float kProgressScale = 0.56f, kBannerScale = 0.62f;

/// A holder in the top left corner at `scale`, its top left corner `at` from the screen's.
RectTransform& cornerHolder(GameObject& root, const std::string& name, Vec2 at, Vec2 size, float scale) {
    // With the pivot in the top left corner, scaling shrinks the holder towards that corner and
    // the margin stays exact: 520 wide at 0.56 draws about 291 wide, still starting at `at`.
    RectTransform& holder = element(root, name, {0, 1}, at, size);
    holder.pivot = {0, 1};
    setScale(holder.gameObject(), scale);
    return holder;
}

// Builds the level badges, the bar and its cells inside a fixed corner holder, and hands the
// control and the two number texts to the HUD. The holder is returned rather than the panel
// because the panel slides: the holder marks the place the bar takes up even while the panel is
// still out of view.
RectTransform& buildProgressBar(GameObject& root, GameCanvasControl& hud, const ScreenArt& art) {
    // The level numbers above the two ends of the bar; the panel's top edge is its place.
    RectTransform& holder =
        cornerHolder(root, "ProgressHolder", {kBandMargin, -kBandMargin}, {520, 300}, kProgressScale);
    RectTransform& panel = element(holder.gameObject(), "ProgressPanel", kTop, {0, 420}, {520, 190});
    // The pivot on the top edge makes the position that of the panel's top. It starts 420 above
    // the holder's top, so its lower edge is 420 - 190 = 230 above it, out of view until
    // StartProgressBarActivity slides it down.
    panel.pivot = {0.5f, 1};
    Image* rings[2];
    Image* badges[2];
    Text* numbers[2];
    // The second pass mirrors the first: the same distance, measured from the right edge with its
    // sign turned. Half of the 124 wide ring is 62, so each ring is flush with its end, and the
    // 100 wide badge leaves a rim of 12 showing around it.
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 0.0f : 1.0f;
        const float x = i == 0 ? 62.0f : -62.0f;
        RectTransform& ring =
            element(panel.gameObject(), i == 0 ? "StartLevelIndicator" : "EndLevelIndicator", {side, 1},
                    {x, -62}, {124, 124});
        rings[i] = &image(ring, art.disc, Color::hex(0xC9C3B3));
        RectTransform& badge = element(panel.gameObject(), i == 0 ? "NumberPanel1" : "NumberPanel2",
                                       {side, 1}, {x, -62}, {100, 100});
        badges[i] = &image(badge, art.disc, kWhite);
        numbers[i] = &text(stretched(badge.gameObject(), "Number"), "1", 54, kInk);
    }
    RectTransform& bar = element(panel.gameObject(), "ProgressBar", kBottom, {0, 38}, {520, 77});
    Image& barImage = image(bar, art.pill, faded(kInk, 0), true);
    barImage.pixelsPerUnitMultiplier = 1.5f;
    auto& grid = bar.gameObject().addComponent<engine::GridLayout>();
    grid.cellSize = {85, 53};
    grid.spacing = {10, 0};
    grid.columnCount = 5;
    // ProgresBarControl finds the cells by child index, so nothing else may be put under the bar
    // before them. They stay inactive until the control shows as many as there are passengers;
    // five is the most it can show.
    for (int i = 0; i < 5; ++i) {
        RectTransform& cell = element(bar.gameObject(), "Cell", kCenter, {}, {85, 53});
        image(cell, art.pill, kWhite, true).pixelsPerUnitMultiplier = 2.2f;
        cell.gameObject().setActive(false);
    }
    // The control sits on the bar itself, not on the panel, because it takes its own object's
    // children as the cells.
    auto& control = bar.gameObject().addComponent<ProgresBarControl>();
    control.gl = grid;
    control.idleColor = Color::hex(0x8A90A6);
    control.PickUpColor = kYellow;
    control.DropColor = kGreen;
    control.startLevelIndicator = *rings[0];
    control.EndLevelIndicator = *rings[1];
    control.NumberPanel1 = *badges[0];
    control.NumberPanel2 = *badges[1];
    control.ProgressPanel = panel;
    hud.PBC = control;
    hud.currentLevelText = *numbers[0];
    hud.nexLevelText = *numbers[1];
    return holder;
}

/// The band's parts in the two corners: the cash (the band's first child) and the city's name.
struct BandParts {
    RectTransform *cash, *banner;
};

// Builds the row that holds the cash and the city's name. The 72 in its height comes from the
// progress bar once it has slid in to -66: the badge centres are then (66 + 62) * 0.56, about 72,
// below the margin, so both corners line up. The cash is 250 wide and centred 125 inside the
// margin, which puts its right edge on the margin.
BandParts buildTopPanel(GameObject& root, GameCanvasControl& hud, const ScreenArt& art) {
    // A row level with the level numbers; the city's name hangs below the progress bar in the left corner.
    RectTransform& top = element(root, "TopPanel", kTop, {0, -kBandMargin - 72}, {0, 76});
    top.anchorMin = {0, 1}; // across the whole width, so that its parts stand in the corners
    top.anchorMax = {1, 1};
    // First child: the cash counter in the right corner.
    RectTransform& cash = element(top.gameObject(), "Cash", {1, 0.5f}, {-kBandMargin - 125, 0}, {250, 76});
    image(cash, art.pill, faded(kInk, 0.78f), true);
    image(element(cash.gameObject(), "Coin", {0, 0.5f}, {38, 0}, {64, 64}), art.iconCoin);
    RectTransform& amountRect = element(cash.gameObject(), "Amount", kCenter, {30, 2}, {170, 70});
    Text& amount = text(amountRect, std::to_string(engine::prefs().getInt("Cash")), 44, kWhite);
    hud.CashAmountText = amount;
    RectTransform& banner = element(top.gameObject(), "CityBanner", {0, 0.5f},
                                    {kBandMargin + 210 * kBannerScale, -111}, {420, 104});
    // The scale works about the banner's centre, which is why its offset uses the scaled half
    // width, 210 * 0.62 = 130: the left edge lands on the margin. Its top edge is then about 165
    // below the screen's top, just under the progress panel's lower edge at 14 + (66 + 190) *
    // 0.56, about 157.
    setScale(banner.gameObject(), kBannerScale);
    hud.cityNameBG = image(banner, art.pill, kCities[0].banner, true);
    hud.CityNameTextUI = text(stretched(banner.gameObject(), "CityName"), "", 56, kWhite, faded(kInk, 0.35f));
    hud.TopPanel = top;
    return {&cash, &banner};
}

// Places the city's badge and the three intro lines, and gives them to the HUD. The texts are
// empty and the first badge is a placeholder, so the HUD has to set them for the level; the badge
// list must not be empty here.
void buildCityIntro(GameObject& root, GameCanvasControl& hud, const ScreenArt& art) {
    // The taxi waits low on the screen, behind the start line: the badge stands high over the road, the
    // lines in the middle, clear of the start line's banner and the tap hint.
    RectTransform& badge = element(root, "CityNameImage", kCenter, {0, 532}, {300, 330});
    hud.CityNameImage = image(badge, art.badges[0]);
    hud.CityNameText =
        text(element(root, "CityNameText", kCenter, {0, 30}, {1000, 130}), "", 96, kInk, kWhite);
    hud.CurrentLevelText =
        text(element(root, "CurrentLevelText", kCenter, {0, -66}, {900, 90}), "", 66, kInk, kWhite);
    hud.CompletionText = text(element(root, "CompletionText", kCenter, {0, -138}, {1000, 70}), "", 44, kWhite,
                              faded(kInk, 0.85f));
}

// Builds the pop-up with a passenger's portrait and call. It is left collapsed and inactive, with
// the HUD holding the panel, the portrait, the message and the five call words, so showing it
// takes both activating it and scaling it up.
RectTransform& buildPickUpPanel(GameObject& root, GameCanvasControl& hud, const ScreenArt& art) {
    // At the foot of the screen, over the road the taxi has left behind.
    RectTransform& panel = element(root, "PickUpPanel", kBottom, {0, 175}, {940, 250});
    image(panel, art.panel, kWhite, true);
    RectTransform& faceRing = element(panel.gameObject(), "Face", {0, 0.5f}, {150, 0}, {180, 180});
    image(faceRing, art.disc, Color::hex(0xFFE9A8));
    hud.PikUpManImage = image(element(faceRing.gameObject(), "Portrait", kCenter, {0, 0}, {136, 136}), {});
    // Portraits of other proportions are fitted into the 136 square instead of being stretched to
    // it.
    hud.PikUpManImage->preserveAspect = true;
    Text& message = text(element(panel.gameObject(), "Message", kCenter, {110, 4}, {620, 200}), "", 70, kInk);
    hud.PickUpText = message;
    hud.PickUpPanel = panel.gameObject();
    // The words are looked up here, while the canvas is built, so the language must already be
    // settled by then.
    for (std::size_t i = 0; i < 5; ++i) {
        hud.pickUpStrings[i] = LangMgr::word(kPickUpStrings[i]);
    }
    setScale(panel.gameObject(), 0);
    panel.gameObject().setActive(false);
    return panel;
}

// Adds the hint picture, fully clear at first, and puts its HoldHint component on the canvas root
// rather than on the picture. The sprite is chosen once, by the language in force while building.
void buildHoldHint(GameObject& root, GameCanvasControl& hud, const ScreenArt& art) {
    // Low on the screen, over the road the taxi has left behind.
    RectTransform& rect = element(root, "HoldHint", kBottom, {0, 122}, {400, 214});
    Image& picture =
        image(rect, LangMgr::Instance().chinese() ? art.tapHint : art.tapHintEng, faded(kWhite, 0));
    auto& hint = root.addComponent<HoldHint>();
    hint.GCC = hud;
    hint.Hint = picture;
}

// Builds the parts of the level's end under one inactive panel and wires them to
// GameOverPanelControl: the earnings, the doubling button, the second chance offer and the closing
// lines. Later children lie over earlier ones, so the screen-wide final button comes first; placed
// last it would take the taps meant for the other buttons.
void buildLevelEndPanel(GameObject& root, GameCanvasControl& hud, const ScreenArt& art) {
    RectTransform& panelRect = stretched(root, "GameOverPanel");
    GameObject& panel = panelRect.gameObject();
    // The backing has no colour, yet it is a tap target, so while the panel is up taps on empty
    // space do not reach the touch area beneath it and drive the taxi.
    image(panelRect, {}, faded(kInk, 0)).raycastTarget = true;
    auto& control = panel.addComponent<GameOverPanelControl>();

    // The final button covers the screen (a tap anywhere continues); its text stands at the bottom.
    RectTransform& finalButton = stretched(panel, "LevelCompleteButton");
    RectTransform& finalLabel = element(finalButton.gameObject(), "Text", kBottom, {0, 260}, {1000, 110});
    text(finalLabel, "", 72, faded(kWhite, 0), kInk);
    button(finalButton, call(control, &GameOverPanelControl::OnLevelCOmpleteButtonPressed));
    control.LevelCompleteButton = finalButton.gameObject();

    Text& completeLine = text(element(panel, "CompleteLevelText", kCenter, {0, 560}, {1040, 130}), "", 100,
                              faded(kWhite, 0), kInk);
    control.CompleteLevelText = completeLine;

    RectTransform& tips = element(panel, "TipsEarnedPanel", kCenter, {0, 220}, {760, 420});
    control.TipsEarnedPanel = image(tips, art.panel, kWhite, true);
    text(element(tips.gameObject(), "Caption", kTop, {0, -80}, {700, 70}), LangMgr::word("EARNED THIS LEVEL"),
         50, kGrey);
    image(element(tips.gameObject(), "Coin", kCenter, {-230, 0}, {150, 150}), art.iconCoin);
    RectTransform& earned = element(tips.gameObject(), "CashEarnedText", kCenter, {70, 0}, {440, 170});
    control.CashEarnedText = text(earned, "$0", 130, kInk);
    // CashAnimation goes on the object that carries the earned amount's text, so the two must stay
    // together.
    earned.gameObject().addComponent<CashAnimation>();
    RectTransform& wallet = element(tips.gameObject(), "Wallet", kBottom, {0, 70}, {640, 70});
    image(element(wallet.gameObject(), "Coin", kCenter, {-110, 0}, {56, 56}), art.iconCoin);
    auto& walletLabel =
        text(element(wallet.gameObject(), "Amount", kCenter, {40, 0}, {220, 70}), "", 46, kGrey);
    wallet.gameObject().addComponent<CashDisplay>().cashText = walletLabel;
    // The earnings panel starts collapsed, as does the doubling button below; activating the whole
    // panel is not enough to make them visible.
    setScale(tips.gameObject(), 0);

    RectTransform& doubleRect = element(panel, "DoubleEarningButton", kCenter, {0, -150}, {700, 190});
    control.DoubleEarningButton = image(doubleRect, art.button, kWhite, true);
    text(element(doubleRect.gameObject(), "Text", kCenter, {60, 8}, {500, 120}),
         LangMgr::word("DOUBLE REWARD"), 70, kWhite, kGreenLip);
    image(element(doubleRect.gameObject(), "Video", {0, 0.5f}, {120, 8}, {120, 120}), art.iconVideo);
    button(doubleRect, call(control, &GameOverPanelControl::OnCollect2XbuttonPressed));
    setScale(doubleRect.gameObject(), 0);

    RectTransform& offer = element(panel, "SecondChancePanel", kCenter, {0, 200}, {860, 900});
    image(offer, art.panel, kWhite, true);
    text(element(offer.gameObject(), "Title", kTop, {0, -120}, {800, 110}), LangMgr::word("ONE MORE TRY"), 84,
         kInk);
    text(element(offer.gameObject(), "Hint", kTop, {0, -210}, {800, 70}), LangMgr::word("WATCH TO GO ON"), 44,
         kGrey);
    RectTransform& ringRect = element(offer.gameObject(), "Ring", kCenter, {0, -40}, {430, 430});
    image(ringRect, art.ring, Color::hex(0xE8E4D8));
    Image& fill =
        image(element(ringRect.gameObject(), "FillCircle", kCenter, {0, 0}, {430, 430}), art.ring, kGreen);
    // The green ring has the size and place of the pale one beneath it, so as its fill amount
    // changes the pale ring shows through where the green is missing.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Radial360;
    fill.fillOrigin = 2;
    control.FillCircle = fill;
    RectTransform& videoButton =
        element(ringRect.gameObject(), "SecondChanceButton", kCenter, {0, 0}, {300, 300});
    image(videoButton, art.disc, kGreen);
    image(element(videoButton.gameObject(), "Video", kCenter, {0, 30}, {150, 150}), art.iconVideo);
    text(element(videoButton.gameObject(), "Text", kCenter, {0, -70}, {280, 80}), LangMgr::word("GO ON"), 60,
         kWhite, kGreenLip);
    button(videoButton, call(control, &GameOverPanelControl::OnSecondChanceButtonPressed));
    control.SecondChancePanel = offer.gameObject();

    RectTransform& decline = element(panel, "NoThanksButton", kCenter, {0, -370}, {600, 110});
    text(element(decline.gameObject(), "Text", kCenter, {0, 0}, {600, 100}), LangMgr::word("NO THANKS"), 56,
         faded(kWhite, 0), faded(kInk, 0.8f));
    button(decline, call(control, &GameOverPanelControl::OnNoThanksButtonPressed));
    control.NoThanksButton = decline.gameObject();

    RectTransform& lines = element(panel, "CashTextPanel", kCenter, {0, -560}, {800, 200});
    control.RestratEarnedText = text(element(lines.gameObject(), "Caption", kTop, {0, -40}, {800, 70}),
                                     LangMgr::word("EARNED THIS LEVEL"), 50, faded(kWhite, 0), kInk);
    control.RestartCollectedText = text(element(lines.gameObject(), "Amount", kTop, {0, -130}, {800, 110}),
                                        "", 96, faded(kYellow, 0), kInk);
    control.CashTextPanel = lines.gameObject();

    auto& tick = panel.addComponent<engine::AudioSource>();
    // The clip is set once the sounds are built, which may be after this canvas has gone. The
    // callback therefore holds a Ref and checks it, instead of keeping a plain reference to the
    // source.
    SoundLibrary::whenBuilt([to = engine::Ref<engine::AudioSource>(tick)](const SoundLibrary& sounds) {
        if (engine::AudioSource* source = to.get()) {
            source->clip = sounds.clip("Beep");
        }
    });
    tick.loop = true;
    tick.playOnAwake = true;
    // The source loops and plays on awake, so it is switched off here, before the panel is first
    // shown; otherwise the beep would start with the panel. The control receives it as ASContinue
    // to switch it on when needed.
    tick.setEnabled(false);
    control.ASContinue = tick;
    const MoneyEffectTemplates money = moneyEffectTemplates(art.iconCoin);
    control.MoneyParticle = money.particle;
    control.MoneyText = money.label;
    hud.GOPC = control;
    // The panel goes inactive last, with its control already stored in the HUD, which can then
    // reach it without searching.
    panel.setActive(false);
}

} // namespace

// Gives `root` a canvas with the sorting order `order`, then a rectangle for the parts to be
// anchored in. The aspect is height over width: 1080 by 1920 gives 1.78 and keeps the width, 1536
// by 2048 gives 1.33 and keeps the height. The allowance of 0.01 keeps a screen that falls just
// short of 16:9 with the phones. The HUD uses order 0, the home panel 1 and the splash canvas 10,
// and a higher order lies on top.
engine::Canvas& screenCanvas(GameObject& root, int order) {
    auto& c = root.addComponent<engine::Canvas>();
    // Phones keep the width; screens wider than 9:16 keep the height so nothing runs off the bottom.
    c.matchWidthOrHeight = engine::Screen::aspect() >= 16.0f / 9.0f - 0.01f ? 0.0f : 1.0f;
    c.setSortingOrder(order);
    root.addComponent<RectTransform>();
    return c;
}

// Builds the HUD and all its parts, and switches it on only when its references are set, so no
// component starts with half of them missing. The touch area is created first, to lie under
// everything, and the overlay last, to cover everything. SettingsPanel is added later by
// buildSettingsPanel and relies on this order.
GameCanvasControl& buildGameCanvas(engine::World& world, const ScreenArt& art) {
    GameObject& root = world.createObject("Game Canvas");
    root.setActive(false);
    screenCanvas(root, 0);
    auto& hud = root.addComponent<GameCanvasControl>();

    RectTransform& touch = stretched(root, "TouchArea");
    // The image is fully transparent and is there to give the whole screen a surface that takes
    // touches.
    image(touch, {}, Color{1, 1, 1, 0}).raycastTarget = true;
    auto& trigger = touch.gameObject().addComponent<engine::EventTrigger>();
    // The HUD's handlers take no arguments, so small wrappers drop the event data: pressing
    // reaches TouchDetected and letting go reaches NotTouching.
    trigger.pointerDown =
        [press = call(hud, &GameCanvasControl::TouchDetected)](const engine::PointerEventData&) { press(); };
    trigger.pointerUp = [release = call(hud, &GameCanvasControl::NotTouching)](
                            const engine::PointerEventData&) { release(); };

    buildCityIntro(root, hud, art);
    RectTransform& progress = buildProgressBar(root, hud, art);
    const BandParts band = buildTopPanel(root, hud, art);
    RectTransform& call = buildPickUpPanel(root, hud, art);
    auto& clearance = root.addComponent<RoadAheadClearance>();
    clearance.GCC = hud;
    // The cash and the banner are listed one by one instead of their row, which spans the whole
    // width and would always seem to cover the road. The call panel may stand here while
    // collapsed: a part no more than a pixel wide or high never counts as covering.
    clearance.Kept = {progress, *band.cash, *band.banner, call};
    buildHoldHint(root, hud, art);
    // The badge list must hold ten entries, as ScreenArt::load leaves it; there is no check here.
    for (std::size_t i = 0; i < 10; ++i) {
        hud.cityNameSprites[i] = art.badges[i];
        hud.cityNameColor[i] = kCities[i].text;
        hud.cityNameBGColor[i] = kCities[i].banner;
    }
    buildLevelEndPanel(root, hud, art);

    // The overlay is created after the level-end panel so that it can cover that too, and stays
    // inactive until it is needed.
    RectTransform& overlay = stretched(root, "OverlayImage");
    hud.OverlayImage = image(overlay, {}, kWhite);
    overlay.gameObject().setActive(false);

    root.setActive(true);
    return hud;
}

// Builds the home buttons, the notification mark and the tap hint on a canvas above the HUD. The
// buttons are added to LeftSideButtons in the order of the table, which is also their order from
// top to bottom.
HomePanelControl& buildHomePanel(engine::World& world, const ScreenArt& art) {
    GameObject& root = world.createObject("Home Panel");
    root.setActive(false);
    screenCanvas(root, 1);
    auto& home = root.addComponent<HomePanelControl>();
    struct Entry {
        const char* name;
        const engine::Sprite* icon;
        const char* label;
        std::function<void()> action;
    };
    // The garage button opens the HUD's garage; the scene wires it once the HUD is built.
    const Entry entries[] = {
        {"VIP", &art.iconVip, "VIP", call(home, &HomePanelControl::OnVIPButtonPressed)},
        {"LeaderBoard", &art.iconLeaderboard, "LEADERBOARD",
         call(home, &HomePanelControl::OnLeaderBoardButtonPressed)},
        {"NoAds", &art.iconNoAds, "NO ADS", call(home, &HomePanelControl::onNoAdsButtonPressed)},
        {"Garage", &art.iconGarage, "GARAGE", {}},
    };
    // Each button stands 270 below the one before: 470, 200, -70, -340. At a height of 200 that
    // leaves 70 between them, part of which the label takes.
    float y = 470;
    for (const Entry& entry : entries) {
        // The buttons start out of view: 190 wide and centred 160 left of the screen's edge, they
        // end 65 short of it. The object's name also matters, since connectHome finds its buttons
        // by it.
        RectTransform& rect = element(root, entry.name, {0, 0.5f}, {-160, y}, {190, 200});
        Image& face = image(rect, art.roundButton);
        // The icon holder has to be the button's first child, where LeftSideButtons expects the
        // icon images, so it is created before the label and the mark.
        RectTransform& icons = element(rect.gameObject(), "Icons", kCenter, {0, 6}, {190, 190});
        image(element(icons.gameObject(), "Icon", kCenter, {0, 0}, {130, 130}), *entry.icon);
        text(element(rect.gameObject(), "Label", kBottom, {0, -26}, {240, 60}), LangMgr::word(entry.label),
             40, kWhite, kInk);
        button(rect, entry.action);
        home.LeftSideButtons.emplace_back(face);
        // The entry is recognised by the address of its sprite, so the mark goes on the garage
        // button alone, wherever it stands in the table.
        if (entry.icon == &art.iconGarage) {
            RectTransform& mark = element(rect.gameObject(), "IndicatorPanel", {1, 1}, {-18, -18}, {70, 70});
            image(mark, art.mark);
            home.IndicatorPanel = mark.gameObject();
        }
        y -= 270;
    }
    RectTransform& hint = element(root, "TapText", kBottom, {0, 420}, {616, 330});
    home.taptext =
        image(hint, LangMgr::Instance().chinese() ? art.tapHint : art.tapHintEng, faded(kWhite, 0.5f));
    root.setActive(true);
    return home;
}

// Adds the actions that need objects from outside the home panel, so it runs once the HUD exists.
// The garage button had no action until now, while the VIP button keeps its own handler and also
// shows the offer when there is one. Listeners are added, not replaced: a second call would run
// the actions twice per press.
void connectHome(HomePanelControl& home, GameCanvasControl& hud, GameObject* vipOffer) {
    auto onButton = [&home](const std::string& name, const std::function<void()>& action) {
        // Only direct children are searched, and a name that matches no button is passed over
        // silently, so renaming an entry in buildHomePanel disconnects it without an error.
        for (engine::Transform* child : home.transform().children()) {
            auto* b = child->gameObject().getComponent<engine::Button>();
            if (b && child->gameObject().name() == name) {
                b->onClick.addListener(action);
            }
        }
    };
    onButton("Garage", call(hud, &GameCanvasControl::OnGarageButtonpressed));
    if (vipOffer) {
        onButton("VIP", call(*vipOffer, &GameObject::setActive, true));
    }
}

// Builds the splash on a canvas of order 10, above the home panel and the HUD. Both logo variants
// are made, one over the other, and handed to CanvasSplash with the backing.
void buildHomePanelCanvas(engine::World& world, const ScreenArt& art) {
    GameObject& root = world.createObject("Home Panel Canvas");
    root.setActive(false);
    screenCanvas(root, 10);
    root.addComponent<HomePanelCanvasControl>();
    RectTransform& splashRect = stretched(root, "Splash");
    RectTransform& second = stretched(splashRect.gameObject(), "SecondSplash");
    // The yellow backing is created before the logos so that it lies behind them, and takes taps
    // so that they do not reach the screens below while it shows.
    image(second, {}, kYellow).raycastTarget = true;
    RectTransform& phone = element(splashRect.gameObject(), "iPhoneSplash", kCenter, {0, 80}, {900, 900});
    image(phone, art.splashLogo);
    RectTransform& pad = element(splashRect.gameObject(), "iPadSplash", kCenter, {0, 60}, {720, 720});
    image(pad, art.splashLogo);
    auto& splash = splashRect.gameObject().addComponent<CanvasSplash>();
    splash.SecondSplash = second.gameObject();
    splash.iPhoneSplash = phone.gameObject();
    splash.iPadSplash = pad.gameObject();
    root.setActive(true);
}

// Builds the start screen with a logo for each of three kinds of device. All three are created
// active in nearly the same place, and StartSceneControl holds them, so which one shows is not
// decided here.
void buildStartScene(engine::World& world, const ScreenArt& art) {
    GameObject& root = world.createObject("Start Canvas");
    root.setActive(false);
    screenCanvas(root, 0);
    Image& x = image(element(root, "splash_iPhoneX", kCenter, {0, 80}, {900, 900}), art.splashLogo);
    Image& phone = image(element(root, "splash_iPhone", kCenter, {0, 80}, {900, 900}), art.splashLogo);
    Image& pad = image(element(root, "splash_iPad", kCenter, {0, 60}, {720, 720}), art.splashLogo);
    auto& control = root.addComponent<StartSceneControl>();
    control.splash_iPhoneX = x;
    control.splash_iPhone = phone;
    control.splash_iPad = pad;
    root.setActive(true);
}

// Adds the settings gear, its strip and its five options to the HUD's canvas, so buildGameCanvas
// must have run. The buttons are made first without actions and connected at the end, because
// their handlers belong to a control that is added only after its parts exist.
SettingsPanelControl& buildSettingsPanel(GameCanvasControl& hud, const ScreenArt& art) {
    GameObject& canvas = hud.gameObject();
    // Over the level and the touch area, under the level-end panel and the fade overlay.
    RectTransform& panel = element(canvas, "SettingsPanel", {1, 0}, {-130, 150}, {160, 160});
    // A new child comes last, over the fade overlay. Taking the level-end panel's index moves it
    // in just before that panel: with that panel at 9 and the overlay at 10, the settings take 9
    // and the others move up to 10 and 11.
    if (GameObject* levelEnd = canvas.transform().findDescendant("GameOverPanel")) {
        panel.transform().setSiblingIndex(levelEnd->transform().siblingIndex());
    }
    GameObject& root = panel.gameObject();
    // The HUD's canvas is already active here, so the panel needs its own switch to keep its
    // components from starting before their fields are set.
    root.setActive(false);

    // The strip grows leftwards from under the button.
    RectTransform& strip = element(root, "SettingsBG", kCenter, {70, 0}, {770, 150});
    // The pivot on the right edge holds that edge in place, so as the horizontal scale goes from 0
    // to 1 the strip extends to the left only. The options are its siblings, not its children, so
    // its squeezed scale does not distort them.
    strip.pivot = {1, 0.5f};
    Image& stripImage = image(strip, art.pill, faded(kInk, 0.78f), true);
    strip.transform().setLocalScale({0, 1, 1});

    struct Option {
        const char* name;
        const engine::Sprite* sprite;
        void (SettingsPanelControl::*press)();
    };
    // The positions in this table are used as fixed indices below, for the privacy component, the
    // language text and the control's fields; a changed order has to be followed there too.
    const Option options[] = {
        {"AudioButton", &art.optionSound, &SettingsPanelControl::OnAudioButtonPressed},
        {"VibrationButton", &art.optionVibration, &SettingsPanelControl::OnVibrationButtonPressed},
        {"RestorePurchaseButton", &art.optionRestore, &SettingsPanelControl::OnRestoreButtonPressed},
        {"GDPRButton", &art.optionPrivacy, &SettingsPanelControl::OnGDPRButtonPressed},
        {"LanguageButton", &art.optionLanguage, &SettingsPanelControl::OnLanguageButtonPressed},
    };
    // The four switches in a row along the strip; the language stands over the gear, clear of the home
    // screen's foot.
    Image* optionImages[5];
    engine::Button* optionButtons[5];
    for (int i = 0; i < 5; ++i) {
        // The first four stand at -170, -325, -480 and -635 along the strip. The fifth is centred
        // 175 up: its lower edge, at 175 - 71 = 104, clears the gear's upper edge at 80.
        const Vec2 at = i < 4 ? Vec2{-170.0f - 155.0f * static_cast<float>(i), 0} : Vec2{0, 175};
        RectTransform& rect = element(root, options[i].name, kCenter, at, {135, 142});
        optionImages[i] = &image(rect, *options[i].sprite);
        optionButtons[i] = &button(rect, {});
        // The options begin collapsed, like the strip, so at first only the gear shows.
        setScale(rect.gameObject(), 0);
    }
    optionImages[3]->gameObject().addComponent<PrivacyButtonControl>();
    Text& language = text(element(optionImages[4]->gameObject(), "Text", kCenter, {0, 4}, {120, 60}),
                          LangMgr::word("LANGUAGE"), 30, kInk);
    // Above the strip and the home screen's tap hint, on a backing of its own: what restoring found.
    RectTransform& note = element(root, "RestoreNote", kCenter, {-330, 490}, {640, 84});
    image(note, art.pill, faded(kInk, 0), true);
    Text& restored = text(stretched(note.gameObject(), "RestoreText"), "", 40, faded(kWhite, 0));

    RectTransform& gear = element(root, "SettingsButton", kCenter, {0, 0}, {160, 160});
    // The gear is created after the strip and the options, so it stays on top of the strip, whose
    // right end lies beneath it.
    Image& gearImage = image(gear, art.settingsButton);
    engine::Button& gearButton = button(gear, {});

    auto& control = root.addComponent<SettingsPanelControl>();
    gearButton.onClick.addListener(call(control, &SettingsPanelControl::OnSettingsButtonPressed));
    // The table's member pointers are bound to the control here, now that it exists; each button
    // gets the handler of its own row.
    for (int i = 0; i < 5; ++i) {
        optionButtons[i]->onClick.addListener(call(control, options[i].press));
    }
    control.settingsButton = gearImage;
    control.SettingsBG = stripImage;
    control.AudioButton = *optionImages[0];
    control.VibrationButton = *optionImages[1];
    control.RestorePurchaseButton = *optionImages[2];
    control.GDPRButton = *optionImages[3];
    control.LanguageButton = *optionImages[4];
    control.LanguageText = language;
    control.RestoreText = restored;
    root.setActive(true);
    hud.SPC = control;
    return control;
}

// Adds the version line and the link to the home panel's foot, on the canvas that buildHomePanel
// made.
void buildHomeFoot(HomePanelControl& home, const ScreenArt& art) {
    GameObject& root = home.gameObject();
    RectTransform& version = element(root, "AppVersion", kBottom, {0, 36}, {400, 48});
    text(version, "", 32, faded(kWhite, 0.85f), faded(kInk, 0.6f));
    version.gameObject().addComponent<AppVersion>();

    // The link opens the address held by its first child (unseen); the second is what the player reads.
    RectTransform& link = element(root, "StudioLink", {0, 0}, {120, 150}, {190, 84});
    image(link, art.pill, faded(kInk, 0.6f), true).raycastTarget = true;
    // This text must stay the first child, ahead of the label. It is fully transparent and of size
    // 1, so it holds the address without being seen.
    text(stretched(link.gameObject(), "Address"), NetworkAccess::socialPageAddress(), 1, Color{0, 0, 0, 0});
    text(stretched(link.gameObject(), "Label"), LangMgr::word("FOLLOW US"), 38, kWhite);
    link.gameObject().addComponent<engine::Button>();
    // The component is added after both texts, so the child holding the address is already in
    // place when it starts on a home panel that is active.
    link.gameObject().addComponent<URLButton>();
}
