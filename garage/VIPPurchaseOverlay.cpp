#include "garage/VIPPurchaseOverlay.h"

#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <functional>

namespace {

constexpr int kOverlaySortingOrder = 900;
constexpr const char* kName = "VIPPurchaseOverlay";

engine::RectTransform& element(engine::World& world, const char* name, engine::Transform& parent,
                               engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& o = world.createObject(name, &parent);
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

void text(engine::World& world, engine::Transform& parent, const std::string& content, engine::Vec2 at,
          float size, engine::Color color) {
    auto& t = element(world, "Label", parent, at, {820, size * 2.4f})
                  .gameObject()
                  .addComponent<engine::Text>(content, size);
    t.color = color;
}

void choice(engine::World& world, engine::Transform& parent, const char* caption, engine::Vec2 at,
            engine::Color color, std::function<void()> action) {
    engine::RectTransform& rect = element(world, "Choice", parent, at, {620, 130});
    rect.gameObject().addComponent<engine::Image>(engine::Sprite::white()).color = color;
    rect.gameObject().addComponent<engine::Button>().onClick.addListener(std::move(action));
    text(world, rect.transform(), caption, {0, 0}, 48, {1, 1, 1, 1});
}

} // namespace

void VIPPurchaseOverlay::offer(engine::World& world) {
    if (world.find(kName)) {
        return;
    }
    engine::GameObject& root = world.createObject(kName);
    root.addComponent<engine::Canvas>().setSortingOrder(kOverlaySortingOrder);
    root.addComponent<engine::RectTransform>().stretch();
    auto& overlay = root.addComponent<VIPPurchaseOverlay>();

    engine::GameObject& backdrop = world.createObject("Backdrop", &root.transform());
    backdrop.addComponent<engine::RectTransform>().stretch();
    backdrop.addComponent<engine::Image>().color = engine::Color::hex(0x1B2440, 0.92f);
    engine::Transform& panel = backdrop.transform();

    const bool member = engine::prefs().getInt("VIP") == 1;
    text(world, panel, "模拟商店 · Simulated store", {0, 420}, 56, engine::Color::hex(0xFFD23F));
    text(world, panel,
         member ? "VIP membership is active. End it here to test its end."
                : "No payment on the desktop: start the VIP membership for free.",
         {0, 250}, 40, engine::Color::hex(0xFFFFFF, 0.85f));
    engine::Ref<VIPPurchaseOverlay> self(overlay);
    auto act = [self](void (VIPPurchaseOverlay::*answer)()) {
        return [self, answer] {
            if (VIPPurchaseOverlay* o = self.get()) {
                (o->*answer)();
            }
        };
    };
    if (member) {
        choice(world, panel, "结束 VIP · End membership", {0, 0}, engine::Color::hex(0xFF6B6B),
               act(&VIPPurchaseOverlay::endMembership));
    } else {
        choice(world, panel, "开始 VIP · Start membership", {0, 0}, engine::Color::hex(0x34D17F),
               act(&VIPPurchaseOverlay::startMembership));
    }
    choice(world, panel, "取消 · Cancel", {0, -180}, engine::Color::hex(0x5C6178),
           act(&VIPPurchaseOverlay::cancel));
}

void VIPPurchaseOverlay::startMembership() {
    if (GameManager* manager = GameManager::Instance) {
        manager->GiveVIPAccess();
    }
    close();
}

void VIPPurchaseOverlay::endMembership() {
    if (GameManager* manager = GameManager::Instance) {
        manager->TakeAwayVIPAccess();
    }
    close();
}

void VIPPurchaseOverlay::cancel() {
    close();
}

void VIPPurchaseOverlay::close() {
    world().destroy(gameObject());
}
