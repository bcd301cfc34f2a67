/*
 * Builds the garage interface from code: the garage screen, the VIP offer, the VIP confirmation
 * and the gift panel, stacked on one canvas in that order. BuildGarageScreens drives the work: it
 * prepares the language table and the money templates, runs one builder per screen, then links the
 * screens that need each other. The builders place child objects, add the controls, fill the
 * controls' public references and bind the button listeners. All of them draw on one Kit, which
 * carries the world and the art. Each root is switched off while it is assembled and is returned
 * that way, so whoever holds the result has to activate it.
 */
#include "garage/GarageScreens.h"

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_text.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "garage/ButtonControl.h"
#include "garage/CarCatalogue.h"
#include "garage/DragControl.h"
#include "garage/GarageArt.h"
#include "garage/GarageControl.h"
#include "garage/RandomUnlockButtonControl.h"
#include "garage/RewardedVideoButtonControl.h"
#include "garage/SelectedCarPanelControl.h"
#include "garage/SubGarageControl.h"
#include "garage/VIPGiftPanelControl.h"
#include "garage/VIPPanelControl.h"
#include "garage/VIPPurchaseOverlay.h"
#include "screens/CashDisplay.h"
#include "shared/MoneyEffect.h"
#include "shared/UiKit.h"
#include "text/LangMgr.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::Vec2;
using ui::call;
using ui::element;
using ui::faded;
using ui::image;
using ui::kBlue;
using ui::kCenter;
using ui::kCoral;
using ui::kGreen;
using ui::kGreenLip;
using ui::kGrey;
using ui::kInk;
using ui::kWhite;
using ui::kYellow;
using ui::text;

