// The browser's text rasteriser: the page lays the text out and draws it with Canvas 2D fillText, in a
// font stack that starts with simplified-Chinese faces; inline sprites are painted into the gaps it leaves.
#include "engine/render/raster.h"
#include "engine/render/text_backend.h"
#include "engine/render/web_canvas.h"
#include "engine/web/web_bindings.h"

#include <cmath>

namespace engine {

TextImage rasterizePlainText(const TextRequest& request, const std::string& plain,
                             const std::vector<InlineSprite>& sprites) {
    TextImage image;
    std::vector<double> info(2 + 3 * sprites.size());
    const Color& c = request.color;
    const Color& o = request.outline;
    PaintTarget target{curbside_text(plain.c_str(), request.pixelSize, c.r, c.g, c.b, request.bold ? 1 : 0,
                                     static_cast<int>(request.align), request.wrapWidth, request.lineSpacing,
                                     o.r, o.g, o.b, o.a, request.outlineWidth, info.data(),
                                     static_cast<int>(sprites.size()))};
    if (target.canvas == 0) {
        return image;
    }
    image.width = static_cast<int>(info[0]);
    image.height = static_cast<int>(info[1]);
    const auto& sheet = emojiSheet();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const int n = sprites[i].sprite;
        if (n < 0 || static_cast<std::size_t>(n) >= sheet.size() || !sheet[n]) {
            continue;
        }
        const double size = request.pixelSize;
        const double x = info[2 + 3 * i] + size / 16;
        const double y = info[3 + 3 * i] + (info[4 + 3 * i] - size) / 2;
        sheet[n].source()->paint(target, x, y, size, size);
    }
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    curbside_canvas_read(target.canvas, image.rgba.data(), image.width, image.height);
    curbside_canvas_free(target.canvas);
    bleedIntoClear(image.rgba, image.width, image.height);
    return image;
}

} // namespace engine
