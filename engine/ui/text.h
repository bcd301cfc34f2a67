#pragma once

#include "engine/render/text_raster.h"
#include "engine/ui/graphic.h"

#include <string>

namespace engine {

/// Where a text stands in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A canvas text: Chinese and Latin with colour emoji and `<sprite=N>` tags, `fontSize` in canvas units,
/// aligned in its rectangle, wrapped at its width when `wrap` is set. Inert to the pointer by default.
class Text : public Graphic {
public:
    Text();
    explicit Text(std::string content, float size = 60);

    std::string text;
    float fontSize = 60;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = true;
    /// Outline around the letters; transparent for none.
    Color outline{0, 0, 0, 0};
    float lineSpacing = 0;

    void draw(Renderer& renderer, const Affine2& toScreen, Rect rect) override;

private:
    TextRequest request_; // reused each frame, so that drawing copies no string
};

} // namespace engine
