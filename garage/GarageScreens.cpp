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
#include "garage/GarageControl.h"
#include "garage/RandomUnlockButtonControl.h"
#include "garage/RewardedVideoButtonControl.h"
#include "garage/SelectedCarPanelControl.h"
#include "garage/SubGarageControl.h"
#include "garage/VIPGiftPanelControl.h"
#include "garage/VIPPanelControl.h"
#include "garage/VIPPurchaseOverlay.h"
#include "text/LangMgr.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::Vec2;

namespace {

constexpr Color kInk = Color::hex(0x2B2D42);
constexpr Color kGrey = Color::hex(0x5C6178);
constexpr Color kGreen = Color::hex(0x34D17F);
constexpr Color kGreenLip = Color::hex(0x1F9E5F);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBackdrop = Color::hex(0x3B3F63);
/// Caption band colours: normal, video and VIP pages.
constexpr Color kNormalBand = Color::hex(0x34D17F);
constexpr Color kVideoBand = Color::hex(0xFF6B6B);
constexpr Color kVIPBand = Color::hex(0xE2B33C);

/// Everything the builders share: the world and the interface art.
struct Kit {
    engine::World& world;
    Sprite panel, button, slot, slotSelected, badge, lock, sunburst, ring;
    /// Icons in the interface style.
    Sprite video, camera, dice, gift, coin, crown, car;
};

RectTransform& element(engine::World& world, const std::string& name, engine::Transform& parent, Vec2 at,
                       Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
    GameObject& o = world.createObject(name, &parent);
    auto& rect = o.addComponent<RectTransform>();
    rect.setAnchors(anchor);
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

Image& image(engine::World& world, const std::string& name, engine::Transform& parent, Vec2 at, Vec2 size,
             Sprite sprite = {}, Color color = kWhite) {
    auto& img = element(world, name, parent, at, size).gameObject().addComponent<Image>(std::move(sprite));
    img.color = color;
    img.raycastTarget = false;
    return img;
}

Text& label(engine::World& world, engine::Transform& parent, const std::string& text, float size, Color color,
            Vec2 at, Vec2 box, Color outline = {0, 0, 0, 0}) {
    auto& t = element(world, "Text", parent, at, box).gameObject().addComponent<Text>(text, size);
    t.color = color;
    t.outline = outline;
    return t;
}

/// A car picture sized from its art.
Image& carImage(engine::World& world, const std::string& name, engine::Transform& parent, Vec2 at,
                const Sprite& art, float scale) {
    const Vec2 px = art ? art.pixelSize() : Vec2{110, 220};
    Image& img = image(world, name, parent, at, {px.x * scale, px.y * scale}, art);
    img.preserveAspect = true;
    return img;
}

/// A green pill button with a caption; returns the button.
engine::Button& pillButton(const Kit& kit, const std::string& name, engine::Transform& parent, Vec2 at,
                           Vec2 size, const std::string& caption, Color colour = kGreen,
                           Color lip = kGreenLip) {
    RectTransform& rect = element(kit.world, name, parent, at, size);
    auto& img = rect.gameObject().addComponent<Image>(kit.button, Image::Type::Sliced);
    img.color = colour;
    auto& button = rect.gameObject().addComponent<engine::Button>();
    label(kit.world, rect.transform(), caption, size.y * 0.36f, kWhite, {0, 4}, {size.x - 40, size.y}, lip);
    return button;
}

/// A full-screen dimmed backdrop that catches the pointer, with a panel card in the middle.
GameObject& backdrop(const Kit& kit, const std::string& name, engine::Transform& canvas) {
    GameObject& root = kit.world.createObject(name, &canvas);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Image>().color = Color::hex(0x1B1D30, 0.7f);
    return root;
}

// The garage ------------------------------------------------------------------------------------------

ButtonControl& carButton(const Kit& kit, engine::Transform& page, bool vip, const CarCatalogue::Car* vipCar) {
    engine::World& world = kit.world;
    RectTransform& rect = element(world, "Car Button", page, {}, {260, 240});
    GameObject& o = rect.gameObject();
    auto& bg = o.addComponent<Image>(kit.slot, Image::Type::Sliced);
    bg.pixelsPerUnitMultiplier = 1;
    auto& pressable = o.addComponent<engine::Button>();
    auto& control = o.addComponent<ButtonControl>();
    control.selectedBG = kit.slotSelected.withBorder({60, 60, 60, 60});
    control.UnSelectedBG = kit.slot.withBorder({60, 60, 60, 60});
    control.selectedColor = Color::hex(0xD9FBE6);
    control.UnselectedColor = kWhite;
    control.SelectionAnimationColor = Color::hex(0xFFD34D);
    control.RewardedVideoButtonColor = Color::hex(0xFF6B6B);
    engine::Ref<ButtonControl> self(control);
    pressable.onClick.addListener([self] {
        if (ButtonControl* b = self.get()) {
            b->OnButtonPressed();
        }
    });
    if (vip) {
        Image& car = carImage(world, "VIP Car", rect.transform(), {0, 4}, vipCar->lightOff, 0.72f);
        car.transform().setLocalRotation(-90);
        control.VIPCarSprite = *car.rectTransform();
        GameObject& lock = image(world, "VIP Lock", rect.transform(), {0, 0}, {236, 200}, kit.badge,
                                 Color::hex(0x1B1D30, 0.72f))
                               .gameObject();
        image(world, "Padlock", lock.transform(), {0, 18}, {72, 84}, kit.lock);
        label(world, lock.transform(), "VIP", 40, Color::hex(0xFFD34D), {0, -62}, {200, 50}, kInk);
        control.VIPPanel = lock;
        return control;
    }
    Image& shadow = image(world, "Car Shadow", rect.transform(), {8, -10}, {150 * 0.7f, 260 * 0.7f});
    shadow.transform().setLocalRotation(-90);
    shadow.preserveAspect = true;
    Image& car = image(world, "Car", rect.transform(), {0, 0}, {110 * 0.7f, 220 * 0.7f});
    car.transform().setLocalRotation(-90);
    car.preserveAspect = true;
    control.Car = car;
    control.CarShadow = shadow;
    Image& frame = image(world, "Badge", rect.transform(), {58, -78}, {130, 56}, kit.badge);
    control.VideoAndInstaDisplay = frame;
    Image& insta = image(world, "Social Icon", frame.transform(), {0, 0}, {46, 46}, kit.camera);
    control.InstaIcon = insta;
    Image& video = image(world, "Video Icon", frame.transform(), {-30, 0}, {40, 40}, kit.video);
    control.VideoIcon = video;
    control.remainingVideoNumberText =
        label(world, frame.transform(), "X4", 32, kWhite, {20, 2}, {70, 50}, kInk);
    frame.gameObject().setActive(false);
    return control;
}

SubGarageControl& page(const Kit& kit, engine::Transform& content, int index, const CarCatalogue& catalogue,
                       const CarCatalogue::Page& spec) {
    engine::World& world = kit.world;
    RectTransform& rect = element(world, "Sub Panel " + std::to_string(index), content,
                                  {490.0f + 980.0f * static_cast<float>(index), 0}, {980, 740}, {0, 0.5f});
    auto& img = rect.gameObject().addComponent<Image>();
    img.color = Color{1, 1, 1, 0};
    auto& grid = rect.gameObject().addComponent<engine::GridLayout>();
    // Three rows of normal or video cars fit the strip's 740 units with a margin.
    grid.cellSize = spec.kind == CarCatalogue::PageKind::VIP ? Vec2{280, 360} : Vec2{280, 236};
    grid.spacing = {26, 10};
    grid.columnCount = 3;
    auto& sub = rect.gameObject().addComponent<SubGarageControl>();
    sub.IndexMin = spec.IndexMin;
    sub.IndexMax = spec.IndexMax;
    sub.Normal = spec.kind == CarCatalogue::PageKind::Normal;
    sub.Video = spec.kind == CarCatalogue::PageKind::Video;
    sub.Legendary = spec.kind == CarCatalogue::PageKind::VIP;
    const std::vector<CarCatalogue::Car>& family = sub.Normal  ? catalogue.normal
                                                   : sub.Video ? catalogue.video
                                                               : catalogue.vip;
    for (int id = spec.IndexMin; id < spec.IndexMax; ++id) {
        const CarCatalogue::Car& car = family[static_cast<std::size_t>(id)];
        if (!sub.Legendary) {
            sub.CarSprites.push_back(car.lightOff);
            sub.CarShadowSprites.push_back(car.shadow);
        }
        ButtonControl& button = carButton(kit, rect.transform(), sub.Legendary, &car);
        button.isInstaButton = sub.Normal && id == catalogue.socialCarId;
        sub.CarButtons.emplace_back(button);
    }
    return sub;
}

SelectedCarPanelControl& selectedCarPanel(const Kit& kit, engine::Transform& parent,
                                          const CarCatalogue& catalogue) {
    engine::World& world = kit.world;
    RectTransform& rect = element(world, "Selected Car Panel", parent, {0, 450}, {700, 480});
    GameObject& o = rect.gameObject();
    auto& panel = o.addComponent<SelectedCarPanelControl>();
    panel.RotateDeco1 = image(world, "Rays", rect.transform(), {}, {560, 560}, kit.sunburst).gameObject();
    panel.rotateDeco2 = image(world, "Ring", rect.transform(), {}, {440, 440}, kit.ring).gameObject();
    GameObject& first = element(world, "First Car Display", rect.transform(), {}, {700, 480}).gameObject();
    panel.FirstCarShadow = image(world, "Shadow", first.transform(), {14, -22}, {150 * 1.6f, 260 * 1.6f});
    panel.FirstCarShadow->preserveAspect = true;
    panel.FirstCar = image(world, "Car", first.transform(), {}, {110 * 1.6f, 220 * 1.6f});
    panel.FirstCar->preserveAspect = true;
    panel.FirstCarDisplay = first;
    GameObject& vip = element(world, "VIP Car Display", rect.transform(), {}, {700, 480}).gameObject();
    for (const CarCatalogue::Car& car : catalogue.vip) {
        GameObject& holder = element(world, car.name, vip.transform(), {}, {700, 480}).gameObject();
        carImage(world, "Shadow", holder.transform(), {14, -22}, car.shadow, 1.6f);
        carImage(world, "Car", holder.transform(), {}, car.lightOff, 1.6f);
        holder.setActive(false);
    }
    vip.setActive(false);
    panel.VIPCarDisplay = vip;
    return panel;
}

template <class Control>
Control& rewardButton(const Kit& kit, engine::Transform& parent, Vec2 at, const std::string& caption,
                      const Sprite& icon, Color colour, Color lip) {
    engine::Button& button = pillButton(kit, "Reward Button", parent, at, {440, 150}, caption, colour, lip);
    GameObject& o = button.gameObject();
    image(kit.world, "Icon", o.transform(), {-170, 4}, {76, 76}, icon);
    o.getComponentInChildren<Text>(true)->rectTransform()->anchoredPosition.x = 40;
    auto& control = o.addComponent<Control>();
    control.OverlayImage =
        image(kit.world, "Overlay", o.transform(), {}, {440, 150}, kit.button, Color::hex(0x8A8FA3, 0.5f));
    control.OverlayImage->type = Image::Type::Sliced;
    engine::Ref<Control> self(control);
    button.onClick.addListener([self] {
        if (Control* c = self.get()) {
            c->OnButtonPressed();
        }
    });
    return control;
}

GameObject& buildGarage(const Kit& kit, engine::Transform& canvas, const CarCatalogue& catalogue,
                        const GarageScreens& screens) {
    engine::World& world = kit.world;
    GameObject& root = world.createObject("Garage", &canvas);
    root.setActive(false);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Image>().color = kBackdrop;

    // Top bar with the title and the back button.
    RectTransform& top = element(world, "Top Panel", root.transform(), {0, 790}, {980, 140});
    top.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced).raycastTarget = false;
    label(world, top.transform(), "车库 · GARAGE", 64, kInk, {40, 4}, {700, 100});
    engine::Button& back = pillButton(kit, "Back Button", top.transform(), {-390, 0}, {150, 110}, "◀",
                                      Color::hex(0xFF9F43), Color::hex(0xC96F1E));

    SelectedCarPanelControl& selected = selectedCarPanel(kit, root.transform(), catalogue);

    // Caption band.
    Image& band =
        image(world, "Unlock Type Panel", root.transform(), {0, 150}, {980, 110}, kit.button, kNormalBand);
    band.type = Image::Type::Sliced;
    Text& caption = label(world, band.transform(), LangMgr::Instance().getWord("UNLOCK FOR CASH"), 52, kWhite,
                          {0, 4}, {900, 100}, kInk);

    // The strip of pages.
    RectTransform& view = element(world, "Scroll", root.transform(), {0, -290}, {980, 740});
    view.gameObject().addComponent<Image>().color = Color{1, 1, 1, 0.08f};
    view.gameObject().addComponent<engine::RectMask>();
    auto& scroll = view.gameObject().addComponent<engine::ScrollView>();
    scroll.inertia = false;
    auto& drag = view.gameObject().addComponent<DragControl>();
    RectTransform& content = element(world, "Content", view.transform(), {},
                                     {980.0f * static_cast<float>(catalogue.pages.size()), 740}, {0, 0.5f});
    content.pivot = {0, 0.5f};
    scroll.content = content;

    std::vector<engine::Ref<Image>> pages;
    for (std::size_t i = 0; i < catalogue.pages.size(); ++i) {
        SubGarageControl& sub =
            page(kit, content.transform(), static_cast<int>(i), catalogue, catalogue.pages[i]);
        pages.emplace_back(*sub.gameObject().getComponent<Image>());
    }

    // Page dots.
    RectTransform& dots = element(world, "Scroll Indicators", root.transform(), {0, -690}, {400, 40});
    for (std::size_t i = 0; i < catalogue.pages.size(); ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(catalogue.pages.size() - 1) / 2) * 60;
        image(world, "Dot", dots.transform(), {x, 0}, {30, 30}, Sprite::softDisc());
    }

