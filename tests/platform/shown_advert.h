#pragma once

#include "engine/core/world.h"
#include "engine/services/ad_overlay.h"

/// The desktop advert in `world` (on screen or about to appear), or null.
inline engine::AdOverlay* shownAdvert(engine::World& world) {
    for (engine::GameObject* o : world.objects()) {
        if (auto* overlay = o->getComponent<engine::AdOverlay>(); overlay && !o->destroyed()) {
            return overlay;
        }
    }
    return nullptr;
}
