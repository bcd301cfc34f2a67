#pragma once

#include "engine/core/math.h"
#include "engine/render/renderable.h"
#include "engine/render/text_raster.h"

#include <string>

namespace engine {

/// Text standing in the world at its object's transform (pop-ups, signs). `fontSize` 10 is one world
/// unit of em height. The text may hold `<sprite=N>` tags. Lines are placed by `alignment` about the
/// object's position and centred vertically on it.
class WorldText : public Renderable {
public:
    WorldText() = default;
    explicit WorldText(std::string content, float size = 10) : text(std::move(content)), fontSize(size) {}

    std::string text;
    float fontSize = 10;
    Color color{};
    HorizontalAlign alignment = HorizontalAlign::Center;
    bool bold = true;
    /// Outline around the letters; transparent for none.
    Color outline{0, 0, 0, 0};
    /// Lines wrap at this width in world units (at the object's scale); 0 keeps every line whole.
    float wrapWidth = 0;

    void render(Renderer& renderer) override;

private:
    TextRequest request_; // reused each frame, so that drawing copies no string
};

} // namespace engine
