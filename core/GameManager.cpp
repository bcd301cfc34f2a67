/*
 * Sets up a level scene and handles the events that cut across its parts. On awake it publishes
 * itself, fills in store defaults, creates the level's main objects from templates and gives them
 * references to one another; on start it has the road map generated. Later calls grant or withdraw
 * VIP access, keeping store, panels and taxi in step, and bring the taxi back after a crash. The
 * store carries ownership and the chosen car between these steps.
 */
#include "core/GameManager.h"

#include "audio/AudioManager.h"
#include "audio/HapticFeedback.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "garage/GarageControl.h"
#include "garage/GarageEffects.h"
#include "garage/VIPPanelControl.h"
#include "level/GenerateRoad.h"
#include "level/LastDestinationControl.h"
#include "level/LevelGenerator.h"
#include "level/LocationGenerator.h"
#include "level/ManSpawner.h"
#include "level/OpeningMarkers.h"
#include "platform/DeviceSupport.h"
#include "platform/SysString.h"
#include "screens/CanvasSplash.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "taxi/Cam.h"
#include "taxi/CarChanger.h"
#include "taxi/TargetWalker.h"
#include "traffic/CrossingControl.h"

namespace {

/// Creates the object at the scene root, names it and returns its component of type T.
template <class T>
engine::Ref<T> create(engine::World& world, const engine::Template* source, const char* name) {
    // The component is looked up on the created object itself, so each template must carry its T
    // there.
    engine::GameObject& object = world.instantiate(*source);
    object.setName(name);
    return engine::Ref<T>(object.getComponent<T>());
}

} // namespace

void GameManager::awake() {
    // One object is published under three interfaces; onDestroy has to withdraw the same three.
    Instance.publish(*this);
    GameSession::Instance.publish(*this);
    CrashRecord::Instance.publish(*this);

    engine::PrefStore& store = engine::prefs();
    // The first normal car is marked as owned on each awake, which makes it a fallback that
    // TakeAwayVIPAccess can rely on. The car type is filled in only when empty, so a player's
    // choice survives.
    store.setInt("NormalCar0", 1);
    if (store.getString("CarType").empty()) {
        store.setString("CarType", "NormalCar");
    }

    if (!templates_.Car) {
        return; // a scene without a level (the device-support checks use one)
    }
    engine::World& w = world();
    // The objects refer to each other in both directions, as LG and RG do, so all are created
    // before the first reference is set.
    Car = create<TargetWalker>(w, templates_.Car, "Car");
    LG = create<LevelGenerator>(w, templates_.LG, "Level Generator");
    RG = create<GenerateRoad>(w, templates_.RG, "Roads");
    MS = create<ManSpawner>(w, templates_.MS, "Man Spawner");
    LDC = create<LastDestinationControl>(w, templates_.LDC, "Last Destination");
    LoGe = create<LocationGenerator>(w, templates_.LoGe, "Location Generator");

    // GCC and MC are used without a null test, so a scene that has a Car template must also
    // provide these two. The garage and the audio manager are optional.
    GCC->Car = Car;
    Car->Roads = RG->transform();
    LG->GR = RG;
    RG->LG = LG;
    RG->GCC = GCC;
    RG->MS = MS;
    RG->LDC = LDC;
    RG->Car = Car;
    RG->LoGe = LoGe;
    auto& opening = LoGe->gameObject().addComponent<OpeningMarkers>();
    opening.GCC = GCC;
    MS->GCC = GCC;
    MS->Car = Car;
    MS->LDC = LDC;
    MC->Car = Car;
    LDC->Car = Car;
    if (engine::Component* garage = GaC.get()) {
        garage->transform().setLocalScale({1.25f, 1.25f, 1.25f});
    }
    if (AudioManager* audio = AM.get()) {
        audio->Car = Car;
        // The sound manager set its music when it was created, before it had a taxi: with the taxi
        // wired, the music comes on.
        audio->BGMusicActivity();
    }
}

void GameManager::start() {
    if (DeviceSupport::Instance) {
        DeviceSupport::Instance->GCC = GCC;
        DeviceSupport::Instance->setUpDeviceSupport();
    }
    // The traffic delay has to be in place before the map is generated below. It lasts as long as
    // the splash screen has left, or 0 when there is none.
    if (GenerateRoad* road = RG.get()) {
        const engine::GameObject* shown = world().find("Splash");
        const auto* splash = shown ? shown->getComponent<CanvasSplash>() : nullptr;
        road->TrafficDelay = splash ? splash->secondsLeft() : 0;
    }
    if (LevelGenerator* generator = LG.get()) {
        generator->generateRoadMap();
    }
}

void GameManager::onDestroy() {
    Instance.withdraw(*this);
    GameSession::Instance.withdraw(*this);
    CrashRecord::Instance.withdraw(*this);
}

void GameManager::ActivateVIPGiftPanel() {
    if (auto* panel = VIPGiftPanel.get()) {
        panel->setActive(true);
    }
}