    auto& random = rewardButton<RandomUnlockButtonControl>(kit, root.transform(), {-250, -795}, "随机 $1000",
                                                           kit.dice, kGreen, kGreenLip);
    auto& video = rewardButton<RewardedVideoButtonControl>(
        kit, root.transform(), {250, -795}, "+$100", kit.video, Color::hex(0x4DA3FF), Color::hex(0x2A6FC0));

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
    garage.MoneyParticle = screens.moneyParticle;
    garage.MoneyText = screens.moneyText;
    garage.BackButton = back;
    engine::Ref<GarageControl> self(garage);
    random.Garage = self;
    video.Garage = self;
    drag.GaC = self;
    back.onClick.addListener([self] {
        if (GarageControl* g = self.get()) {
            g->OnBackButtonPressed();
        }
    });
    return root;
}

// The VIP panels -----------------------------------------------------------------------------------------

GameObject& buildOffer(const Kit& kit, engine::Transform& canvas, const CarCatalogue& catalogue) {
    engine::World& world = kit.world;
    GameObject& root = backdrop(kit, "VIP Panel", canvas);
    root.setActive(false);
    RectTransform& card = element(world, "Card", root.transform(), {0, 0}, {900, 1420});
    card.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced);
    label(world, card.transform(), "VIP 会员", 80, kInk, {50, 600}, {700, 120});
    image(world, "Crown", card.transform(), {-185, 604}, {100, 100}, kit.crown);
    label(world, card.transform(), "VIP MEMBERSHIP", 44, Color::hex(0xB98A1E), {0, 520}, {800, 70});

    GameObject& row = element(world, "VIP Car Panel", card.transform(), {0, 250}, {860, 440}).gameObject();
    std::vector<engine::Ref<RectTransform>> cars;
    for (std::size_t i = 0; i < catalogue.vip.size(); ++i) {
        const float x = (static_cast<float>(i) - 1) * 270;
        carImage(world, "Shadow", row.transform(), {x + 10, -16}, catalogue.vip[i].shadow, 1.3f);
        Image& car =
            carImage(world, catalogue.vip[i].name, row.transform(), {x, 0}, catalogue.vip[i].lightOff, 1.3f);
        cars.emplace_back(*car.rectTransform());
    }

    GameObject& perks = element(world, "Perk Panel", card.transform(), {0, -160}, {800, 320}).gameObject();
    const struct {
        const Sprite* icon;
        const char* line;
    } perkLines[] = {{&kit.car, "三辆精英车 · All three elite cars"},
                     {&kit.coin, "双倍车费 · Double fare on every ride"},
                     {&kit.gift, "每18小时 $250 · $250 every 18 hours"}};
    for (int i = 0; i < 3; ++i) {
        const float y = 100.0f - 100.0f * static_cast<float>(i);
        image(world, "Perk Icon", perks.transform(), {-355, y}, {72, 72}, *perkLines[i].icon);
        Text& line = label(world, perks.transform(), perkLines[i].line, 38, kInk, {72, y}, {740, 90});
        line.alignment = engine::TextAnchor::MiddleLeft;
    }

    engine::Button& access = pillButton(kit, "VIP Access Button", card.transform(), {0, -420}, {560, 150},
                                        "获取 VIP · GET VIP", Color::hex(0xE2B33C), Color::hex(0xB98A1E));
    engine::Button& close = pillButton(kit, "Close Button", card.transform(), {380, 640}, {110, 110}, "✕",
                                       Color::hex(0xFF6B6B), Color::hex(0xC9464B));
    RectTransform& subTerm = element(world, "Sub Term", card.transform(), {0, -560}, {820, 90});
    Text& sub = subTerm.gameObject().addComponent<Text>(
        "Membership renews until cancelled. On the desktop the purchase is simulated and free.", 26);
    sub.color = kGrey;
    RectTransform& terms = element(world, "Terms And Use", card.transform(), {0, -640}, {820, 60});
    Text& termsText = terms.gameObject().addComponent<Text>("Terms of Use · Privacy Policy", 30);
    termsText.color = Color::hex(0x4DA3FF);
    termsText.raycastTarget = true;
    auto& termsButton = terms.gameObject().addComponent<engine::Button>();

    auto& offer = root.addComponent<VIPPanelControl>();
    offer.VIPCars = cars;
    offer.VIPCarPanel = row;
    offer.PerkPanel = perks;
    offer.SubTerm = subTerm;
    offer.TermsAndUse = terms;
    engine::Ref<VIPPanelControl> self(offer);
    close.onClick.addListener([self] {
        if (VIPPanelControl* p = self.get()) {
            p->OnCloseButtonPressed();
        }
    });
    access.onClick.addListener([self] {
        if (VIPPanelControl* p = self.get()) {
            p->OnVIPAccessButtonPressed();
        }
    });
    // The desktop's store: a simulated purchase behind the same button.
    access.onClick.addListener([&world] { VIPPurchaseOverlay::offer(world); });
    termsButton.onClick.addListener([self] {
        if (VIPPanelControl* p = self.get()) {
            p->OpenUrl("https://curbside.example/terms");
        }
    });
    return root;
}

