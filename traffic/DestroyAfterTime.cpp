/*
 * Schedules the object's removal on activation, using the `duration` set at that moment.
 */
#include "traffic/DestroyAfterTime.h"

#include "engine/core/world.h"

void DestroyAfterTime::onEnable() {
    invoke("DestroyAfter", duration, [this] { DestroyAfter(); });
}

void DestroyAfterTime::DestroyAfter() {
    world().destroy(gameObject());
}
