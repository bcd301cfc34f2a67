/*
 * Numbers renderables uniquely as they are created and keeps each one listed with its World's
 * Renderer from enabling to disabling; with no Renderer installed, both steps do nothing.
 */
#include "engine/render/renderable.h"

#include "engine/core/world.h"
#include "engine/render/renderer.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

Renderable::Renderable() : serial_(nextSerial++) {}

void Renderable::onEnable() {
    if (Renderer* renderer = world().system<Renderer>()) {
        renderer->add(*this);
    }
}

void Renderable::onDisable() {
    if (Renderer* renderer = world().system<Renderer>()) {
        renderer->remove(*this);
    }
}

} // namespace engine