namespace {

constexpr Color kBackdrop = Color::hex(0x3B3F63);
/// Caption band colours: normal, video and VIP pages.
constexpr Color kNormalBand = kGreen;
constexpr Color kVideoBand = kCoral;
constexpr Color kVIPBand = Color::hex(0xE2B33C);

/// Everything the builders share: the world and the interface art.
struct Kit : GarageArt {
    // The art is copied into the Kit, while the world is held by reference and must outlive it.
    Kit(engine::World& w, const GarageArt& art) : GarageArt(art), world(w) {}
    engine::World& world;
};

/// A car picture sized from its art.
Image& carImage(GameObject& parent, const std::string& name, Vec2 at, const Sprite& art, float scale) {
    // Art without a picture falls back to 110 by 220, so the layout keeps a plausible car size. At
    // scale 1.3 that gives a 143 by 286 image.
    const Vec2 px = art ? art.pixelSize() : Vec2{110, 220};
    Image& img = image(element(parent, name, kCenter, at, {px.x * scale, px.y * scale}), art);
    img.preserveAspect = true;
    return img;
}

/// A green pill button with a caption; returns the button.
engine::Button& pillButton(const Kit& kit, const std::string& name, engine::Transform& parent, Vec2 at,
                           Vec2 size, const std::string& caption, Color colour = kGreen,
                           Color lip = kGreenLip) {
    RectTransform& rect = element(parent.gameObject(), name, kCenter, at, size);
    auto& img = rect.gameObject().addComponent<Image>(kit.button, Image::Type::Sliced);
    img.color = colour;
    auto& button = rect.gameObject().addComponent<engine::Button>();
    // The caption box is 40 units narrower than the button, and its letters scale with the height:
    // a button 150 high gets size 54, one 110 high gets 39.6.
    text(element(rect.gameObject(), "Text", kCenter, {0, 4}, {size.x - 40, size.y}), caption, size.y * 0.36f,
         kWhite, lip);
    return button;
}

/// A full-screen dimmed backdrop that catches the pointer, with a panel card in the middle.
GameObject& backdrop(const Kit& kit, const std::string& name, engine::Transform& canvas) {
    // The callers add the card as a child of this root, so switching the root off hides the
    // dimming and the card together.
    GameObject& root = kit.world.createObject(name, &canvas);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Image>().color = Color::hex(0x1B1D30, 0.7f);
    return root;
}

// The garage ------------------------------------------------------------------------------------------

ButtonControl& carButton(const Kit& kit, engine::Transform& page, bool vip, const CarCatalogue::Car* vipCar) {
    // The position stays zero because the parent page carries a grid layout that arranges its
    // buttons. `vipCar` is dereferenced when `vip` is true and must not be null then; otherwise it
    // is ignored.
    RectTransform& rect = element(page.gameObject(), "Car Button", kCenter, {}, {260, 240});
    GameObject& o = rect.gameObject();
    auto& bg = o.addComponent<Image>(kit.slot, Image::Type::Sliced);
    bg.pixelsPerUnitMultiplier = 1;
    auto& pressable = o.addComponent<engine::Button>();
    auto& control = o.addComponent<ButtonControl>();
    control.selectedBG = kit.slotSelected.withBorder({60, 60, 60, 60});
    control.UnSelectedBG = kit.slot.withBorder({60, 60, 60, 60});
    control.selectedColor = Color::hex(0xD9FBE6);
    control.UnselectedColor = kWhite;
    control.SelectionAnimationColor = kYellow;
    control.RewardedVideoButtonColor = kCoral;
    pressable.onClick.addListener(call(control, &ButtonControl::OnButtonPressed));
    // A VIP button takes its picture here and returns early, so Car, CarShadow and the badge
    // references stay unset on it. Code that handles all buttons has to tell the two kinds apart
    // before using those fields.
    if (vip) {
        Image& car = carImage(rect.gameObject(), "VIP Car", {0, 4}, vipCar->lightOff, 0.72f);
        // The art is drawn upright, and a quarter turn lays it along the wider side of the button.
        // The size is given before the turn: 110 by 220 art at 0.72 is 79 by 158, and then covers
        // about 158 across and 79 down.
        car.transform().setLocalRotation(-90);
        control.VIPCarSprite = *car.rectTransform();
        // Created after the car so that it is drawn over it. The control receives the whole lock
        // object, so one switch removes the tint, the padlock and the text.
        GameObject& lock = image(element(rect.gameObject(), "VIP Lock", kCenter, {0, 0}, {236, 200}),
                                 kit.badge, Color::hex(0x1B1D30, 0.72f))
                               .gameObject();
        image(element(lock, "Padlock", kCenter, {0, 18}, {72, 84}), kit.lock);
        text(element(lock, "Text", kCenter, {0, -62}, {200, 50}), "VIP", 40, kYellow, kInk);
        control.VIPPanel = lock;
        return control;
    }
    // The shadow comes before the car so that it lies underneath. Both images start without a
    // sprite: page() stores the pictures in its SubGarageControl, and only the boxes are sized
    // here, 105 by 182 and 77 by 154.
    Image& shadow =
        image(element(rect.gameObject(), "Car Shadow", kCenter, {8, -10}, {150 * 0.7f, 260 * 0.7f}), {});
    shadow.transform().setLocalRotation(-90);
    shadow.preserveAspect = true;
    Image& car = image(element(rect.gameObject(), "Car", kCenter, {0, 0}, {110 * 0.7f, 220 * 0.7f}), {});
    car.transform().setLocalRotation(-90);
    car.preserveAspect = true;
    control.Car = car;
    control.CarShadow = shadow;
    Image& frame = image(element(rect.gameObject(), "Badge", kCenter, {58, -78}, {130, 56}), kit.badge);
    control.VideoAndInstaDisplay = frame;
    Image& insta = image(element(frame.gameObject(), "Social Icon", kCenter, {0, 0}, {46, 46}), kit.camera);
    control.InstaIcon = insta;
    Image& video = image(element(frame.gameObject(), "Video Icon", kCenter, {-30, 0}, {40, 40}), kit.video);
    control.VideoIcon = video;
    control.remainingVideoNumberText =
        text(element(frame.gameObject(), "Text", kCenter, {20, 2}, {70, 50}), "X4", 32, kWhite, kInk);
    // The icons and the counter are children of the badge, so this hides them all. The control
    // keeps references to them and can show the badge later.
    frame.gameObject().setActive(false);
    return control;
}

SubGarageControl& page(const Kit& kit, engine::Transform& content, int index, const CarCatalogue& catalogue,
                       const CarCatalogue::Page& spec) {
    // The x position is the page's centre measured from the left edge of the strip: page 0 sits at
    // 490, page 1 at 1470 and page 2 at 2450. The step of 980 equals the page width, so pages
    // touch without gaps or overlap.
    RectTransform& rect = element(content.gameObject(), "Sub Panel " + std::to_string(index), {0, 0.5f},
                                  {490.0f + 980.0f * static_cast<float>(index), 0}, {980, 740});
    auto& img = rect.gameObject().addComponent<Image>();
    // The image is fully transparent but has to exist: buildGarage fetches it from the page to
    // fill SubPanels.
    img.color = Color{1, 1, 1, 0};
    auto& grid = rect.gameObject().addComponent<engine::GridLayout>();
    // Three rows of normal or video cars fit the strip's 740 units with a margin.
    grid.cellSize = spec.kind == CarCatalogue::PageKind::VIP ? Vec2{280, 360} : Vec2{280, 236};
    // Three columns take 3 x 280 + 2 x 26 = 892 of the 980 units across. Three rows of normal or
    // video cars take 3 x 236 + 2 x 10 = 728 of 740, and two VIP rows take 730, so a larger gap or
    // cell would overflow the page.
    grid.spacing = {26, 10};
    grid.columnCount = 3;
    auto& sub = rect.gameObject().addComponent<SubGarageControl>();
    sub.IndexMin = spec.IndexMin;
    sub.IndexMax = spec.IndexMax;
    sub.Normal = spec.kind == CarCatalogue::PageKind::Normal;
    sub.Video = spec.kind == CarCatalogue::PageKind::Video;
    sub.Legendary = spec.kind == CarCatalogue::PageKind::VIP;
    // Ids count within one family, so the page's kind has to choose the list before an id means
    // anything. Any kind other than normal or video reads the VIP list.
    const std::vector<CarCatalogue::Car>& family = sub.Normal  ? catalogue.normal
                                                   : sub.Video ? catalogue.video
                                                               : catalogue.vip;
    // IndexMax is exclusive: a range of 9 to 18 makes nine buttons, for ids 9 to 17, and equal
    // bounds make none. The access below is unchecked, so the range must lie inside the family.
    // Button k of the page belongs to id IndexMin + k, an order the sprite lists share.
    for (int id = spec.IndexMin; id < spec.IndexMax; ++id) {
        const CarCatalogue::Car& car = family[static_cast<std::size_t>(id)];
        // VIP pages leave both sprite lists empty, since carButton has already put the picture on
        // the button.
        if (!sub.Legendary) {
            sub.CarSprites.push_back(car.lightOff);
            sub.CarShadowSprites.push_back(car.shadow);
        }
        ButtonControl& button = carButton(kit, rect.transform(), sub.Legendary, &car);
        // The page kind is tested as well as the id, because the same number can occur in the
        // video and VIP families.
        button.isInstaButton = sub.Normal && id == catalogue.socialCarId;
        sub.CarButtons.emplace_back(button);
    }
    return sub;
}

SelectedCarPanelControl& selectedCarPanel(const Kit& kit, engine::Transform& parent,
                                          const CarCatalogue& catalogue) {
    RectTransform& rect = element(parent.gameObject(), "Selected Car Panel", kCenter, {0, 450}, {700, 480});
    GameObject& o = rect.gameObject();
    // The children are created from back to front: rays, ring, then the two car displays, so the
    // decorations stay behind the car.
    auto& panel = o.addComponent<SelectedCarPanelControl>();
    panel.RotateDeco1 =
        image(element(rect.gameObject(), "Rays", kCenter, {}, {560, 560}), kit.sunburst).gameObject();
    panel.rotateDeco2 =
        image(element(rect.gameObject(), "Ring", kCenter, {}, {440, 440}), kit.ring).gameObject();
    GameObject& first = element(rect.gameObject(), "First Car Display", kCenter, {}, {700, 480}).gameObject();
    // The shadow and the car have fixed boxes, 240 by 416 and 176 by 352, and no sprite yet.
    // Keeping the aspect lets pictures of other proportions fit without distortion.
    panel.FirstCarShadow = image(element(first, "Shadow", kCenter, {14, -22}, {150 * 1.6f, 260 * 1.6f}), {});
    panel.FirstCarShadow->preserveAspect = true;
    panel.FirstCar = image(element(first, "Car", kCenter, {}, {110 * 1.6f, 220 * 1.6f}), {});
    panel.FirstCar->preserveAspect = true;
    panel.FirstCarDisplay = first;
    GameObject& vip = element(rect.gameObject(), "VIP Car Display", kCenter, {}, {700, 480}).gameObject();
    // Each VIP car gets its own holder, in catalogue order, so child n of the display is VIP car
    // n. The holders and their parent both start inactive: showing a car means switching on the
    // parent and that one holder, and switching off the holder shown before.
    for (const CarCatalogue::Car& car : catalogue.vip) {
        GameObject& holder = element(vip, car.name, kCenter, {}, {700, 480}).gameObject();
        carImage(holder, "Shadow", {14, -22}, car.shadow, 1.6f);
        carImage(holder, "Car", {}, car.lightOff, 1.6f);
        holder.setActive(false);
    }
    vip.setActive(false);
    panel.VIPCarDisplay = vip;
    return panel;
}

// Builds either reward button. `Control` must offer an `OverlayImage` reference and an
// `OnButtonPressed` method without parameters; anything else a control needs, such as its garage,
// is set by the caller.
template <class Control>
Control& rewardButton(const Kit& kit, engine::Transform& parent, Vec2 at, const std::string& caption,
                      const Sprite& icon, Color colour, Color lip) {
    engine::Button& button = pillButton(kit, "Reward Button", parent, at, {440, 150}, caption, colour, lip);
    GameObject& o = button.gameObject();
    image(element(o, "Icon", kCenter, {-170, 4}, {76, 76}), icon);
    // The caption is the only text under the button at this point. It moves 40 units to the right
    // to make room for the icon, which covers -208 to -132.
    o.getComponentInChildren<Text>(true)->rectTransform()->anchoredPosition.x = 40;
    auto& control = o.addComponent<Control>();
    // Added last so that the grey tint covers both the icon and the caption. It has the button's
    // size and sliced shape, so the two outlines match.
    control.OverlayImage =
        image(element(o, "Overlay", kCenter, {}, {440, 150}), kit.button, Color::hex(0x8A8FA3, 0.5f));
    control.OverlayImage->type = Image::Type::Sliced;
    button.onClick.addListener(call(control, &Control::OnButtonPressed));
    return control;
}

GameObject& buildGarage(const Kit& kit, engine::Transform& canvas, const CarCatalogue& catalogue,
                        const GarageScreens& screens) {
    engine::World& world = kit.world;
    GameObject& root = world.createObject("Garage", &canvas);
    // Stays off until the references at the end of this function are filled, so the screen cannot
    // be shown half wired.
    root.setActive(false);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Image>().color = kBackdrop;

    // Top bar with the title and the back button.
    RectTransform& top = element(root, "Top Panel", kCenter, {0, 790}, {980, 140});
    top.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced).raycastTarget = false;
    text(element(top.gameObject(), "Text", kCenter, {-110, 4}, {360, 100}), LangMgr::word("GARAGE"), 64,
         kInk);
    // The player's cash, so that the prices below can be weighed.
    RectTransform& cash = element(top.gameObject(), "Cash", kCenter, {330, 0}, {270, 100});
    image(cash, kit.button, faded(kInk, 0.85f), true);
    image(element(cash.gameObject(), "Coin", {0, 0.5f}, {50, 0}, {72, 72}), kit.coin);
    Text& cashText = text(element(cash.gameObject(), "Amount", kCenter, {30, 2}, {180, 90}), "", 48, kWhite);
    cash.gameObject().addComponent<CashDisplay>().cashText = cashText;
    // The listener is bound at the end of the function, because the GarageControl it calls does
    // not exist yet.
    engine::Button& back = pillButton(kit, "Back Button", top.transform(), {-390, 0}, {150, 110}, "◀",
                                      Color::hex(0xFF9F43), Color::hex(0xC96F1E));