GameObject& buildActivated(const Kit& kit, engine::Transform& canvas, const CarCatalogue& catalogue) {
    engine::World& world = kit.world;
    GameObject& root = backdrop(kit, "VIP Activate Panel", canvas);
    root.setActive(false);
    RectTransform& card = element(world, "Card", root.transform(), {0, 0}, {860, 900});
    card.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced);
    label(world, card.transform(), "VIP 已激活!", 72, kInk, {50, 320}, {700, 110});
    image(world, "Crown", card.transform(), {-200, 324}, {90, 90}, kit.crown);
    label(world, card.transform(), "VIP ACTIVATED", 44, Color::hex(0xB98A1E), {0, 240}, {800, 70});
    for (std::size_t i = 0; i < catalogue.vip.size(); ++i) {
        carImage(world, catalogue.vip[i].name, card.transform(), {(static_cast<float>(i) - 1) * 240, 0},
                 catalogue.vip[i].lightOff, 1.0f);
    }
    engine::Button& ok = pillButton(kit, "OK Button", card.transform(), {0, -320}, {420, 140}, "好的 · OK");
    engine::Ref<GameObject> self(root);
    ok.onClick.addListener([self] {
        if (GameObject* o = self.get()) {
            o->setActive(false);
        }
    });
    return root;
}

