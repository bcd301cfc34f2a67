#include "level/LocationControl.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

void LocationControl::setSpriteAndName(const engine::Sprite& sprite, const std::string& name) {
    if (engine::SpriteRenderer* indicator = LocationIndiator.get()) {
        indicator->sprite = sprite;
    }
    engine::WorldText* text = locationText.get();
    if (!text) {
        return;
    }
    text->text = name;
    switch (textAllignMent) {
    case TextAllignMent::Left:
        text->alignment = engine::HorizontalAlign::Left;
        text->transform().setLocalPosition({2.14f, -0.55f, 0});
        break;
    case TextAllignMent::Middle:
        text->alignment = engine::HorizontalAlign::Center;
        text->transform().setLocalPosition({0.9f, -0.55f, 0});
        break;
    case TextAllignMent::Right:
        text->alignment = engine::HorizontalAlign::Right;
        text->transform().setLocalPosition({-0.3f, -0.55f, 0});
        break;
    }
}

void LocationControl::setLoationName(const std::string& name) {
    if (engine::WorldText* text = locationText.get()) {
        text->text = name;
    }
}
