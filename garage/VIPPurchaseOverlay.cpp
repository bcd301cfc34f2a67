/*
 * Builds a canvas in code with a title, a state line and two choices, and turns the answer into a
 * call on the game session. offer() reads the stored VIP flag once to decide whether the first
 * choice starts or ends the membership. Each answer finishes in close(), which destroys the object
 * that holds the whole overlay.
 */
#include "garage/VIPPurchaseOverlay.h"

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shared/GameSession.h"
#include "shared/UiKit.h"
#include "text/LangMgr.h"

#include <functional>

namespace {

constexpr int kOverlaySortingOrder = 900;
// Also the key by which offer() finds an overlay that is already open.
constexpr const char* kName = "VIPPurchaseOverlay";

// The box height follows the font size: size 40 gives 820 by 128.
void label(engine::GameObject& parent, const std::string& content, engine::Vec2 at, float size,
           engine::Color color) {
    // Room for two lines.
    ui::text(ui::element(parent, "Label", ui::kCenter, at, {820, size * 3.2f}), content, size, color);
}

void choice(engine::GameObject& parent, const std::string& caption, engine::Vec2 at, engine::Color color,
            std::function<void()> action) {
    engine::RectTransform& rect = ui::element(parent, "Choice", ui::kCenter, at, {620, 130});
    ui::image(rect, engine::Sprite::white(), color);
    ui::button(rect, std::move(action));
    // The caption is a child of the button's own object, so {0, 0} centres it on the button.
    label(rect.gameObject(), caption, {0, 0}, 48, ui::kWhite);
}

} // namespace

void VIPPurchaseOverlay::offer(engine::World& world) {
    // A second request while one overlay is open changes nothing.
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
    // Labels and choices are attached to the backdrop rather than to the root.
    engine::GameObject& panel = backdrop;

    const bool member = engine::prefs().getInt("VIP") == 1;
    label(panel, LangMgr::word("SIMULATED STORE"), {0, 420}, 56, ui::kYellow);
    label(panel, LangMgr::word(member ? "MEMBER: END TO TRY" : "FREE ON THE DESKTOP"), {0, 250}, 40,
          ui::faded(ui::kWhite, 0.85f));
    engine::Ref<VIPPurchaseOverlay> self(overlay);
    // Turns a member function into a click action. The action holds a Ref, so a click that arrives
    // after the overlay is gone does nothing.
    auto act = [self](void (VIPPurchaseOverlay::*answer)()) {
        return [self, answer] {
            if (VIPPurchaseOverlay* o = self.get()) {
                (o->*answer)();
            }
        };
    };
    if (member) {
        choice(panel, LangMgr::word("END VIP"), {0, 0}, ui::kCoral, act(&VIPPurchaseOverlay::endMembership));
    } else {
        choice(panel, LangMgr::word("START VIP"), {0, 0}, ui::kGreen,
               act(&VIPPurchaseOverlay::startMembership));
    }
    choice(panel, LangMgr::word("CANCEL"), {0, -180}, ui::kGrey, act(&VIPPurchaseOverlay::cancel));
}

// Without a session the membership stays as it is, but the overlay still closes.
void VIPPurchaseOverlay::startMembership() {
    if (GameSession* manager = GameSession::Instance) {
        manager->GiveVIPAccess();
    }
    close();
}

void VIPPurchaseOverlay::endMembership() {
    if (GameSession* manager = GameSession::Instance) {
        manager->TakeAwayVIPAccess();
    }
    close();
}

void VIPPurchaseOverlay::cancel() {
    close();
}

void VIPPurchaseOverlay::close() {
    // The component sits on the root object, so the backdrop and the choices go with it, and
    // offer() can then build a new overlay.
    world().destroy(gameObject());
}
