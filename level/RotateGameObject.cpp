/*
 * Scaling the turn by frame time keeps its rate independent of the frame rate.
 */
#include "level/RotateGameObject.h"

#include "engine/core/world.h"

void RotateGameObject::update() {
    transform().setLocalRotation(transform().localRotation() + speed * world().time().deltaTime);
}
