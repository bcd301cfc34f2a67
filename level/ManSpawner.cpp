/*
 * Fills the pick-up points with passengers. SpawnMen shuffles the templates, instantiates one per
 * point, adds each controller to the taxi's list and lets setPickandDropPoint place and wire it;
 * the HUD is activated last, once its passenger sprites are set.
 */
#include "level/ManSpawner.h"

#include "engine/core/world.h"
#include "level/DropLineControl.h"
#include "level/LastDestinationControl.h"
#include "level/PickUpLineControl.h"
#include "screens/GameCanvasControl.h"
#include "shared/IndexControl.h"
#include "taxi/ManController.h"
#include "taxi/TargetWalker.h"

#include <span>

void ManSpawner::ReshuffleMen() {
    world().random().shuffle(std::span<const engine::Template*>(Men));
}

void ManSpawner::SpawnMen() {
    ReshuffleMen();
    // The shorter list ends the loop: 3 points and 8 templates use the first 3 shuffled templates.
    for (std::size_t i = 0; i < PickUpPoints.size() && i < Men.size(); ++i) {
        // An empty slot still uses up its index, so point i gets no passenger and later passengers
        // keep their own point numbers.
        if (!Men[i]) {
            continue;
        }
        engine::GameObject& man = world().instantiate(*Men[i], &transform());
        ManController* controller = man.getComponent<ManController>();
        if (!controller) {
            continue;
        }
        controller->GCC = GCC;
        if (TargetWalker* taxi = Car.get()) {
            taxi->MenToPickUpList.emplace_back(*controller);
        }
        setPickandDropPoint(static_cast<std::int32_t>(i), *controller);
    }
    if (GameCanvasControl* canvas = GCC.get()) {
        canvas->ActivateGameCanvas();
    }
}

void ManSpawner::setPickandDropPoint(std::int32_t index, ManController& Man) {
    // The index must be below PickUpPoints.size(), as in SpawnMen's loop; the next access doesn't
    // check it.
    const auto i = static_cast<std::size_t>(index);
    if (PickUpLineControl* pickUp = PickUpPoints[i].get(); pickUp && pickUp->IC) {
        engine::Transform& stand = pickUp->IC->transform();
        Man.transform().setPosition(stand.position());
        Man.transform().setRotation(stand.rotation());
    }
    Man.Index = index;
    if (GameCanvasControl* canvas = GCC.get(); canvas && i < canvas->PickUpManSprite.size()) {
        canvas->PickUpManSprite[i] = Man.popUpManSprite;
    }
    if (i < DropOffPoints.size() && DropOffPoints[i]) {
        Man.ManDropPoint = DropOffPoints[i]->IG;
    }
    Man.Car = Car;
    Man.LDC = LDC;
}
