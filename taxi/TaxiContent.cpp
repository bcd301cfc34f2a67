/*
 * Builds the taxi, passenger and effect templates, each a name plus a function that furnishes a
 * bare root object with components and children. Sprites are looked up once, during loading, and
 * captured by value, so the furnishing functions need no sprite library later. The passenger and
 * taxi functions also hand out pointers to sibling templates in the same content object, so that
 * object has to outlive whatever is built from them. Sorting orders are shared across the
 * templates: skid marks 1, smoke 3, shadows, glow and passengers 4, taxi body 5, coins and bubbles
 * 8, texts 9.
 */
#include "taxi/TaxiContent.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/gradient.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"
#include "shared/ContentErrors.h"
#include "shared/UiKit.h"
#include "taxi/CarChanger.h"
#include "taxi/ManController.h"
#include "taxi/ShadowControl.h"
#include "taxi/SpriteAnimator.h"
#include "taxi/SpriteChanger.h"
#include "taxi/TargetWalker.h"

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec3;

namespace {

// The position is local to the parent, so the child keeps its offset when the parent moves or
// turns. The returned reference lets callers add components in the same expression.
GameObject& child(GameObject& parent, const char* name, Vec3 at) {
    GameObject& object = parent.world().createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    return object;
}

/// A pop-up: the bubble sprite and, as its first child, the text over the bubble's body, in as many
/// lines as the body's width needs.
void buildPopUp(GameObject& root, const Sprite& bubble) {
    // A zero scale keeps a new pop-up invisible, its text included, until other code scales the
    // root up.
    root.transform().setLocalScale({0, 0, 0});
    root.addComponent<engine::SpriteRenderer>(bubble, 8);
    auto& text = child(root, "Text", {0, 0.12f, 0}).addComponent<engine::WorldText>("", 3.0f);
    text.outline = ui::kInk;
    // The text wraps 0.3 units short of the bubble's width, so a bubble 2.0 wide would wrap its
    // text at 1.7.
    text.wrapWidth = bubble.size().x - 0.3f;
    // One above the bubble's order of 8, otherwise the bubble could cover its own text.
    text.setSortingOrder(9);
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A new name needs six sprites: one standing, four walking and one face.
const std::vector<std::string>& TaxiContent::passengerNames() {
    static const std::vector<std::string> names{"anna", "ben",  "chen",  "dara",
                                                "elif", "femi", "greta", "hugo"};
    return names;
}

std::unique_ptr<TaxiContent> TaxiContent::load(SpriteLibrary& sprites) {
    // The constructor is private, which rules out make_unique; this member function may still call
    // new.
    std::unique_ptr<TaxiContent> content(new TaxiContent());
    // The functions below capture this reference. Moving the unique_ptr to the caller leaves the
    // object at its heap address, so the captures stay valid for as long as the content exists.
    TaxiContent& c = *content;

    c.skidMark = {"Skid Mark", [](GameObject& root) {
                      auto& trail = root.addComponent<engine::TrailRenderer>();
                      trail.time = 4;
                      // Equal start and end widths keep the mark from tapering along its length.
                      trail.startWidth = 0.14f;
                      trail.endWidth = 0.14f;
                      trail.setSortingOrder(1);
                  }};

    const Sprite coin = sprites.get("taxi/coin");
    c.moneyParticle = {
        "Money Particle", [coin](GameObject& root) {
            auto& burst = root.addComponent<engine::ParticleSystem>();
            burst.sprite = coin;
            burst.duration = 0.2f;
            // All 14 coins leave at time 0; the spread in lifetime, speed, size and spin keeps
            // them from moving as one block.
            burst.bursts = {{0, 14}};
            burst.startLifetime = {0.6f, 0.9f};
            burst.startSpeed = {2.5f, 4.5f};
            burst.startSize = {0.22f, 0.32f};
            burst.gravity = {0, -7, 0};
            burst.startRotation = {0, 360};
            burst.angularVelocity = {-360, 360};
            // A coin stays opaque for the first 70 percent of its life and then fades out: one
            // that lives 0.8 s starts to fade at 0.56 s.
            burst.colorOverLifetime = engine::Gradient({{Color{}, 0}}, {{1, 0}, {1, 0.7f}, {0, 1}});
            // The effect removes its own object when it stops, so nobody has to keep a reference
            // to clean it up.
            burst.stopAction = engine::ParticleSystem::StopAction::Destroy;
            burst.setSortingOrder(8);
        }};

    c.cashText = {"Cash Text", [](GameObject& root) {
                      root.transform().setLocalScale({0.4f, 0.4f, 0.4f});
                      auto& text = root.addComponent<engine::WorldText>("+0", 6.0f);
                      text.color = ui::kYellow;
                      text.outline = ui::kInk;
                      text.setSortingOrder(9);
                  }};

    const Sprite shortBubble = sprites.get("taxi/popup_short");
    const Sprite destinationBubble = sprites.get("taxi/popup_short_destination");
    const Sprite longBubble = sprites.get("taxi/popup_long");
    // This pop-up begins with the short bubble and carries the destination bubble in its
    // SpriteChanger for a later switch. The wrap width is taken from the short bubble here.
    c.inspireText = {"Inspire Text", [shortBubble, destinationBubble](GameObject& root) {
                         buildPopUp(root, shortBubble);
                         root.addComponent<SpriteChanger>().sprite = destinationBubble;
                     }};
    c.lastLocationInspireText = {"Last Location Inspire Text",
                                 [longBubble](GameObject& root) { buildPopUp(root, longBubble); }};

    // Templates are added in the order of the names, so men[i] belongs to passengerNames()[i].
    for (const std::string& name : passengerNames()) {
        const Sprite stand = sprites.get("people/" + name + "_stand");
        std::vector<Sprite> frames;
        // Frame numbers in the art start at 1, and the order of the pushes is the order in which
        // the animator receives the frames.
        for (int k = 1; k <= 4; ++k) {
            frames.push_back(sprites.get("people/" + name + "_walk" + std::to_string(k)));
        }
        const Sprite face = sprites.get("people/" + name + "_face");
        // The sprites are copied into the function because the loop's variables are gone after
        // each pass. The content is captured by reference, since only the addresses of its pop-up
        // templates are needed.
        c.men.push_back({"Man " + name, [&c, stand, frames, face](GameObject& root) {
                             root.addComponent<engine::SpriteRenderer>(stand, 4);
                             root.addComponent<engine::Rigidbody>(engine::RigidbodyType::Kinematic);
                             // As a trigger, the circle reports overlaps without acting as a solid
                             // obstacle.
                             root.addComponent<engine::CircleCollider>(0.25f).setTrigger(true);
                             root.addComponent<SpriteAnimator>().sprites = frames;
                             auto& man = root.addComponent<ManController>();
                             man.InspireText = &c.inspireText;
                             man.LastLocationInspireText = &c.lastLocationInspireText;
                             man.popUpManSprite = face;
                         }});
    }

    const Sprite body = sprites.get("taxi");
    const Sprite lit = sprites.get("taxi/taxi_lit");
    const Sprite shadow = sprites.get("car_shadow");
    const Sprite glow = sprites.get("taxi/taxi_glow");
    const Sprite crash = sprites.get("taxi/crash_circle");
    // The mark is strongest at 0 with an opacity of 0.55, drops to 0.35 at 60 percent and reaches
    // zero at the end. The same gradient goes to both the walker and the car look below.
    const engine::Gradient skid({{Color::hex(0x2B2D42), 0}}, {{0.55f, 0}, {0.35f, 0.6f}, {0, 1}});
    c.car = {"Car", [&c, body, lit, shadow, glow, crash, skid](GameObject& root) {
                 root.setTag("Car");
                 auto& renderer = root.addComponent<engine::SpriteRenderer>(body, 5);
                 root.addComponent<engine::Rigidbody>(engine::RigidbodyType::Kinematic);
                 // Unlike the passengers' circle, this box is not made a trigger; the walker has
                 // separate handlers for triggers and for collisions.
                 root.addComponent<engine::BoxCollider>(Vec3{1.0f, 2.1f, 0});

                 GameObject& shadowObject = child(root, "Shadow", {0, -0.25f, 0});
                 shadowObject.addComponent<engine::SpriteRenderer>(shadow, 4);
                 GameObject& glowObject = child(root, "Light Shadow", {0, -1.25f, 0});
                 glowObject.addComponent<engine::SpriteRenderer>(glow, 4);
                 // The glow starts hidden to match the unlit body sprite given to the renderer
                 // above.
                 glowObject.setActive(false);
                 // Half of the 2.1 unit body length is 1.05, so an offset of -1.15 puts the smoke
                 // just beyond the rear edge.
                 GameObject& smokeObject = child(root, "Smoke", {0.3f, -1.15f, 0});
                 auto& smoke = smokeObject.addComponent<engine::ParticleSystem>();
                 smoke.looping = true;
                 smoke.rateOverTime = 14;
                 smoke.startLifetime = {0.5f, 0.8f};
                 smoke.startSpeed = {0.6f, 1.0f};
                 smoke.startSize = {0.15f, 0.25f};
                 smoke.sizeOverLifetimeEnd = 2.5f;
                 smoke.direction = 180;
                 smoke.spread = 30;
                 smoke.startColorMin = Color::hex(0xB8BCC8, 0.7f);
                 smoke.startColorMax = Color::hex(0xE8E4D8, 0.7f);
                 smoke.colorOverLifetime = engine::Gradient({{Color{}, 0}}, {{1, 0}, {0, 1}});
                 smoke.setSortingOrder(3);
                 // The traffic horn's ray origin; its rays are cast by the traffic code.
                 child(root, "Horn Detector", {0, 1.2f, 0});

                 auto& taxi = root.addComponent<TargetWalker>();
                 // Both this flag and the running flag default to false; without the second, the
                 // walker would not advance along its path.
                 taxi.Character = true;
                 taxi.m_running = true;
                 taxi.SkidMark = &c.skidMark;
                 taxi.SR = renderer;
                 taxi.CarShadow = shadowObject;
                 taxi.CarLightShadow = glowObject;
                 taxi.LightOffSprite = body;
                 taxi.LightOnSprite = lit;
                 taxi.SkidMarkColor = skid;
                 taxi.CarSmoke = smoke;
                 taxi.collisoinSprite = crash;
                 taxi.MoneyParticle = &c.moneyParticle;
                 taxi.CashText = &c.cashText;

                 root.addComponent<ShadowControl>().CarShadow = shadowObject;
                 auto& look = root.addComponent<CarChanger>();
                 // The look works on the same walker and the same art the taxi starts with, so the
                 // walker has to be added first. Its sprite lists hold one entry each.
                 look.Car = taxi;
                 // The look receives the whole smoke object, while the walker above receives only
                 // its particle system.
                 look.CarSmoke = smokeObject;
                 look.NormalSkidMarkColor = skid;
                 look.NormalCarLightOffSprites = {body};
                 look.NormalCarLightOnSprites = {lit};
                 look.NormalCarShadowSprites = {shadow};
             }};
    return content;
}
