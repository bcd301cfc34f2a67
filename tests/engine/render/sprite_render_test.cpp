#include "engine/render/camera.h"
#include "engine/render/render_tweens.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "tests/engine/render/offscreen.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

constexpr Color kBlack{0, 0, 0, 1};

/// A camera at `at` showing `size` units above and below it, over a black background.
Camera& addCamera(World& world, Vec3 at, float size) {
    GameObject& o = world.createObject("Main Camera");
    o.transform().setPosition(at);
    auto& camera = o.addComponent<Camera>();
    camera.orthographicSize = size;
    camera.backgroundColor = kBlack;
    return camera;
}

SpriteRenderer& addSquare(World& world, Vec3 at, Color color, int order) {
    GameObject& o = world.createObject("square");
    o.transform().setPosition(at);
    auto& r = o.addComponent<SpriteRenderer>(Sprite::white(), order);
    r.color = color;
    return r;
}

void expectColor(Color actual, Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(SpriteRenderTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        int redOrder, blueOrder;
        Color expected;
    };
    // Red is always created first; equal orders keep creation order (blue on top).
    for (const Case& c : {Case{1, 0, red}, Case{0, 1, blue}, Case{3, 3, blue}, Case{-10, -20, red}}) {
        test::Offscreen screen(100, 100);
        addCamera(screen.world, {}, 5);
        addSquare(screen.world, {}, red, c.redOrder);
        addSquare(screen.world, {0.2f, 0}, blue, c.blueOrder);
        expectColor(screen.frame().at(50, 50), c.expected);
    }
}

TEST(SpriteRenderTest, AlphaBlendsOverWhatIsBehind) {
    test::Offscreen screen(100, 100);
    addCamera(screen.world, {}, 5);
    addSquare(screen.world, {}, {1, 1, 1, 1}, 0);
    auto& top = addSquare(screen.world, {}, {0, 0, 0, 0.25f}, 1);
    expectColor(screen.frame().at(50, 50), {0.75f, 0.75f, 0.75f, 1});
    top.color.a = 0;
    expectColor(screen.frame().at(50, 50), {1, 1, 1, 1});
}

TEST(SpriteRenderTest, OpaqueArtTurnedLeavesWhatIsBesideItUncovered) {
    // Opaque art is drawn without blending; turned, the corners of its bounding box still show the
    // red beneath, and a see-through pixel of other art still blends.
    test::Offscreen screen(100, 100);
    addCamera(screen.world, {}, 5);
    addSquare(screen.world, {}, {1, 0, 0, 1}, 0).transform().setLocalScale({10, 10, 1});
    auto& diamond = addSquare(screen.world, {}, {1, 1, 1, 1}, 1);
    diamond.transform().setLocalScale({4, 4, 1});
    diamond.transform().setRotation(45);
    GameObject& glass = screen.world.createObject("glass");
    glass.transform().setPosition({-3.5f, 3.5f});
    glass.transform().setLocalScale({200, 200, 1});
    glass.addComponent<SpriteRenderer>(Sprite::fromPixels(1, 1, {0, 0, 255, 128}), 2);
    const FrameImage f = screen.frame();
    expectColor(f.at(50, 50), {1, 1, 1, 1});
    for (auto [x, y] : {std::pair{74, 74}, {26, 74}, {74, 26}}) {
        expectColor(f.at(x, y), {1, 0, 0, 1});
    }
    expectColor(f.at(15, 15), {0.5f, 0, 0.5f, 1});
}

TEST(SpriteRenderTest, ArtWithSoftEdgesDrawsItsOpaqueMiddleWithoutASeam) {
    // Clear and half-clear rows above and below an opaque middle, drawn at odd scales over red: the
    // middle is white in every row, the clear rows show the red, the half ones a mix.
    std::vector<std::uint8_t> pixels;
    const int alpha[] = {0, 0, 128, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128, 0, 0};
    for (int a : alpha) {
        pixels.insert(pixels.end(), {255, 255, 255, static_cast<std::uint8_t>(a)});
    }
    const Sprite art = Sprite::fromPixels(1, 16, pixels);
    for (float scale : {40.0f, 43.3f, 47.9f}) {
        test::Offscreen screen(100, 100);
        addCamera(screen.world, {}, 5);
        addSquare(screen.world, {}, {1, 0, 0, 1}, 0).transform().setLocalScale({10, 10, 1});
        GameObject& o = screen.world.createObject("soft");
        o.transform().setPosition({0.03f, 0.07f});
        o.transform().setLocalScale({scale, scale, 1});
        o.addComponent<SpriteRenderer>(art, 1);
        const FrameImage f = screen.frame();
        const float texel = scale / 10.0f, centre = 50 - 0.7f; // screen pixels per art pixel
        for (int y = static_cast<int>(centre - 3.5f * texel); y <= static_cast<int>(centre + 3.5f * texel);
             ++y) {
            expectColor(f.at(50, y), {1, 1, 1, 1});
        }
        for (float row : {-7.5f, 7.5f}) {
            expectColor(f.at(50, static_cast<int>(centre + row * texel)), {1, 0, 0, 1});
        }
        expectColor(f.at(50, static_cast<int>(centre - 5.5f * texel)), {1, 0.5f, 0.5f, 1}, 0.15f);
    }
}