    SelectedCarPanelControl& selected = selectedCarPanel(kit, root.transform(), catalogue);

    // Caption band.
    Image& band =
        image(element(root, "Unlock Type Panel", kCenter, {0, 150}, {980, 110}), kit.button, kNormalBand);
    band.type = Image::Type::Sliced;
    Text& caption = text(element(band.gameObject(), "Text", kCenter, {0, 4}, {900, 100}),
                         LangMgr::word("UNLOCK FOR CASH"), 52, kWhite, kInk);

    // The strip of pages.
    RectTransform& view = element(root, "Scroll", kCenter, {0, -290}, {980, 740});
    view.gameObject().addComponent<Image>().color = Color{1, 1, 1, 0.08f};
    // Clips the strip to the view, so the neighbouring pages stay hidden while one page is at
    // rest.
    view.gameObject().addComponent<engine::RectMask>();
    auto& scroll = view.gameObject().addComponent<engine::ScrollView>();
    // GarageControl moves the strip to its resting page itself; leftover scroll speed would work
    // against that snap.
    scroll.inertia = false;
    auto& drag = view.gameObject().addComponent<DragControl>();
    // The strip is one view width per page, so five pages make 4900 units, of which 3920 can
    // scroll. Page i then rests at normalised position i / (pages - 1), for example 0.25 for page
    // 1 of five.
    RectTransform& content = element(view.gameObject(), "Content", {0, 0.5f}, {},
                                     {980.0f * static_cast<float>(catalogue.pages.size()), 740});
    // With the pivot on the left edge, position zero lines the first page up with the view. A
    // centred pivot would push half of the strip out past the left side.
    content.pivot = {0, 0.5f};
    scroll.content = content;

