/*
 * Builds small canvases in a world and checks where elements land, either by reading pixels from
 * an offscreen frame or by asking RectTransform for its screen position. makeCanvas and addElement
 * set up the hierarchy, and redBounds turns a frame into a rectangle to compare with the expected
 * one. Canvas positions have y up while screen and frame positions have y down, so expected values
 * change sign between the two. The screen size is shared static state and has to be set before a
 * layout is read.
 */
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/render/offscreen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Both pointers refer to objects that belong to the world, so a Ui must not outlive it.
struct Ui {
    Canvas* canvas;
    GameObject* root;
};

Ui makeCanvas(World& world) {
    GameObject& o = world.createObject("Canvas");
    auto& canvas = o.addComponent<Canvas>();
    return {&canvas, &o};
}

// The one anchor serves as both anchor corners, so sizeDelta is the element's actual size; a test
// that wants stretching moves anchorMax afterwards. pos runs from the anchor to the pivot.
RectTransform& addElement(World& world, Transform& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    GameObject& o = world.createObject("element", &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors(anchor);
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

/// Bounds of the pixels brighter than half in red.
Rect redBounds(const FrameImage& f) {
    // The bounds start inside out so that the first match sets all four. With no red pixel the
    // result has a negative size, -width by -height, which fails the size checks.
    int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (f.at(x, y).r > 0.5f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // x1 and y1 are the last red pixels themselves, hence the 1: red from column 10 to 12 is 3
    // wide.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

TEST(CanvasTest, AnchoredCornersStayInTheirCornersAtTwoAspectRatios) {
    struct Case {
        int width, height;
        // For 540 x 720 the ratios to the 1080 x 1920 reference are 0.5 and 0.375, and their
        // geometric mean is about 0.433.
        float scale; // pixels per canvas unit with the default width/height blend
    };
    // 9:16 at half the reference size, and 3:4 of the same width.
    for (const Case& c : {Case{540, 960, 0.5f}, Case{540, 720, std::sqrt(0.5f * 0.375f)}}) {
        test::Offscreen screen(c.width, c.height);
        screen.world.createObject("cam").addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        Ui ui = makeCanvas(screen.world);
        // 200 x 100 units hanging from the upper right corner, 40 units in from both edges.
        RectTransform& badge =
            addElement(screen.world, ui.root->transform(), {1, 1}, {1, 1}, {-40, -40}, {200, 100});
        badge.gameObject().addComponent<Image>().color = {1, 0, 0, 1};
        const FrameImage f = screen.frame();
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f);
        const Rect r = redBounds(f);
        // At scale 0.433 the right edge belongs at 540 - 17.3 = 522.7, between two pixels, hence
        // the tolerance. The height is printed because both cases are 540 wide.
        EXPECT_NEAR(r.xMax(), static_cast<float>(c.width) - 40 * c.scale, 1.5f) << c.height;
        EXPECT_NEAR(r.y, 40 * c.scale, 1.5f) << c.height;
        EXPECT_NEAR(r.width, 200 * c.scale, 1.5f) << c.height;
        EXPECT_NEAR(r.height, 100 * c.scale, 1.5f) << c.height;
        EXPECT_TRUE(badge.containsScreenPoint({r.center().x, r.center().y}));
        EXPECT_FALSE(badge.containsScreenPoint({r.x - 3, r.center().y}));
    }
}

TEST(CanvasTest, StretchedElementsFollowTheParentAndPivotPlacesScaleAndRotation) {
    World world;
    Screen::setSize(1080, 1920);
    Ui ui = makeCanvas(world);
    RectTransform& panel =
        addElement(world, ui.root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    RectTransform& bar = addElement(world, panel.transform(), {0, 1}, {0.5f, 1}, {0, -10}, {-40, 50});
    // Moving anchorMax alone spreads the anchors along the panel's top edge, so sizeDelta.x now
    // counts as a difference from the parent's width.
    bar.anchorMax = {1, 1};
    EXPECT_EQ(bar.rect().width, 760); // 800 across minus 40
    // The panel's centre is at (540, 960) and its top at 660; the bar's pivot hangs 10 below that,
    // at 670.
    EXPECT_EQ(bar.screenPosition(), (Vec2{540, 960 - 300 + 10}));
    // The pivot lies 290 above the panel's centre, and a quarter turn carries that offset to 290
    // left of it.
    panel.transform().setLocalRotation(90); // the bar's top edge turns to the left
    const Vec2 p = bar.screenPosition();
    EXPECT_NEAR(p.x, 540 - 290, 1e-3f);
    EXPECT_NEAR(p.y, 960, 1e-3f);
}

TEST(CanvasTest, GridLayoutPlacesCellsRowByRow) {
    World world;
    Screen::setSize(1080, 1920);
    Ui ui = makeCanvas(world);
    RectTransform& bar = addElement(world, ui.root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 200});
    auto& grid = bar.gameObject().addComponent<GridLayout>();
    grid.cellSize = {145, 53};
    grid.spacing = {10, 20};
    grid.columnCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) {
        // The cells get no size or position here, so what the checks find was written by the grid.
        cells.push_back(&addElement(world, bar.transform(), {}, {0.5f, 0.5f}, {}, {}));
    }
    grid.apply();
    // Grid 455 x 126, centred in 500 x 200: the first cell's centre is 22.5 + 72.5 from the left.
    const Vec2 origin = bar.screenPosition();
    EXPECT_EQ(cells[0]->rect().width, 145);
    EXPECT_NEAR(cells[0]->screenPosition().x - origin.x, -250 + 22.5f + 72.5f, 1e-3f);
    EXPECT_NEAR(cells[1]->screenPosition().x - cells[0]->screenPosition().x, 155, 1e-3f);
    // With three columns the fourth cell starts the second row, 53 + 20 = 73 below the first.
    EXPECT_NEAR(cells[3]->screenPosition().x, cells[0]->screenPosition().x, 1e-3f);
    EXPECT_NEAR(cells[3]->screenPosition().y - cells[0]->screenPosition().y, 73, 1e-3f); // screen y down
    grid.cellSize = {85, 53};
    // apply can be repeated on the same children and overwrites the sizes it gave them before.
    grid.apply();
    EXPECT_EQ(cells[2]->sizeDelta, (Vec2{85, 53}));
}

TEST(CanvasTest, FilledImagesShowTheirFillAmount) {
    test::Offscreen screen(200, 200);
    screen.world.createObject("cam").addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    Screen::setSize(200, 200);
    Ui ui = makeCanvas(screen.world);
    // A reference equal to the screen size makes one canvas unit one pixel, so the ring covers the
    // whole frame.
    ui.canvas->referenceResolution = {200, 200};
    RectTransform& ring =
        addElement(screen.world, ui.root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    auto& image = ring.gameObject().addComponent<Image>();
    image.color = {1, 0, 0, 1};
    image.type = Image::Type::Filled;
    image.fillAmount = 0.25f; // clockwise from the top: the upper right quarter
    FrameImage f = screen.frame();
    EXPECT_GT(f.at(150, 50).r, 0.5f);
    EXPECT_LT(f.at(50, 50).r, 0.5f);
    EXPECT_LT(f.at(150, 150).r, 0.5f);
    screen.world.tweens().play(tweenFillAmount(image, 0.75f, 0.1f));
    // Ten steps are about 0.167 s, past the tween's 0.1 s, so the fill has reached 0.75 and only
    // the upper left quarter is empty.
    for (int i = 0; i < 10; ++i) {
        screen.world.step(1.0f / 60);
    }
    f = screen.frame();
    EXPECT_GT(f.at(150, 150).r, 0.5f);
    EXPECT_GT(f.at(50, 150).r, 0.5f);
    EXPECT_LT(f.at(50, 50).r, 0.5f);
    // The amount is still 0.75, so a fill from the left ends at x = 150, between the two samples.
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillOrigin = 0;
    f = screen.frame();
    EXPECT_GT(f.at(140, 100).r, 0.5f);
    EXPECT_LT(f.at(160, 100).r, 0.5f);
}

TEST(CanvasTest, AnchoredPositionAndFadeTweens) {
    World world;
    Screen::setSize(540, 960);
    Ui ui = makeCanvas(world);
    RectTransform& button =
        addElement(world, ui.root->transform(), {0, 0.5f}, {0.5f, 0.5f}, {-160, 0}, {200, 200});
    auto& image = button.gameObject().addComponent<Image>();
    world.tweens().play(tweenAnchorPosX(button, 160, 0.25f));
    world.tweens().play(tweenFade(image, 0, 0.25f));
    // Twenty steps are about 0.333 s, longer than both 0.25 s tweens, which must stop on their end
    // values without overshoot.
    for (int i = 0; i < 20; ++i) {
        world.step(1.0f / 60);
    }
    EXPECT_FLOAT_EQ(button.anchoredPosition.x, 160);
    EXPECT_FLOAT_EQ(image.color.a, 0);
}

} // namespace