TEST(SpriteRenderTest, CameraSizeAndPositionFrameTheWorld) {
    test::Offscreen screen(100, 100);
    // Half height 1 unit on 100 pixels: 50 pixels per unit, centred on (3, -2).
    addCamera(screen.world, {3, -2}, 1);
    addSquare(screen.world, {3, -2}, {1, 1, 1, 1}, 0);
    addSquare(screen.world, {4, -2}, {1, 0, 0, 1}, 0); // right edge of the view
    const FrameImage f = screen.frame();
    expectColor(f.at(50, 50), {1, 1, 1, 1});
    expectColor(f.at(27, 50), {1, 1, 1, 1});
    expectColor(f.at(23, 50), kBlack);
    expectColor(f.at(50, 23), kBlack);
    expectColor(f.at(90, 50), {1, 0, 0, 1});
    expectColor(f.at(50, 78), kBlack);
    const Camera* camera = Camera::main(screen.world);
    ASSERT_NE(camera, nullptr);
    const Vec3 w = camera->screenToWorld({75, 25}, {100, 100});
    EXPECT_NEAR(w.x, 3.5f, 1e-4f);
    EXPECT_NEAR(w.y, -1.5f, 1e-4f);
}

TEST(SpriteRenderTest, PositiveRotationTurnsCounterClockwiseOnScreen) {
    test::Offscreen screen(100, 100);
    addCamera(screen.world, {}, 5);
    // Two pixels: red on the left, green on the right, drawn 4 x 2 units.
    Sprite art = Sprite::fromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    GameObject& o = screen.world.createObject("arrow");
    o.transform().setLocalScale({200, 200, 1});
    auto& r = o.addComponent<SpriteRenderer>(art);
    FrameImage f = screen.frame();
    EXPECT_GT(f.at(66, 50).g, 0.9f);
    EXPECT_GT(f.at(34, 50).r, 0.9f);
    o.transform().setRotation(90); // the right end turns up
    f = screen.frame();
    EXPECT_GT(f.at(50, 34).g, 0.9f);
    EXPECT_GT(f.at(50, 66).r, 0.9f);
    r.flipX = true; // mirrored: the green end points down
    f = screen.frame();
    EXPECT_GT(f.at(50, 66).g, 0.9f);
}

TEST(SpriteRenderTest, ColorTweenFadesTheSprite) {
    test::Offscreen screen(100, 100);
    addCamera(screen.world, {}, 5);
    auto& square = addSquare(screen.world, {}, {1, 1, 1, 1}, 0);
    screen.world.tweens().play(tweenFade(square, 0, 0.5f)).setEase(Ease::Linear);
    for (int i = 0; i < 16; ++i) {
        screen.world.step(1.0f / 60);
    }
    const float mid = screen.frame().at(50, 50).r;
    EXPECT_GT(mid, 0.35f);
    EXPECT_LT(mid, 0.65f);
    for (int i = 0; i < 30; ++i) {
        screen.world.step(1.0f / 60);
    }
    expectColor(screen.frame().at(50, 50), kBlack);
}

TEST(SpriteRenderTest, RenderersWithoutARendererJustHoldTheirData) {
    World world;
    GameObject& o = world.createObject("car");
    auto& r = o.addComponent<SpriteRenderer>(Sprite::white(), 4);
    world.tweens().play(tweenColor(r, {1, 0, 0, 1}, 0.1f));
    for (int i = 0; i < 10; ++i) {
        world.step(1.0f / 60);
    }
    EXPECT_EQ(r.sortingOrder(), 4);
    EXPECT_EQ(r.color, (Color{1, 0, 0, 1}));
}

