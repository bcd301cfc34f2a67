#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/core/template.h"
#include "shared/GameSession.h"
#include "traffic/CrashRecord.h"

class AudioManager;
class Cam;
class GameCanvasControl;
class GenerateRoad;
class LastDestinationControl;
class LevelGenerator;
class LocationGenerator;
class ManSpawner;

/// The composition root of the game scene: creates the level's objects from their templates, wires
/// them, and builds the level before the first frame. The scene sets the scene-object fields before
/// the manager's object becomes active. The taxi, the crash crossing and the vehicles that hit the taxi
/// are the traffic's view of it (CrashRecord); the VIP and second-chance calls are the screens'
/// (GameSession).
class GameManager : public engine::Component, public GameSession, public CrashRecord {
public:
    /// The templates the manager creates the level's objects from.
    struct LevelTemplates {
        const engine::Template* Car = nullptr;
        const engine::Template* LG = nullptr;
        const engine::Template* RG = nullptr;
        const engine::Template* MS = nullptr;
        const engine::Template* LDC = nullptr;
        const engine::Template* LoGe = nullptr;
    };

    /// The game scene's manager.
    static inline engine::SingleInstance<GameManager> Instance;

    GameManager() = default;
    /// Takes the level templates.
    explicit GameManager(LevelTemplates templates) : templates_(templates) {}

    /// The created level generator.
    engine::Ref<LevelGenerator> LG;
    /// The created road builder.
    engine::Ref<GenerateRoad> RG;
    /// The HUD (scene object).
    engine::Ref<GameCanvasControl> GCC;
    /// The created passenger spawner.
    engine::Ref<ManSpawner> MS;
    /// The created last destination.
    engine::Ref<LastDestinationControl> LDC;
    /// The created location generator.
    engine::Ref<LocationGenerator> LoGe;
    /// The camera controller (scene object).
    engine::Ref<Cam> MC;
    /// The garage screen (scene object); scaled at set-up.
    engine::Ref<engine::Component> GaC;
    /// The sound manager (scene object).
    engine::Ref<AudioManager> AM;
    /// VIP panels (scene objects).
    engine::Ref<engine::GameObject> VIPActivatePanel;
    engine::Ref<engine::GameObject> VIPGiftPanel;

    /// Creates, names and wires the level's objects (when there are templates).
    void awake() override;
    /// Runs the device adaptation and builds the level.
    void start() override;
    void onDestroy() override;

    /// Shows the gift panel.
    void ActivateVIPGiftPanel() override;
    /// Starts the VIP membership: stores it, closes the garage and the offer, shows the activated
    /// panel and the gift 1.35 s later, and starts the gift clock.
    void GiveVIPAccess() override;
    /// Ends the VIP membership; a selected VIP car falls back to normal car 0 and the taxi is re-dressed.
    void TakeAwayVIPAccess() override;
    /// Puts the crashed taxi back on the road: clears the crash crossing and the vehicles that hit it.
    void GiveSecondChance() override;

private:
    LevelTemplates templates_;
};
