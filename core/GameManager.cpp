#include "core/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/LastDestinationControl.h"
#include "level/LevelGenerator.h"
#include "level/LocationGenerator.h"
#include "level/ManSpawner.h"
#include "platform/DeviceSupport.h"
#include "screens/GameCanvasControl.h"
#include "taxi/Cam.h"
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

void GameManager::awake() {
    Instance = this;

    engine::PrefStore& store = engine::prefs();
    store.setInt("NormalCar0", 1);
    if (store.getString("CarType").empty()) {
        store.setString("CarType", "NormalCar");
    }

    if (!templates_.Car) {
        return; // a scene without a level (the device-support checks use one)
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
    if (AudioManager* audio = AM.get()) {
        audio->Car = Car;
    }
}

void GameManager::start() {
    if (DeviceSupport::Instance) {
        DeviceSupport::Instance->GCC = GCC;
        DeviceSupport::Instance->setUpDeviceSupport();
    }
    if (LevelGenerator* generator = LG.get()) {
        generator->generateRoadMap();
    }
}

void GameManager::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameManager::ActivateVIPGiftPanel() {
    if (auto* panel = VIPGiftPanel.get()) {
        panel->setActive(true);
    }
}
