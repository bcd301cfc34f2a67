/*
 * Hides whichever splash images are assigned, cancels its pending invokes and loads the game scene
 * on waking.
 */
#include "screens/StartSceneControl.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"

void StartSceneControl::awake() {
    for (const auto& splash : {splash_iPhoneX, splash_iPhone, splash_iPad}) {
        if (engine::Image* image = splash.get()) {
            image->gameObject().setActive(false);
        }
    }
    cancelInvoke();
    world().loadScene(kGameScene);
}