    std::vector<engine::Ref<Image>> pages;
    // The catalogue's page order becomes the strip order and the index used in SubPanels.
    // GarageControl expects certain kinds at certain places, so reordering the catalogue's pages
    // affects it too.
    for (std::size_t i = 0; i < catalogue.pages.size(); ++i) {
        SubGarageControl& sub =
            page(kit, content.transform(), static_cast<int>(i), catalogue, catalogue.pages[i]);
        pages.emplace_back(*sub.gameObject().getComponent<Image>());
    }

    // Page dots.
    RectTransform& dots = element(root, "Scroll Indicators", kCenter, {0, -690}, {400, 40});
    for (std::size_t i = 0; i < catalogue.pages.size(); ++i) {
        // Centres the row of dots at a spacing of 60: five pages give -120, -60, 0, 60 and 120.
        // The index is converted to float before the subtraction, since an unsigned difference
        // would wrap for the dots left of the middle.
        const float x = (static_cast<float>(i) - static_cast<float>(catalogue.pages.size() - 1) / 2) * 60;
        image(element(dots.gameObject(), "Dot", kCenter, {x, 0}, {30, 30}), Sprite::softDisc());
    }

    // The caption takes its amount from kPrice, so the label follows when that constant changes.
    auto& random = rewardButton<RandomUnlockButtonControl>(
        kit, root.transform(), {-250, -795},
        LangMgr::word("RANDOM $") + std::to_string(RandomUnlockButtonControl::kPrice), kit.dice, kGreen,
        kGreenLip);
    auto& video = rewardButton<RewardedVideoButtonControl>(
        kit, root.transform(), {250, -795}, "+$" + std::to_string(RewardedVideoButtonControl::kReward),
        kit.video, kBlue, Color::hex(0x2A6FC0));

