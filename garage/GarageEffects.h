#pragma once

#include "engine/core/routine.h"
#include "engine/core/template.h"

namespace engine {
class Component;
class RectTransform;
class World;
} // namespace engine

/// Plays a named sound effect through the scene's sound manager, when there is one.
void PlayGarageSound(const char* name, float volume);

/// Lets the home screen recompute its garage badge, when there is a home screen.
void RefreshHomeBadge();

/// The cash-gain effect at a canvas element: a money burst drawn at `order` and a floating "+$amount"
/// label that fades in over 0.5 s, rises 1.25 units over 0.5 s (OutBack), and after `holdSeconds`
/// fades out over 0.25 s and goes. Missing templates are skipped.
void ShowMoneyEffect(engine::World& world, const engine::Template* particle, const engine::Template* label,
                     const engine::RectTransform& at, int order, int amount, float holdSeconds);

/// Runs the wait of a video reward on the long-lived advert bridge, so that closing the garage meanwhile
/// does not lose the reward; on `owner` when there is no bridge. The routine must not use its
/// component after its wait.
void StartRewardRoutine(engine::Component& owner, engine::Routine routine);