TEST(SpriteRenderTest, SvgArtIsRasterisedAtItsDrawnSize) {
    test::Offscreen screen(200, 200);
    addCamera(screen.world, {}, 1);
    const Sprite art = Sprite::fromSvgData(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
             <rect x="0" y="0" width="50" height="100" fill="#ff0000"/>
             <rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)");
    ASSERT_TRUE(art.valid());
    EXPECT_EQ(art.size(), (Vec2{1, 1}));
    GameObject& o = screen.world.createObject("svg");
    o.addComponent<SpriteRenderer>(art);
    const FrameImage f = screen.frame(); // one unit is 100 pixels here
    expectColor(f.at(60, 100), {1, 0, 0, 1});
    expectColor(f.at(140, 100), {0, 0, 1, 1});
    expectColor(f.at(40, 100), kBlack);
    EXPECT_FALSE(Sprite::fromSvgData("<not svg").valid());
}

// A graphics context lost and restored: the art's textures of the old target are freed before it goes,
// and made again on the new one.
TEST(SpriteRenderTest, ARetargetedRendererMakesItsTexturesAgainOnTheNewTarget) {
    SDL_Surface* surfaces[2] = {SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888),
                                SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* first = SDL_CreateSoftwareRenderer(surfaces[0]);
    World world;
    Renderer& renderer = world.addSystem<Renderer>(world, first);
    addCamera(world, {}, 1);
    const Sprite art =
        Sprite::fromSvgData(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
             <rect x="0" y="0" width="100" height="100" fill="#ff0000"/></svg>)");
    world.createObject("svg").addComponent<SpriteRenderer>(art);
    renderer.allowStandIns();
    EXPECT_TRUE(renderer.drawIfChanged());
    expectColor(renderer.readPixels().at(100, 100), {1, 0, 0, 1});
    renderer.retarget(nullptr);
    SDL_DestroyRenderer(first);
    SDL_Renderer* second = SDL_CreateSoftwareRenderer(surfaces[1]);
    renderer.retarget(second);
    // The same frame, on a target that shows nothing yet: drawn.
    EXPECT_TRUE(renderer.drawIfChanged());
    expectColor(renderer.readPixels().at(100, 100), {1, 0, 0, 1});
    renderer.retarget(nullptr);
    SDL_DestroyRenderer(second);
    for (SDL_Surface* surface : surfaces) {
        SDL_FreeSurface(surface);
    }
}

} // namespace

// A screen up to 3:4 is drawn whole; a wider one gets a centred 3:4 column with a backdrop on both sides,
// and the screen size the canvases and the camera see is the column's.
TEST(SpriteRenderTest, AWideOutputDrawsAPortraitColumnOverTheBackdrop) {
    struct Case {
        Vec2 output;
        Rect column;
    };
    for (Case c : {Case{{540, 960}, {0, 0, 540, 960}}, Case{{1440, 1920}, {0, 0, 1440, 1920}},
                   Case{{1920, 1080}, {555, 0, 810, 1080}}, Case{{1000, 1000}, {125, 0, 750, 1000}}}) {
        EXPECT_EQ(Screen::portraitColumn(c.output, 0.75f), c.column) << c.output.x << "x" << c.output.y;
    }
    EXPECT_EQ(Screen::portraitColumn({1920, 1080}, 0), (Rect{0, 0, 1920, 1080})) << "no limit";

    test::Offscreen view(400, 300);
    addCamera(view.world, {0, 0, 0}, 1);
    addSquare(view.world, {0, 0, 0}, {1, 1, 1, 1}, 0);
    view.renderer().widestShape = 0.75f;
    view.renderer().backdrop = {0, 0, 1, 1};
    const FrameImage frame = view.frame();
    EXPECT_EQ(Screen::width(), 225);
    EXPECT_EQ(Screen::height(), 300);
    expectColor(frame.at(20, 150), {0, 0, 1, 1});  // the backdrop, left
    expectColor(frame.at(380, 150), {0, 0, 1, 1}); // and right
    expectColor(frame.at(100, 20), kBlack);        // the column's own background
    expectColor(frame.at(200, 150), {1, 1, 1, 1}); // the world, centred in the column
    Screen::setSize(540, 960);
}

