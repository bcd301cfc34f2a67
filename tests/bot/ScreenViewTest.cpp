/*
 * Checks which world boxes a ScreenView reports as visible through a UI canvas laid over an
 * orthographic camera. The fixture fixes the screen size and the camera, so canvas pixels convert
 * to world units by one factor. The fixture's tests place UI elements, step the world, let the
 * view look and then ask about boxes near the elements' edges. A test that changes the UI
 * afterwards looks again before it asks.
 */
#include "bot/ScreenView.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

/// A 1080 x 1920 screen (one pixel per canvas unit) over a camera at the origin showing 10 units of
/// height (192 pixels a unit: x from -2.81 to 2.81, y from -5 to 5).
class ScreenViewTest : public ::testing::Test {
protected:
    ScreenViewTest() {
        engine::Screen::setSize(1080, 1920);
        // orthographicSize is half the height in view: 1920 / (2 x 5) gives the 192 pixels a unit,
        // and 540 / 192 the side edge at 2.8125.
        world.createObject("Camera").addComponent<engine::Camera>().orthographicSize = 5;
        canvas = &world.createObject("Canvas").addComponent<engine::Canvas>();
        canvases.push_back(canvas);
    }

    /// An image centred at canvas (x, y) (origin at the centre, y up).
    engine::Image& image(Vec2 at, Vec2 size, float alpha) {
        // A child of the canvas, so that switching the canvas off takes the element with it.
        engine::GameObject& o = world.createObject("Element", &canvas->transform());
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        auto& img = o.addComponent<engine::Image>();
        img.color.a = alpha;
        return img;
    }

    static CrossingPlanner::Box box(Vec3 centre, float half = 0.3f) {
        CrossingPlanner::Box b;
        b.centre = centre;
        b.halfX = b.halfY = half;
        return b;
    }

    engine::World world;
    engine::Canvas* canvas;
    std::vector<engine::Canvas*> canvases;
};

// A top band (opaque) over world y 3.96 to 5, a faded panel over the lower half, a text over the middle.
TEST_F(ScreenViewTest, ShowsWhatIsInViewAndNotUnderAnOpaqueImage) {
    // The band's lower edge is at 860 - 100 = 760 pixels, 760 / 192 = 3.96 units up. Its alpha of
    // 0.9 has to count as opaque, the panel's 0.5 not.
    image({0, 860}, {1080, 200}, 0.9f);
    image({0, -480}, {1080, 960}, 0.5f);
    engine::GameObject& label = world.createObject("Label", &canvas->transform());
    auto& rt = label.addComponent<engine::RectTransform>();
    rt.sizeDelta = {1080, 400};
    label.addComponent<engine::Text>("看");
    world.step(1.0f / 60);
    ScreenView view;
    view.look(world, canvases);
    EXPECT_NEAR(view.low().x, -2.8125f, 1e-4f);
    EXPECT_NEAR(view.high().y, 5, 1e-4f);
    struct Case {
        const char* what;
        Vec3 centre;
        bool shown;
    };
    // Each box reaches 0.3 from its centre. At y 4.5 it spans 4.2 to 4.8, all under the band; at
    // 4.1 it starts at 3.8 and shows below it. At x 3 its near side is at 2.7, inside the edge at
    // 2.8125; at 3.5 it is at 3.2, outside.
    const Case cases[] = {
        {"in the middle, under a text", {0, 0, 0}, true}, {"under the faded panel", {1, -3, 0}, true},
        {"wholly under the band", {0, 4.5f, 0}, false},   {"a corner out under the band", {0, 4.1f, 0}, true},
        {"above the screen", {0, 6, 0}, false},           {"beside the screen", {3.5f, 0, 0}, false},
        {"a corner in at the side", {3, 0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.shows(box(c.centre)), c.shown) << c.what;
    }
    // A hidden canvas covers nothing.
    canvas->gameObject().setActive(false);
    view.look(world, canvases);
    EXPECT_TRUE(view.shows(box({0, 4.5f, 0})));
}

TEST_F(ScreenViewTest, PartlyFilledAndFadedImagesHideNothing) {
    engine::Image& ring = image({0, 0}, {1080, 1920}, 1);
    ring.type = engine::Image::Type::Filled;
    ring.fillAmount = 0.5f;
    // Spans the whole screen too, but its alpha is just short of the threshold.
    image({0, 0}, {1080, 1920}, ScreenView::kOpaque - 0.05f);
    world.step(1.0f / 60);
    ScreenView view;
    view.look(world, canvases);
    EXPECT_TRUE(view.covers().empty());
    EXPECT_TRUE(view.shows(box({0, 0, 0})));
    // Still of the Filled type, but now full and opaque: the amount decides, not the type. The
    // world is not stepped, so the look itself has to notice the change.
    ring.fillAmount = 1;
    view.look(world, canvases);
    EXPECT_FALSE(view.shows(box({0, 0, 0})));
}

TEST(ScreenViewNoCamera, ShowsNothingWithoutACamera) {
    engine::World world;
    const std::vector<engine::Canvas*> none;
    ScreenView view;
    view.look(world, none);
    CrossingPlanner::Box b;
    EXPECT_FALSE(view.shows(b));
}

} // namespace