    // Added after everything it refers to. VIPPanel is the exception: BuildGarageScreens sets it
    // once the offer has been built.
    auto& garage = root.addComponent<GarageControl>();
    garage.SR = scroll;
    garage.SubPanels = pages;
    garage.ScrollIndicators = dots.gameObject();
    garage.scrollOnColor = kWhite;
    garage.scrollOffColor = Color{1, 1, 1, 0.35f};
    garage.UnlockTypePanel = band;
    garage.UnlockTypeText = caption;
    garage.NormalUnlockColor = kNormalBand;
    garage.VideoUnlockColor = kVideoBand;
    garage.legendarUnlockColor = kVIPBand;
    garage.RandomUnLockButton = random;
    garage.CashRewardedButton = video;
    garage.SCPC = selected;
    garage.TopPanel = top;
    // Both templates must already be in `screens` when this builder is called; its other fields
    // are not filled at this stage.
    garage.MoneyParticle = screens.moneyParticle;
    garage.MoneyText = screens.moneyText;
    garage.BackButton = back;
    // The two reward controls and the drag control were created before the garage, so their
    // references back to it can only be filled now.
    engine::Ref<GarageControl> self(garage);
    random.Garage = self;
    video.Garage = self;
    drag.GaC = self;
    back.onClick.addListener(call(garage, &GarageControl::OnBackButtonPressed));
    return root;
}