// A frame equal to the one drawn last is left out (what the target holds stays), and any change to
// what it would draw, or an invalidation, draws it anew.
TEST(SpriteRenderTest, AFrameThatShowsNothingNewIsLeftOut) {
    test::Offscreen screen(100, 100);
    Camera& camera = addCamera(screen.world, {}, 5);
    SpriteRenderer& square = addSquare(screen.world, {}, {1, 0, 0, 1}, 0);
    auto& text = screen.world.createObject("label").addComponent<WorldText>("1");
    text.transform().setPosition({3, 3, 0});
    Renderer& renderer = screen.renderer();
    renderer.allowStandIns();
    ASSERT_TRUE(renderer.drawIfChanged());
    // Paints a mark over the target: a frame left out keeps it.
    const auto marked = [&] {
        SDL_SetRenderDrawColor(renderer.target(), 0, 255, 0, 255);
        SDL_RenderClear(renderer.target());
    };
    const auto markShows = [&] {
        const Color p = renderer.readPixels().at(2, 2);
        return p.r < 0.1f && p.g > 0.9f && p.b < 0.1f;
    };
    const auto drawsAgain = [&] {
        marked();
        const bool drew = renderer.drawIfChanged();
        const bool markGone = !markShows();
        EXPECT_EQ(drew, markGone);
        return drew;
    };
    EXPECT_FALSE(drawsAgain()) << "nothing changed";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             square.transform().setPosition({0.5f, 0, 0});
         }},
        {"turned", [&] { square.transform().setRotation(30); }},
        {"tinted",
         [&] {
             square.color = {0, 0, 1, 1};
         }},
        {"faded", [&] { square.color.a = 0.5f; }},
        {"hidden", [&] { square.setEnabled(false); }},
        {"shown", [&] { square.setEnabled(true); }},
        {"a text's words", [&] { text.text = "2"; }},
        {"the camera's background",
         [&] {
             camera.backgroundColor = {1, 1, 1, 1};
         }},
        {"the camera's zoom", [&] { camera.orthographicSize = 4; }},
        {"invalidated", [&] { renderer.invalidate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(drawsAgain());
        // A new size of art shows once a worker has made it (the nearest size stands in until then).
        for (int frame = 0; frame < 2000 && (renderer.drawIfChanged() || renderer.artPending()); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(drawsAgain());
    }
    // A plain draw always draws.
    marked();
    renderer.draw();
    EXPECT_FALSE(markShows());
}

// While small changes are drawn every fourth frame, a tint that changes every frame over a small
// square is drawn on every fourth frame only, and its last state once its turn comes; a change over
// most of the output, or an invalidation, is drawn at once.
TEST(SpriteRenderTest, SmallChangesAreDrawnAtTheReducedRateAndLargeOnesAtOnce) {
    test::Offscreen screen(100, 100);
    addCamera(screen.world, {}, 5);
    SpriteRenderer& small = addSquare(screen.world, {3, 3, 0}, {1, 0, 0, 1}, 1);
    SpriteRenderer& large = addSquare(screen.world, {0, 0, 0}, {0, 0, 1, 1}, 0);
    large.transform().setLocalScale({8, 8, 1});
    Renderer& renderer = screen.renderer();
    renderer.drawOnFrameEnd = false;
    renderer.drawSmallChangesEvery(4);
    const auto frame = [&](const std::function<void()>& change) {
        screen.world.step(1.0f / 60);
        change();
        return renderer.drawIfChanged();
    };
    ASSERT_TRUE(frame([] {}));
    std::string drawn;
    for (int i = 1; i <= 12; ++i) {
        drawn += frame([&] { small.color.g = static_cast<float>(i) / 12; }) ? 'x' : '.';
    }
    EXPECT_EQ(drawn, "...x...x...x");
    EXPECT_FALSE(frame([] {})) << "nothing changed since";
    small.color = {1, 1, 1, 1};
    drawn.clear();
    for (int i = 0; i < 5; ++i) {
        drawn += frame([] {}) ? 'x' : '.';
    }
    EXPECT_EQ(drawn, "..x..") << "the last state comes with its turn";
    expectColor(renderer.readPixels().at(80, 20), {1, 1, 1, 1});
    drawn.clear();
    for (int i = 1; i <= 4; ++i) {
        drawn += frame([&] {
            large.transform().setPosition({0.1f * static_cast<float>(i), 0, 0});
        })
                     ? 'x'
                     : '.';
    }
    drawn += frame([&] { renderer.invalidate(); }) ? 'x' : '.';
    EXPECT_EQ(drawn, "xxxxx");
    renderer.drawSmallChangesEvery(1);
    drawn.clear();
    for (int i = 1; i <= 3; ++i) {
        drawn += frame([&] { small.color.b = static_cast<float>(i) / 3; }) ? 'x' : '.';
    }
    EXPECT_EQ(drawn, "xxx");
}
