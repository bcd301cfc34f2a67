/*
 * Drives a headless UI with simulated presses, moves and releases and counts which handlers fire.
 * The PointerTest fixture holds a world with the input and event systems and one canvas; tests
 * place elements on it, convert canvas points to pixels and make pointer calls on the input.
 * Handlers run inside those calls, as several checks read their effect with no world step in
 * between, while a step ends the frame and clears the one-frame flags. Among siblings a later
 * element lies over an earlier one, so creation order matters.
 */
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A headless world with a 1080 x 1920 screen (one pixel per canvas unit), input and events.
class PointerTest : public ::testing::Test {
protected:
    PointerTest() {
        Screen::setSize(1080, 1920);
        input = &world.addSystem<Input>(world);
        world.addSystem<EventSystem>(world);
        canvas = &world.createObject("Canvas").addComponent<Canvas>();
    }

    /// An element centred at canvas (x, y) (origin at the centre, y up), with an image.
    GameObject& element(std::string name, Vec2 at, Vec2 size, Transform* parent = nullptr) {
        // Without a parent the element goes directly under the fixture's canvas; with one, its
        // position is measured from the centre of that parent until a test changes the anchors.
        GameObject& o = world.createObject(std::move(name), parent ? parent : &canvas->transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        // An image takes pointer input by default, so even an element without a handler blocks
        // what lies beneath it.
        o.addComponent<Image>();
        return o;
    }

    /// Screen point of canvas point (x, y).
    static Vec2 screen(Vec2 p) { return {540 + p.x, 960 - p.y}; }

    // Press and release fall in separate frames, and the closing step leaves no one-frame flag for
    // the next tap. A tap at (0, -300) goes to pixel (540, 1260).
    void tap(Vec2 at) {
        input->pressPointer(screen(at));
        world.step(1.0f / 60);
        input->releasePointer(screen(at));
        world.step(1.0f / 60);
    }

    World world;
    // The constructor sets this pointer and canvas; both objects belong to world and last as long
    // as it does.
    Input* input;
    Canvas* canvas;
};

// (150, 0) lies in both squares and goes to the one created later; (-150, 0) lies only in the
// larger one, and (300, 300) in neither.
TEST_F(PointerTest, ClicksReachTheTopmostButtonOnly) {
    int under = 0, over = 0;
    element("under", {0, 0}, {400, 400}).addComponent<Button>().onClick.addListener([&] { ++under; });
    element("over", {100, 0}, {200, 200}).addComponent<Button>().onClick.addListener([&] { ++over; });
    tap({150, 0});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap({-150, 0});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    tap({300, 300}); // nothing there
    EXPECT_EQ(under + over, 2);
}

// Only canvases that are on take the pointer: a hidden one, one whose component is off and one of
// another world let it through to what lies under them; shown again, the first takes it again.
TEST_F(PointerTest, HiddenCanvasesTakeNoPointer) {
    int under = 0, over = 0;
    element("under", {0, 0}, {400, 400}).addComponent<Button>().onClick.addListener([&] { ++under; });
    auto& top = world.createObject("Top").addComponent<Canvas>();
    // A higher order than the fixture's canvas puts this one in front, so its cover hides the
    // button below from the pointer.
    top.setSortingOrder(5);
    GameObject& cover = world.createObject("cover", &top.transform());
    auto& rt = cover.addComponent<RectTransform>();
    rt.sizeDelta = {400, 400};
    cover.addComponent<Image>();
    cover.addComponent<Button>().onClick.addListener([&] { ++over; });
    int elsewhere = 0;
    World other;
    auto& far = other.createObject("Elsewhere").addComponent<Canvas>();
    // With the highest order and a cover as large as the screen, this canvas would win every tap
    // if the worlds were searched together.
    far.setSortingOrder(9);
    GameObject& farCover = other.createObject("cover", &far.transform());
    farCover.addComponent<RectTransform>().sizeDelta = {1080, 1920};
    farCover.addComponent<Image>();
    farCover.addComponent<Button>().onClick.addListener([&] { ++elsewhere; });
    tap({0, 0});
    EXPECT_EQ(over, 1);
    top.gameObject().setActive(false);
    tap({0, 0});
    top.gameObject().setActive(true);
    // The object is active again by now, so the switched-off component alone must account for this
    // tap reaching the lower button.
    top.setEnabled(false);
    tap({0, 0});
    EXPECT_EQ(under, 2);
    top.setEnabled(true);
    tap({0, 0});
    EXPECT_EQ(over, 2);
    EXPECT_EQ(under, 2);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(PointerTest, InertElementsLetThePointerThroughAndOthersBlockIt) {
    int touches = 0, releases = 0;
    auto& touchArea = element("touch", {0, 0}, {1080, 1920}).addComponent<EventTrigger>();
    touchArea.pointerDown = [&](const PointerEventData&) { ++touches; };
    touchArea.pointerUp = [&](const PointerEventData&) { ++releases; };
    GameObject& label = element("label", {0, 0}, {600, 200});
    label.getComponent<Image>()->raycastTarget = false;
    label.addComponent<Text>("谢谢"); // texts are inert by default
    tap({0, 0});
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(releases, 1);

    // The panel is created last and so lies on top. The touch area is its sibling, not its
    // ancestor, so a press that finds no handler on the panel does not bubble to it.
    element("panel", {0, 0}, {300, 300}); // an image that takes input, with no handler
    tap({0, 0});
    EXPECT_EQ(touches, 1);
    tap({400, 600}); // beside the panel
    EXPECT_EQ(touches, 2);
}

// A button shrunk to nothing (a hidden pop-up) does not take the taps meant for what lies beneath.
TEST_F(PointerTest, ElementScaledToNothingTakesNoTaps) {
    int under = 0, hidden = 0;
    element("under", {0, 0}, {1080, 1920}).addComponent<Button>().onClick.addListener([&] { ++under; });
    GameObject& popUp = element("hidden", {0, -300}, {600, 110});
    popUp.addComponent<Button>().onClick.addListener([&] { ++hidden; });
    // The object stays active and keeps its 600 x 110 sizeDelta, so it is the zero scale that must
    // keep the second tap from it.
    popUp.transform().setLocalScale({0, 0, 0});
    tap({0, 0});
    tap({0, -300});
    EXPECT_EQ(under, 2);
    EXPECT_EQ(hidden, 0);
    // At full scale the same point hits the pop-up, which rules out a wrong position as the reason
    // for the earlier miss.
    popUp.transform().setLocalScale({1, 1, 1});
    tap({0, -300});
    EXPECT_EQ(hidden, 1);
}

// The tap lands on the innermost 50 x 50 image. Neither it nor the icon has a handler, so the
// event climbs two levels to the button and counts once.
TEST_F(PointerTest, EventsBubbleToTheNearestHandlingAncestor) {
    int clicks = 0;
    GameObject& button = element("button", {0, 0}, {400, 200});
    button.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    GameObject& icon = element("icon", {0, 0}, {100, 100}, &button.transform());
    element("icon child", {0, 0}, {50, 50}, &icon.transform());
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DisabledButtonIgnoresClicksAndIsTinted) {
    int clicks = 0;
    GameObject& o = element("button", {0, 0}, {400, 200});
    auto& button = o.addComponent<Button>();
    // The id is kept because removeListener needs it to pick out this lambda.
    const ClickEvent::Id id = button.onClick.addListener([&] { ++clicks; });
    button.setInteractable(false);
    tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(o.getComponent<Image>()->tint(), button.disabledColor);
    button.setInteractable(true);
    // No step has run since setInteractable, so the tint has to change within the call.
    EXPECT_EQ(o.getComponent<Image>()->tint(), button.normalColor);
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // The button stays interactable, so the unchanged count is due to the removal alone.
    button.onClick.removeListener(id);
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ReleasingOutsideThePressedButtonIsNoClick) {
    int clicks = 0, releases = 0;
    GameObject& o = element("button", {0, 0}, {200, 200});
    o.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    o.addComponent<EventTrigger>().pointerUp = [&](const PointerEventData&) { ++releases; };
    input->pressPointer(screen({0, 0}));
    // No step has run since the press, so the button must have been told inside pressPointer.
    EXPECT_TRUE(o.getComponent<Button>()->pressed());
    // The button ends at x = 100, so 300 is outside. pointerUp still goes to the element that took
    // the press, while a click also needs the release to be over it.
    input->releasePointer(screen({300, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(o.getComponent<Button>()->pressed());
}

TEST_F(PointerTest, DraggingScrollsAndTakesThePressFromButtonsInside) {
    // A 600-unit viewport over a 1800-unit strip of three pages, each page a button.
    GameObject& view = element("scroll", {0, 0}, {600, 400});
    view.addComponent<RectMask>();
    auto& scroll = view.addComponent<ScrollView>();
    // Without inertia the strip stays where the drag leaves it, so its position can be checked
    // right after the release.
    scroll.inertia = false;
    GameObject& strip = element("content", {0, 0}, {1800, 400}, &view.transform());
    auto& content = *strip.getComponent<RectTransform>();
    // With anchor and pivot on the left edge, anchoredPosition.x is the strip's offset in the
    // viewport: 0 shows the first page and 600 - 1800 = -1200 the last.
    content.setAnchors({0, 0.5f});
    content.pivot = {0, 0.5f};
    scroll.content = Ref<RectTransform>(content);
    int clicks = 0, ends = 0;
    for (int i = 0; i < 3; ++i) {
        GameObject& page =
            element("page", {300.0f + 600.0f * static_cast<float>(i), 0}, {600, 400}, &strip.transform());
        // The page centres 300, 900 and 1500 are measured from the strip's left edge, so the
        // anchors have to move there.
        page.getComponent<RectTransform>()->setAnchors({0, 0.5f});
        page.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    }
    view.addComponent<EventTrigger>().endDrag = [&](const PointerEventData&) { ++ends; };
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);

    input->pressPointer(screen({200, 0}));
    for (int x = 200; x >= -400; x -= 50) { // 600 units to the left: one page
        input->movePointer(screen({static_cast<float>(x), 0}));
        world.step(1.0f / 60);
    }
    EXPECT_TRUE(scroll.dragging());
    input->releasePointer(screen({-400, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ends, 1);
    // The strip can travel 1800 - 600 = 1200 units, so a drag of 600 ends at one half.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.5f, 1e-3f);

    // Dragging past the end stops at the last page.
    input->pressPointer(screen({200, 0}));
    // This one move asks for 2200 units with only 600 left to go, so the position has to be
    // clamped at 1.
    input->movePointer(screen({-2000, 0}));
    input->releasePointer(screen({-2000, 0}));
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1);
    scroll.setHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.anchoredPosition.x, -600, 1e-3f);

    // Parts of the strip outside the viewport take no input.
    tap({-350, 0});
    EXPECT_EQ(clicks, 0);
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, InputTracksThePointerAndTheBackKeyForOneFrame) {
    input->pressPointer({10, 20});
    input->pressBackKey();
    EXPECT_TRUE(input->pointerHeld());
    EXPECT_TRUE(input->pointerDownThisFrame());
    EXPECT_TRUE(input->backKeyDown());
    // The step closes the frame: the held state survives it, the one-frame flags do not.
    world.step(1.0f / 60);
    EXPECT_TRUE(input->pointerHeld());
    EXPECT_FALSE(input->pointerDownThisFrame());
    EXPECT_FALSE(input->backKeyDown());
    input->releasePointer({10, 20});
    EXPECT_TRUE(input->pointerUpThisFrame());
    EXPECT_FALSE(input->pointerHeld());
}

} // namespace