// The VIP panels -----------------------------------------------------------------------------------------

GameObject& buildOffer(const Kit& kit, engine::Transform& canvas, const CarCatalogue& catalogue) {
    // The purchase listener below captures this reference and may run long after the Kit is gone.
    // It refers to the world itself, which therefore has to outlive the button.
    engine::World& world = kit.world;
    GameObject& root = backdrop(kit, "VIP Panel", canvas);
    root.setActive(false);
    RectTransform& card = element(root, "Card", kCenter, {0, 0}, {900, 1420});
    card.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced);
    text(element(card.gameObject(), "Text", kCenter, {50, 600}, {700, 120}), LangMgr::word("VIP MEMBERSHIP"),
         80, kInk);
    image(element(card.gameObject(), "Crown", kCenter, {-185, 604}, {100, 100}), kit.crown);
    text(element(card.gameObject(), "Text", kCenter, {0, 520}, {800, 70}), LangMgr::word("MEMBER PERKS"), 44,
         Color::hex(0xB98A1E));

    GameObject& row = element(card.gameObject(), "VIP Car Panel", kCenter, {0, 250}, {860, 440}).gameObject();
    // Collects the cars without their shadows, in catalogue order, for the offer's control.
    std::vector<engine::Ref<RectTransform>> cars;
    for (std::size_t i = 0; i < catalogue.vip.size(); ++i) {
        // The offset of 1 centres exactly three cars, at -270, 0 and 270. A fourth would land at
        // 540, outside the row's half width of 430, so another number of VIP cars needs a new
        // formula.
        const float x = (static_cast<float>(i) - 1) * 270;
        carImage(row, "Shadow", {x + 10, -16}, catalogue.vip[i].shadow, 1.3f);
        Image& car = carImage(row, catalogue.vip[i].name, {x, 0}, catalogue.vip[i].lightOff, 1.3f);
        cars.emplace_back(*car.rectTransform());
    }

    GameObject& perks = element(card.gameObject(), "Perk Panel", kCenter, {0, -160}, {800, 320}).gameObject();
    // The icons are pointers into the Kit, which is fine because the table is used up within this
    // function.
    const struct {
        const Sprite* icon;
        std::string line;
    } perkLines[] = {{&kit.car, LangMgr::word("ALL ELITE CARS")},
                     {&kit.coin, LangMgr::word("DOUBLE FARES")},
                     {&kit.gift, LangMgr::Instance().getWord("GIFT EVERY 18 HOURS",
                                                             std::to_string(VIPGiftPanelControl::kGift))}};
    // The count has to match the table above. The rows fall at y = 100, 0 and -100.
    for (int i = 0; i < 3; ++i) {
        const float y = 100.0f - 100.0f * static_cast<float>(i);
        image(element(perks, "Perk Icon", kCenter, {-355, y}, {72, 72}), *perkLines[i].icon);
        Text& line = text(element(perks, "Text", kCenter, {72, y}, {740, 90}), perkLines[i].line, 38, kInk);
        // Left alignment makes the three lines start at the same x. The text box begins at -298,
        // just clear of the icon, which ends at -319.
        line.alignment = engine::TextAnchor::MiddleLeft;
    }

    engine::Button& access = pillButton(kit, "VIP Access Button", card.transform(), {0, -420}, {560, 150},
                                        LangMgr::word("GET VIP"), Color::hex(0xE2B33C), Color::hex(0xB98A1E));
    engine::Button& close = pillButton(kit, "Close Button", card.transform(), {380, 640}, {110, 110}, "✕",
                                       kCoral, Color::hex(0xC9464B));
    RectTransform& subTerm = element(card.gameObject(), "Sub Term", kCenter, {0, -560}, {820, 90});
    Text& sub = subTerm.gameObject().addComponent<Text>(LangMgr::word("RENEWS UNTIL CANCELLED"), 26);
    sub.color = kGrey;
    RectTransform& terms = element(card.gameObject(), "Terms And Use", kCenter, {0, -640}, {820, 60});
    Text& termsText = terms.gameObject().addComponent<Text>(LangMgr::word("TERMS AND PRIVACY"), 30);
    termsText.color = kBlue;
    // The text is the only graphic on this object, so it has to accept the pointer for the button
    // added below to be pressed.
    termsText.raycastTarget = true;
    auto& termsButton = terms.gameObject().addComponent<engine::Button>();

    auto& offer = root.addComponent<VIPPanelControl>();
    offer.VIPCars = cars;
    offer.VIPCarPanel = row;
    offer.PerkPanel = perks;
    offer.SubTerm = subTerm;
    offer.TermsAndUse = terms;
    close.onClick.addListener(call(offer, &VIPPanelControl::OnCloseButtonPressed));
    // This button has two listeners: the offer's own handler, and the one after it that opens the
    // purchase overlay.
    access.onClick.addListener(call(offer, &VIPPanelControl::OnVIPAccessButtonPressed));
    // The desktop's store: a simulated purchase behind the same button.
    access.onClick.addListener([&world] { VIPPurchaseOverlay::offer(world); });
    // The page's address is bound as an argument now and handed to OpenUrl on each press.
    termsButton.onClick.addListener(
        call(offer, &VIPPanelControl::OpenUrl, std::string("https://curbside.example/terms")));
    return root;
}

