/*
 * Plays the walk as a routine that checks PlayWalkAnimation each frame, so a stop just clears that
 * flag and the routine itself restores the sprite saved by start() and ends.
 */
#include "taxi/SpriteAnimator.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

void SpriteAnimator::start() {
    sp = engine::Ref<engine::SpriteRenderer>(gameObject().getComponent<engine::SpriteRenderer>());
    if (engine::SpriteRenderer* renderer = sp.get()) {
        initialSprite = renderer->sprite;
    }
    calulated_FPS = 1.0f / FPS;
}

void SpriteAnimator::PlayWalkingAnimation() {
    if (!set) {
        set = true;
        // A full frame's time on the counter makes the first pass of animate() change the sprite
        // at once, not after 1/6 s at 6 FPS.
        FPS_Counter = calulated_FPS;
    }
    PlayWalkAnimation = true;
    startRoutine(animate());
}

engine::Routine SpriteAnimator::animate() {
    while (true) {
        engine::SpriteRenderer* renderer = sp.get();
        if (!PlayWalkAnimation) {
            if (renderer) {
                renderer->sprite = initialSprite;
            }
            set = false;
            FPS_Counter = 0;
            co_return;
        }
        FPS_Counter += world().time().deltaTime;
        if (FPS_Counter >= calulated_FPS) {
            FPS_Counter = 0;
            if (renderer && !sprites.empty()) {
                renderer->sprite = sprites[static_cast<std::size_t>(currentSprite)];
            }
            // Not reset by a stop, so the next walk continues with the following frame.
            currentSprite = sprites.empty() ? 0 : (currentSprite + 1) % static_cast<int>(sprites.size());
        }
        co_await engine::NextFrame{};
    }
}
