/*
 * Builds screen elements in two steps: element or stretched creates a child object with its
 * RectTransform, then image, text and button add components to that object. An image starts out
 * ignoring the pointer, and button turns this on again for the image it finds. So a visible image
 * has to be added before the button, which otherwise supplies an invisible one of its own.
 */
#include "shared/UiKit.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ui {

engine::RectTransform& element(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at,
                               Vec2 size) {
    engine::GameObject& o = parent.world().createObject(name, &parent.transform());
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.setAnchors(anchor);
    rt.pivot = kCenter;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return rt;
}

engine::RectTransform& stretched(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = parent.world().createObject(name, &parent.transform());
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.stretch();
    return rt;
}

engine::Image& image(engine::RectTransform& rt, const engine::Sprite& sprite, Color color, bool sliced) {
    auto& img = rt.gameObject().addComponent<engine::Image>(sprite, sliced ? engine::Image::Type::Sliced
                                                                           : engine::Image::Type::Simple);
    img.color = color;
    img.raycastTarget = false;
    return img;
}

engine::Text& text(engine::RectTransform& rt, std::string content, float size, Color color, Color outline) {
    auto& t = rt.gameObject().addComponent<engine::Text>(std::move(content), size);
    t.color = color;
    t.outline = outline;
    return t;
}

engine::Button& button(engine::RectTransform& rt, std::function<void()> action) {
    if (auto* graphic = rt.gameObject().getComponent<engine::Image>()) {
        graphic->raycastTarget = true;
    } else {
        // Alpha 0 keeps this image unseen while it still takes the pointer; image() clears
        // raycastTarget, so it is set afterwards.
        image(rt, {}, Color{1, 1, 1, 0}).raycastTarget = true;
    }
    auto& b = rt.gameObject().addComponent<engine::Button>();
    // An empty function is not registered, since calling one throws.
    if (action) {
        b.onClick.addListener(std::move(action));
    }
    return b;
}

} // namespace ui