GameObject& buildActivated(const Kit& kit, engine::Transform& canvas, const CarCatalogue& catalogue) {
    GameObject& root = backdrop(kit, "VIP Activate Panel", canvas);
    root.setActive(false);
    RectTransform& card = element(root, "Card", kCenter, {0, 0}, {860, 900});
    card.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced);
    text(element(card.gameObject(), "Text", kCenter, {50, 320}, {700, 110}), LangMgr::word("VIP ACTIVATED"),
         72, kInk);
    image(element(card.gameObject(), "Crown", kCenter, {-200, 324}, {90, 90}), kit.crown);
    text(element(card.gameObject(), "Text", kCenter, {0, 240}, {800, 70}),
         LangMgr::word("ELITE CARS UNLOCKED"), 44, Color::hex(0xB98A1E));
    for (std::size_t i = 0; i < catalogue.vip.size(); ++i) {
        // As in the offer, the formula centres exactly three cars, here at -240, 0 and 240.
        carImage(card.gameObject(), catalogue.vip[i].name, {(static_cast<float>(i) - 1) * 240, 0},
                 catalogue.vip[i].lightOff, 1.0f);
    }
    engine::Button& ok =
        pillButton(kit, "OK Button", card.transform(), {0, -320}, {420, 140}, LangMgr::word("OK"));
    // OK only hides the panel. The object is kept, so it can be shown again without being rebuilt.
    ok.onClick.addListener(call(root, &GameObject::setActive, false));
    return root;
}

