#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class SpriteRenderer;
class WorldText;
} // namespace engine

/// Where a marker's name stands relative to its sprite.
enum class TextAllignMent : std::int32_t { Left = 0, Middle = 1, Right = 2 };

/// One location marker beside the road: a sprite and a place name.
class LocationControl : public engine::Component {
public:
    /// The marker's sprite.
    engine::Ref<engine::SpriteRenderer> LocationIndiator;
    /// The name.
    engine::Ref<engine::WorldText> locationText;
    /// Layout of the name.
    TextAllignMent textAllignMent = TextAllignMent::Left;

    /// Sets the sprite and the name, and lays the name out by `textAllignMent`.
    void setSpriteAndName(const engine::Sprite& sprite, const std::string& name);
    /// Sets the name only.
    void setLoationName(const std::string& name);
    /// The world rectangle the marker draws over, its sign and its name (the name's width reckoned from
    /// its characters: a Chinese one an em wide, a Latin letter 0.6 em).
    struct Area {
        engine::Vec2 min, max;
    };
    Area Drawn() const;

    /// Most characters on one line of a name.
    static constexpr std::size_t kLineCharacters = 4;
    /// Height of one line of a name, in em.
    static constexpr float kLineHeight = 1.4f;
    /// Most letters on one line of a Latin name (about as wide as `kLineCharacters` Chinese ones).
    static constexpr std::size_t kLineLetters = 8;
    /// `name` broken into even lines of at most `kLineCharacters` characters; a name with Latin letters
    /// breaks between its words instead, into lines of at most `kLineLetters` where its words allow (a word
    /// of one or two letters stays on its line).
    static std::string wrapName(const std::string& name);
};
