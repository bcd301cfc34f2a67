#pragma once

#include "engine/core/template.h"

namespace engine {
class RectTransform;
class Sprite;
class World;
} // namespace engine

/// The templates of the cash-gain effect: a burst of coins and the floating "+$" label. Both draw over
/// the canvases, so that the panel the effect belongs to does not hide it.
struct MoneyEffectTemplates {
    const engine::Template* particle = nullptr;
    const engine::Template* label = nullptr;
};

/// The effect's templates, made once with `coin` as the burst's sprite and kept for the whole run.
MoneyEffectTemplates moneyEffectTemplates(const engine::Sprite& coin);

/// The cash-gain effect at a canvas element: a money burst drawn at `order` and a floating "+$amount"
/// label that fades in over 0.5 s, rises 1.25 units over 0.5 s (OutBack), and after `holdSeconds`
/// fades out over 0.25 s and goes. Missing templates are skipped.
void ShowMoneyEffect(engine::World& world, const engine::Template* particle, const engine::Template* label,
                     const engine::RectTransform& at, int order, int amount, float holdSeconds);
