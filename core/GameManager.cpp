#include "core/GameManager.h"

#include "engine/core/world.h"
#include "audio/HapticFeedback.h"
#include "engine/store/pref_store.h"
#include "garage/GarageControl.h"
#include "garage/GarageEffects.h"
#include "garage/VIPPanelControl.h"
#include "level/GenerateRoad.h"
#include "level/LastDestinationControl.h"
#include "level/LevelGenerator.h"
#include "level/LocationGenerator.h"
#include "level/ManSpawner.h"
#include "screens/GameCanvasControl.h"
#include "platform/DeviceSupport.h"
#include "platform/SysString.h"
#include "taxi/Cam.h"
#include "taxi/CarChanger.h"
#include "taxi/TargetWalker.h"

namespace {

/// Creates the object at the scene root, names it and returns its component of type T.
template <class T>
engine::Ref<T> create(engine::World& world, const engine::Template* source, const char* name) {
    engine::GameObject& object = world.instantiate(*source);
    object.setName(name);
    return engine::Ref<T>(object.getComponent<T>());
}

} // namespace

engine::Ref<GameManager> GameManager::Instance;

void GameManager::awake() {
    Instance = *this;

    engine::PrefStore& store = engine::prefs();
    store.setInt("NormalCar0", 1);
    if (store.getString("CarType").empty()) {
        store.setString("CarType", "NormalCar");
    }

    engine::World& w = world();
    Car = create<TargetWalker>(w, templates_.Car, "Car");
    LG = create<LevelGenerator>(w, templates_.LG, "Level Generator");
    RG = create<GenerateRoad>(w, templates_.RG, "Roads");
    MS = create<ManSpawner>(w, templates_.MS, "Man Spawner");
    LDC = create<LastDestinationControl>(w, templates_.LDC, "Last Destination");
    LoGe = create<LocationGenerator>(w, templates_.LoGe, "Location Generator");

    GCC->Car = Car;
    Car->Roads = RG->transform();
    LG->GR = RG;
    RG->LG = LG;
    RG->GCC = GCC;
    RG->MS = MS;
    RG->LDC = LDC;
    RG->Car = Car;
    RG->LoGe = LoGe;
    MS->GCC = GCC;
    MS->Car = Car;
    MS->LDC = LDC;
    MC->Car = Car;
    LDC->Car = Car;
    if (engine::Component* garage = GaC.get()) {
        garage->transform().setLocalScale({1.25f, 1.25f, 1.25f});
    }
}

void GameManager::start() {
    LG->generateRoadMap();
}

void GameManager::ActivateVIPGiftPanel() {
    if (auto* panel = VIPGiftPanel.get()) {
        panel->setActive(true);
    }
}

void GameManager::GiveVIPAccess() {
    PlayGarageSound("CarUnlock", 0.5f);
    HapticFeedback(engine::HapticStyle::MediumImpact);
    engine::PrefStore& store = engine::prefs();
    store.setInt("VIP", 1);
    store.setInt("IndicatorForVIP", 1);
    if (GarageControl* garage = GarageControl::Instance.get()) {
        garage->gameObject().setActive(false);
    }
    if (VIPPanelControl* offer = VIPPanelControl::Instance.get()) {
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