// Hides the garage and the offer, marks VIPCar0 to VIPCar2 as owned and shows the activation panel
// at once; the gift panel follows 1.35 seconds later.
void GameManager::GiveVIPAccess() {
    PlayGarageSound("CarUnlock", 0.5f);
    HapticFeedback(engine::HapticStyle::MediumImpact);
    engine::PrefStore& store = engine::prefs();
    store.setInt("VIP", 1);
    store.setInt("IndicatorForVIP", 1);
    if (GarageControl* garage = GarageControl::Instance) {
        garage->gameObject().setActive(false);
    }
    if (VIPPanelControl* offer = VIPPanelControl::Instance) {
        offer->gameObject().setActive(false);
    }
    for (int n = 0; n < 3; ++n) {
        store.setInt("VIPCar" + std::to_string(n), 1);
    }
    if (engine::GameObject* panel = VIPActivatePanel.get()) {
        panel->setActive(true);
    }
    invoke("ActivateVIPGiftPanel", 1.35f, [this] { ActivateVIPGiftPanel(); });
    if (DeviceSupport* support = DeviceSupport::Instance) {
        support->SaveCurrentTime();
    } else {
        WriteSysStringNow();
    }
    RefreshHomeBadge();
}

void GameManager::TakeAwayVIPAccess() {
    engine::PrefStore& store = engine::prefs();
    store.setInt("VIP", 0);
    store.setInt("IndicatorForVIP", 0);
    // A taxi that is a VIP car can't be kept, so the choice goes back to normal car 0. ChangeCar
    // takes no argument, so the store must name the new car before the call. Any other choice is
    // left alone.
    if (store.getString("CarType") == "VIPCar") {
        store.setString("CarType", "NormalCar");
        store.setInt("CarId", 0);
        if (TargetWalker* taxi = Car.get()) {
            if (auto* changer = taxi->gameObject().getComponent<CarChanger>()) {
                changer->ChangeCar();
            }
        }
    }
    for (int n = 0; n < 3; ++n) {
        store.setInt("VIPCar" + std::to_string(n), 0);
    }
}

// Undoes a crash in two stages: the taxi and camera are reset at once, while touch and the taxi's
// collider stay off for a quarter of a second until `restored` runs. If the crossing, taxi or
// canvas is missing, nothing is changed.
void GameManager::GiveSecondChance() {
    CrossingControl* crossing = DeadCrossing.get();
    TargetWalker* car = Car.get();
    GameCanvasControl* canvas = GCC.get();
    if (!crossing || !car || !canvas) {
        return;
    }
    if (engine::ParticleSystem* smoke = car->CarSmoke.get()) {
        smoke->pause();
    }
    canvas->permitTouching = false;
    // The callback runs later, when the taxi or canvas may be gone. It therefore holds references
    // and tests each one instead of keeping raw pointers.
    engine::Ref<TargetWalker> carRef(*car);
    engine::Ref<GameCanvasControl> canvasRef(*canvas);
    auto restored = [carRef, canvasRef] {
        if (GameCanvasControl* hud = canvasRef.get()) {
            if (engine::Image* overlay = hud->OverlayImage.get()) {
                overlay->gameObject().setActive(false);
            }
            hud->permitTouching = true;
        }
        if (TargetWalker* taxi = carRef.get()) {
            if (auto* body = taxi->gameObject().getComponent<engine::BoxCollider>()) {
                body->setEnabled(true);
            }
            taxi->ContinueState = false;
            if (engine::ParticleSystem* smoke = taxi->CarSmoke.get()) {
                smoke->play();
            }
        }
    };
    engine::Image* overlay = canvas->OverlayImage.get();
    // The overlay starts opaque and fades out. Without an overlay a timer of the same length runs
    // the same callback; otherwise touch would stay blocked and the collider off.
    if (overlay) {
        overlay->color.a = 1;
        world().tweens().play(engine::tweenFade(*overlay, 0, 0.25f)).onComplete(restored);
    } else {
        world().tweens().timer(0.25f, restored);
    }
    crossing->destoryTheCrossingCar();
    if (overlay) {
        overlay->gameObject().setActive(true);
    }
    // With its collider off the taxi can't hit anything during the fade; `restored` turns it on
    // again and clears ContinueState.
    if (auto* body = car->gameObject().getComponent<engine::BoxCollider>()) {
        body->setEnabled(false);
    }
    car->ContinueState = true;
    if (Cam* camera = MC.get()) {
        camera->followCamera = true;
    }
    // The taxi is running again but from a standstill, so it doesn't shoot off at the speed it
    // crashed with.
    car->m_running = true;
    car->m_speed = 0;
    car->GameOver = false;
    if (GameOverPanelControl::Instance) {
        GameOverPanelControl::Instance->gameObject().setActive(false);
    }
    // Some of these vehicles may already be gone, so each reference is tested. Emptying the list
    // keeps them out of the next crash's clean-up.
    for (const auto& vehicle : HitByCarEnemy) {
        if (engine::GameObject* v = vehicle.get()) {
            world().destroy(*v);
        }
    }
    HitByCarEnemy.clear();
}