GameObject& buildGift(const Kit& kit, engine::Transform& canvas, const GarageScreens& screens) {
    engine::World& world = kit.world;
    GameObject& root = backdrop(kit, "VIP Gift Panel", canvas);
    root.setActive(false);
    RectTransform& card = element(world, "Panel", root.transform(), {0, 0}, {820, 960});
    card.gameObject().addComponent<Image>(kit.panel, Image::Type::Sliced);
    card.transform().setLocalScale({0, 0, 0});
    image(world, "Rays", card.transform(), {0, 130}, {620, 620}, kit.sunburst, Color::hex(0xFFD34D));
    image(world, "Gift", card.transform(), {0, 130}, {300, 300}, kit.gift);
    label(world, card.transform(), "VIP 礼物 · VIP GIFT", 64, kInk, {0, 400}, {760, 100});
    label(world, card.transform(), "$250", 110, Color::hex(0x1F9E5F), {0, -150}, {600, 140}, kInk);
    engine::Button& collect =
        pillButton(kit, "Collect Button", card.transform(), {0, -340}, {600, 150}, "领取 · COLLECT");
    auto& gift = root.addComponent<VIPGiftPanelControl>();
    gift.Panel = card.gameObject();
    gift.CollectButton = collect;
    gift.MoneyParticle = screens.moneyParticle;
    gift.MoneyText = screens.moneyText;
    engine::Ref<VIPGiftPanelControl> self(gift);
    collect.onClick.addListener([self] {
        if (VIPGiftPanelControl* g = self.get()) {
            g->OnCollectButtonPressed();
        }
    });
    return root;
}

} // namespace