GameObject& buildGift(const Kit& kit, engine::Transform& canvas, const GarageScreens& screens) {
    GameObject& root = backdrop(kit, "VIP Gift Panel", canvas);
    root.setActive(false);
    RectTransform& card = element(root, "Panel", kCenter, {0, 0}, {820, 960});
    card.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced);
    // At scale zero the card is invisible even when the root is active, leaving just the dimmed
    // backdrop. It has to be scaled up before the player can see or press anything on it, and it
    // is passed to the gift control as `Panel`.
    card.transform().setLocalScale({0, 0, 0});
    image(element(card.gameObject(), "Rays", kCenter, {0, 130}, {620, 620}), kit.sunburst, kYellow);
    image(element(card.gameObject(), "Gift", kCenter, {0, 130}, {300, 300}), kit.gift);
    text(element(card.gameObject(), "Text", kCenter, {0, 400}, {760, 100}), LangMgr::word("VIP GIFT"), 64,
         kInk);
    // The amount comes from the same constant that the offer passes to its gift line, so both
    // texts change together.
    text(element(card.gameObject(), "Text", kCenter, {0, -150}, {600, 140}),
         "$" + std::to_string(VIPGiftPanelControl::kGift), 110, Color::hex(0x1F9E5F), kInk);
    engine::Button& collect =
        pillButton(kit, "Collect Button", card.transform(), {0, -340}, {600, 150}, LangMgr::word("COLLECT"));
    auto& gift = root.addComponent<VIPGiftPanelControl>();
    gift.Panel = card.gameObject();
    gift.CollectButton = collect;
    gift.MoneyParticle = screens.moneyParticle;
    gift.MoneyText = screens.moneyText;
    collect.onClick.addListener(call(gift, &VIPGiftPanelControl::OnCollectButtonPressed));
    return root;
}

} // namespace

GarageScreens BuildGarageScreens(engine::World& world, engine::Transform& canvas,
                                 const CarCatalogue& catalogue, const GarageArt& art) {
    const Kit kit(world, art);
    // Has to come before the builders, which look up their captions while they create the texts.
    LangMgr::Instance().init();
    GarageScreens screens;
    // The templates are made first because buildGarage and buildGift copy their pointers out of
    // `screens`; made later, both controls would keep whatever the fields held before.
    const MoneyEffectTemplates money = moneyEffectTemplates(kit.coin);
    screens.moneyText = money.label;
    screens.moneyParticle = money.particle;
    // The offer opens over the garage, so it comes after it.
    screens.garagePanel = buildGarage(kit, canvas, catalogue, screens);
    // buildGarage adds this component to the root it returns, so the lookup can be dereferenced
    // without a check.
    screens.garage = *screens.garagePanel->getComponent<GarageControl>();
    screens.vipPanel = buildOffer(kit, canvas, catalogue);
    // Completes the garage, which had to be created before the offer to lie beneath it.
    screens.garage->VIPPanel = screens.vipPanel;
    screens.vipActivatePanel = buildActivated(kit, canvas, catalogue);
    // Built last, so the gift is drawn above the garage and both VIP panels.
    screens.giftPanel = buildGift(kit, canvas, screens);
    // Needs both panels to exist, so it follows the two builders. It gives the gift control the
    // confirmation panel that lies directly beneath it.
    screens.giftPanel->getComponent<VIPGiftPanelControl>()->PanelBelow = screens.vipActivatePanel;
    return screens;
}
