// The desktop's text rasteriser: Pango lays the text out, Cairo draws it.
#include "engine/render/cairo_pixels.h"
#include "engine/render/text_backend.h"

#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <pango/pangocairo.h>

namespace engine {
namespace {

/// The font map for this process, released at exit so that its font caches do not outlive the program.
PangoFontMap* fontMap() {
    static PangoFontMap* map = [] {
        PangoFontMap* created = pango_cairo_font_map_new();
        std::atexit([] { g_object_unref(fontMap()); });
        return created;
    }();
    return map;
}

} // namespace

TextImage rasterizePlainText(const TextRequest& request, const std::string& plain,
                             const std::vector<InlineSprite>& sprites) {
    TextImage image;

    PangoContext* context = pango_font_map_create_context(fontMap());
    PangoLanguage* language = pango_language_from_string("zh-cn");
    pango_context_set_language(context, language);
    PangoLayout* layout = pango_layout_new(context);

    // Noto Sans CJK draws both scripts; the smaller WenQuanYi Micro Hei stands in where it is missing.
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC, WenQuanYi Micro Hei");
    pango_font_description_set_weight(font, request.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, request.pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, plain.c_str(), static_cast<int>(plain.size()));

    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_language_new(language));
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, language);
    const int ascent = pango_font_metrics_get_ascent(metrics);
    const int descent = pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    const int em = static_cast<int>(request.pixelSize * PANGO_SCALE);
    for (const InlineSprite& s : sprites) {
        // A square of one em, centred on the line, with a little room on both sides.
        PangoRectangle box{0, -(ascent - (ascent + descent - em) / 2), em + em / 8, em};
        PangoAttribute* shape = pango_attr_shape_new(&box, &box);
        shape->start_index = static_cast<guint>(s.byteIndex);
        shape->end_index = static_cast<guint>(s.byteIndex + 3);
        pango_attr_list_insert(attrs, shape);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    switch (request.align) {
    case HorizontalAlign::Left:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        break;
    case HorizontalAlign::Center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case HorizontalAlign::Right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    }
    if (request.wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(request.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_spacing(layout, static_cast<int>(request.lineSpacing * request.pixelSize * PANGO_SCALE));

    image.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The image spans the logical box, widened to the ink so that no stroke is cut.
    const int x0 = std::min(ink.x, logical.x), y0 = std::min(ink.y, logical.y);
    const int x1 = std::max(ink.x + ink.width, logical.x + logical.width);
    const int y1 = std::max(ink.y + ink.height, logical.y + logical.height);
    const bool outlined = request.outline.a > 0;
    const int pad = outlined ? static_cast<int>(std::ceil(request.outlineWidth * request.pixelSize / 2)) : 0;
    image.width = std::max(1, x1 - x0 + 2 * pad);
    image.height = std::max(1, y1 - y0 + 2 * pad);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, pad - x0, pad - y0);
    if (outlined) {
        pango_cairo_layout_path(cr, layout);
        cairo_set_line_width(cr, request.outlineWidth * request.pixelSize);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, request.outline.r, request.outline.g, request.outline.b, request.outline.a);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 0, 0);
    cairo_set_source_rgb(cr, request.color.r, request.color.g, request.color.b);
    pango_cairo_show_layout(cr, layout);

    const auto& sheet = emojiSheet();
    for (const InlineSprite& s : sprites) {
        if (s.sprite < 0 || static_cast<std::size_t>(s.sprite) >= sheet.size() || !sheet[s.sprite]) {
            continue;
        }
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, s.byteIndex, &pos);
        const double size = request.pixelSize;
        const double x = pos.x / double(PANGO_SCALE) + size / 16;
        const double y = pos.y / double(PANGO_SCALE) + (pos.height / double(PANGO_SCALE) - size) / 2;
        PaintTarget target{cr};
        sheet[s.sprite].source()->paint(target, x, y, size, size);
    }
    cairo_destroy(cr);
    image.rgba = surfaceToRgba(surface);
    cairo_surface_destroy(surface);

    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    return image;
}

} // namespace engine

// Fontconfig's configuration and the font patterns that Pango 1.50 caches are never freed before exit,
// nor are the patterns cairo keeps in its own caches while it paints SVG art, nor the D-Bus connection
// that SDL opens with a window; the leak checker of sanitizer builds
// ignores allocations made inside those libraries. Defined here so that every program that draws
// text links it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libcairo.so\n"
           "leak:libdbus-1.so\n";
}