GarageScreens BuildGarageScreens(engine::World& world, engine::Transform& canvas,
                                 const CarCatalogue& catalogue, const std::filesystem::path& artDir) {
    const Kit kit{world,
                  Sprite::fromSvgFile(artDir / "panel.svg").withBorder({80, 80, 80, 80}),
                  Sprite::fromSvgFile(artDir / "garage" / "pill.svg").withBorder({70, 60, 70, 60}),
                  Sprite::fromSvgFile(artDir / "garage" / "slot.svg").withBorder({60, 60, 60, 60}),
                  Sprite::fromSvgFile(artDir / "garage" / "slot_selected.svg").withBorder({60, 60, 60, 60}),
                  Sprite::fromSvgFile(artDir / "garage" / "badge.svg"),
                  Sprite::fromSvgFile(artDir / "garage" / "lock.svg"),
                  Sprite::fromSvgFile(artDir / "garage" / "sunburst.svg"),
                  Sprite::fromSvgFile(artDir / "garage" / "ring.svg"),
                  Sprite::fromSvgFile(artDir / "ui" / "icon_video.svg"),
                  Sprite::fromSvgFile(artDir / "ui" / "icon_camera.svg"),
                  Sprite::fromSvgFile(artDir / "ui" / "icon_dice.svg"),
                  Sprite::fromSvgFile(artDir / "ui" / "icon_gift.svg"),
                  Sprite::fromSvgFile(artDir / "ui" / "icon_coin.svg"),
                  Sprite::fromSvgFile(artDir / "ui" / "icon_vip.svg"),
                  Sprite::fromSvgFile(artDir / "ui" / "icon_garage.svg")};
    LangMgr::Instance().init();
    GarageScreens screens;
    // Plain templates without state, shared by every scene that builds the screens.
    static const engine::Template moneyText{"Money Text", [](GameObject& root) {
                                                auto& text = root.addComponent<engine::WorldText>("", 7);
                                                text.color = Color::hex(0xFFD34D);
                                                text.outline = kInk;
                                                text.setSortingOrder(30);
                                            }};
    static const engine::Template moneyParticle{
        "Money Particle", [coin = kit.coin](GameObject& root) {
            auto& burst = root.addComponent<engine::ParticleSystem>();
            burst.sprite = coin;
            burst.duration = 1;
            burst.bursts = {{0, 14}};
            burst.startSpeed = {2, 4};
            burst.startSize = {0.35f, 0.55f};
            burst.startLifetime = {0.6f, 0.9f};
            burst.gravity = {0, -6, 0};
            burst.colorOverLifetime = engine::Gradient::between(kWhite, Color{1, 1, 1, 0});
            burst.stopAction = engine::ParticleSystem::StopAction::Destroy;
        }};
    screens.moneyText = &moneyText;
    screens.moneyParticle = &moneyParticle;
    // The offer opens over the garage, so it comes after it.
    screens.garagePanel = buildGarage(kit, canvas, catalogue, screens);
    screens.garage = *screens.garagePanel->getComponent<GarageControl>();
    screens.vipPanel = buildOffer(kit, canvas, catalogue);
    screens.garage->VIPPanel = screens.vipPanel;
    screens.vipActivatePanel = buildActivated(kit, canvas, catalogue);
    screens.giftPanel = buildGift(kit, canvas, screens);
    screens.giftPanel->getComponent<VIPGiftPanelControl>()->PanelBelow = screens.vipActivatePanel;
    return screens;
}
