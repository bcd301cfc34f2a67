#pragma once

#include "engine/core/routine.h"

namespace engine {
class Component;
} // namespace engine

/// Plays a named sound effect through the scene's sound manager, when there is one.
void PlayGarageSound(const char* name, float volume);

/// Lets the home screen recompute its garage badge, when there is a home screen.
void RefreshHomeBadge();

/// Runs the wait of a video reward on the long-lived advert bridge, so that closing the garage meanwhile
/// does not lose the reward; on `owner` when there is no bridge. The routine must not use its
/// component after its wait.
void StartRewardRoutine(engine::Component& owner, engine::Routine routine);
