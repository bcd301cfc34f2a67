/*
 * Fills a location sign with its badge picture and name, breaks the name into short lines and
 * measures the area the sign covers. Wrapping and measuring both count characters, not bytes,
 * through one UTF-8 splitter. setSpriteAndName wraps first and then places the text by its line
 * count; Drawn measures those lines with the same font-size divisor and line height, so the two
 * have to change together.
 */
#include "level/LocationControl.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

/// The code points of a UTF-8 text, each as its own string.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue the current character, so C3 A9 gives one string.
        // The empty check gives a leading continuation byte a string to go into, as back() needs
        // one.
        if ((c & 0xC0) != 0x80 || out.empty()) {
            out.emplace_back();
        }
        out.back() += static_cast<char>(c);
    }
    return out;
}

} // namespace

std::string LocationControl::wrapName(const std::string& name) {
    // Latin words are not broken inside: a word joins the line while the line stays short enough, and
    // a word of one or two letters ("of", "St") always does.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
        std::string out, line;
        std::size_t start = 0;
        while (start <= name.size()) {
            const std::size_t end = std::min(name.find(' ', start), name.size());
            const std::string word = name.substr(start, end - start);
            const std::size_t letters = characters(word).size();
            // The 1 is the joining space: a line of 5 characters and a word of 6 need 12. An empty
            // line takes its word whatever the length, so an overlong first word leaves no blank
            // line above it.
            if (!line.empty() && letters > 2 && characters(line).size() + 1 + letters > kLineLetters) {
                out += line + '\n';
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            start = end + 1;
        }
        return out + line;
    }
    const std::vector<std::string> chars = characters(name);
    const std::size_t count = chars.size();
    const std::size_t lines = std::max<std::size_t>(1, (count + kLineCharacters - 1) / kLineCharacters);
    // Even lines, the longer ones first: 7 characters become 4 + 3, 9 become 3 + 3 + 3.
    std::string out;
    std::size_t next = 0;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t length = count / lines + (line < count % lines ? 1 : 0);
        if (line > 0) {
            out += '\n';
        }
        for (std::size_t i = 0; i < length; ++i) {
            out += chars[next++];
        }
    }
    return out;
}

void LocationControl::setSpriteAndName(const engine::Sprite& sprite, const std::string& name) {
    engine::SpriteRenderer* indicator = LocationIndiator.get();
    if (indicator) {
        indicator->sprite = sprite;
    }
    engine::WorldText* text = locationText.get();
    if (!text) {
        return;
    }
    text->text = wrapName(name);
    // The name stands under the sign in short lines, so that it never reaches past the sign's column:
    // beside the road there is no room for a long name on either side of the sign.
    engine::Vec3 badge{0.95f, 0.1f, 0};
    engine::Vec3 badgeSize{1.2f, 1.2f, 1};
    // Local coordinates are comparable only under the same parent, so a badge that is not a direct
    // child leaves the default place and size in use.
    if (indicator && indicator->transform().parent() == &transform()) {
        badge = indicator->transform().localPosition();
        badgeSize = indicator->transform().localScale();
    }
    const float em = text->fontSize / 10.0f;
    const auto lines = static_cast<float>(std::count(text->text.begin(), text->text.end(), '\n') + 1);
    // y is the centre of the text block: the default badge ends at 0.1 - 0.6 = -0.5, the text
    // starts 0.05 below that, and a block 1 unit high is centred at -1.05.
    const float y = badge.y - badgeSize.y / 2 - 0.05f - lines * em * kLineHeight / 2;
    switch (textAllignMent) {
    case TextAllignMent::Left:
        text->alignment = engine::HorizontalAlign::Left;
        text->transform().setLocalPosition({badge.x - badgeSize.x / 2, y, 0});
        break;
    case TextAllignMent::Middle:
        text->alignment = engine::HorizontalAlign::Center;
        text->transform().setLocalPosition({badge.x, y, 0});
        break;
    case TextAllignMent::Right:
        text->alignment = engine::HorizontalAlign::Right;
        text->transform().setLocalPosition({badge.x + badgeSize.x / 2, y, 0});
        break;
    }
}

// Changes only the wording: the text keeps its position and alignment, even if the new name has
// another number of lines.
void LocationControl::setLoationName(const std::string& name) {
    if (engine::WorldText* text = locationText.get()) {
        text->text = wrapName(name);
    }
}

LocationControl::Area LocationControl::Drawn() const {
    // The box starts inside out so that the first add replaces both corners; with neither badge
    // nor text it is returned that way, min above max.
    Area area{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    const auto add = [&](engine::Vec2 low, engine::Vec2 high) {
        area.min = {std::min(area.min.x, low.x), std::min(area.min.y, low.y)};
        area.max = {std::max(area.max.x, high.x), std::max(area.max.y, high.y)};
    };
    if (const engine::SpriteRenderer* badge = LocationIndiator.get()) {
        const engine::Vec3 at = badge->transform().position(), size = badge->transform().lossyScale();
        add({at.x - std::abs(size.x) / 2, at.y - std::abs(size.y) / 2},
            {at.x + std::abs(size.x) / 2, at.y + std::abs(size.y) / 2});
    }
    if (const engine::WorldText* name = locationText.get()) {
        const float em = name->fontSize / 10.0f * std::abs(name->transform().lossyScale().y);
        float widest = 0, lines = 0;
        std::size_t start = 0;
        while (start <= name->text.size()) {
            const std::size_t end = std::min(name->text.find('\n', start), name->text.size());
            float width = 0;
            for (const std::string& c : characters(name->text.substr(start, end - start))) {
                // Width is an estimate: a multi-byte character counts as a full em and a
                // single-byte one as 0.6, so "Café" is 3 x 0.6 + 1 = 2.8 em.
                width += c.size() > 1 ? 1.0f : 0.6f;
            }
            widest = std::max(widest, width * em);
            lines += 1;
            start = end + 1;
        }
        const engine::Vec3 at = name->transform().position();
        const float half = lines * em * kLineHeight / 2;
        const float left = name->alignment == engine::HorizontalAlign::Left    ? at.x
                           : name->alignment == engine::HorizontalAlign::Right ? at.x - widest
                                                                               : at.x - widest / 2;
        add({left, at.y - half}, {left + widest, at.y + half});
    }
    return area;
}
