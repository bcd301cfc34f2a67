#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

/// The building blocks of every screen: the palette and the element, image, text and button helpers.
namespace ui {

using engine::Color;
using engine::Vec2;

constexpr Color kInk = Color::hex(0x2B2D42);
constexpr Color kGrey = Color::hex(0x5C6178);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen = Color::hex(0x34D17F);
constexpr Color kGreenLip = Color::hex(0x1F9E5F);
constexpr Color kYellow = Color::hex(0xFFD34D);
constexpr Color kGold = Color::hex(0xF5B82E);
constexpr Color kCoral = Color::hex(0xFF6B6B);
constexpr Color kBlue = Color::hex(0x4DA3FF);

constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};

/// `c` with alpha `alpha`.
constexpr Color faded(Color c, float alpha) {
    c.a = alpha;
    return c;
}

/// A new element under `parent`, anchored at `anchor` of it, its centre `at` from there, `size` big.
engine::RectTransform& element(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at,
                               Vec2 size);
/// A new element under `parent` covering all of it.
engine::RectTransform& stretched(engine::GameObject& parent, const std::string& name);
/// An image on the element that lets the pointer through; `sliced` keeps the sprite's border.
engine::Image& image(engine::RectTransform& rt, const engine::Sprite& sprite, Color color = kWhite,
                     bool sliced = false);
/// A text on the element.
engine::Text& text(engine::RectTransform& rt, std::string content, float size, Color color,
                   Color outline = {0, 0, 0, 0});
/// Makes the element clickable (through its image, or an invisible one) running `action`, if any.
engine::Button& button(engine::RectTransform& rt, std::function<void()> action);
/// The action of a control: calls `method` of `target` with `args`, while `target` exists.
template <class T, class... Params, class... Args>
std::function<void()> call(T& target, void (T::*method)(Params...), Args... args) {
    engine::Ref<T> self(target);
    return [self, method, args...] {
        if (T* t = self.get()) {
            (t->*method)(args...);
        }
    };
}

} // namespace ui
