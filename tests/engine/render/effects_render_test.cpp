/*
 * Checks trails, particles, rasterised text and world text by stepping a world at a fixed frame
 * time and looking at particle counts or pixels. Drawing tests use an offscreen screen whose
 * camera has a black background, so a bright pixel can only come from the effect under test.
 * Stepping advances the simulation, while frame() draws the current state and reads it back, so a
 * change made between two frames shows without a step. The text tests need no world and inspect
 * the image buffers directly.
 */
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_raster.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"
#include "tests/engine/render/offscreen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// `size` is half the visible height in world units: 1 on a screen 100 pixels high gives 50 pixels
// per unit.
void addCamera(World& world, float size) {
    auto& camera = world.createObject("Main Camera").addComponent<Camera>();
    camera.orthographicSize = size;
    camera.backgroundColor = {0, 0, 0, 1};
}

TEST(TrailRenderTest, FadesFromTheHeadToTheTailAndStaysWhereItWasLaid) {
    test::Offscreen screen(200, 100);
    addCamera(screen.world, 1); // 50 pixels per unit, x from -2 to 2
    GameObject& car = screen.world.createObject("car");
    GameObject& mark = screen.world.createObject("skid", &car.transform());
    auto& trail = mark.addComponent<TrailRenderer>();
    trail.time = 1;
    trail.startWidth = trail.endWidth = 0.4f;
    trail.colorGradient = Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    car.transform().setPosition({-1.8f, 0});
    // The 55 steps include the starting point, so 54 of them move the car. The run is shorter than
    // the trail time of 1 s, so the oldest point is still alive at the end.
    for (int i = 0; i <= 54; ++i) { // 3.6 units to the right in 0.9 s
        car.transform().setPosition({-1.8f + 3.6f * static_cast<float>(i) / 54, 0});
        screen.world.step(kFrame);
    }
    FrameImage f = screen.frame();
    // Screen x is 100 + 50 times world x, so the samples lie at 1.6, 0 and -1.6 on a trail from
    // -1.8 to 1.8. White over black makes the red channel a measure of opacity.
    const float nearHead = f.at(180, 50).r, middle = f.at(100, 50).r, nearTail = f.at(20, 50).r;
    EXPECT_GT(nearHead, 0.8f);
    EXPECT_GT(nearHead, middle + 0.2f);
    EXPECT_GT(middle, nearTail + 0.2f);
    EXPECT_LT(f.at(100, 70).r, 0.05f); // 0.4 wide: nothing 0.4 units off the line

    // Unparented and left behind, the mark stays in place while the car drives off, then fades away.
    mark.transform().setParent(nullptr);
    trail.emitting = false;
    // Far outside the view: a mark still tied to the car would vanish from the screen with it.
    car.transform().setPosition({50, 0});
    screen.world.step(kFrame);
    f = screen.frame();
    EXPECT_GT(f.at(170, 50).r, 0.5f);
    // Another full second, on top of the step above, takes even the newest point past the trail
    // time of 1 s.
    for (int i = 0; i < 60; ++i) {
        screen.world.step(kFrame);
    }
    EXPECT_TRUE(trail.points().empty());
    EXPECT_LT(screen.frame().at(170, 50).r, 0.02f);
}

TEST(ParticleSystemTest, BurstsEmitLiveAndDieThenTheEffectRemovesItself) {
    World world; // no renderer: the simulation runs all the same
    GameObject& o = world.createObject("money");
    o.transform().setPosition({2, 3});
    auto& ps = o.addComponent<ParticleSystem>();
    ps.bursts = {{0, 12}, {0.5f, 8}};
    ps.startLifetime = {0.4f, 0.6f};
    ps.startSpeed = 3;
    ps.gravity = {0, -5};
    ps.stopAction = ParticleSystem::StopAction::Destroy;
    // Tells when the object is gone. Once it turns false, `o` and `ps` refer to a destroyed object
    // and must not be used.
    Ref<GameObject> alive(o);
    world.step(kFrame);
    EXPECT_EQ(ps.particleCount(), 12u);
    // In the step that emits them, particles have neither moved nor been pulled by gravity, so
    // position and speed still have their starting values.
    for (const auto& p : ps.particles()) {
        EXPECT_EQ(p.position, (Vec3{2, 3}));
        EXPECT_NEAR(p.velocity.length(), 3, 1e-4f);
    }
    // With the first step this makes 40 frames, about 0.67 s. The first burst lives 0.6 s at most,
    // and the second, out at 0.5 s, is younger than its shortest life of 0.4 s.
    for (int i = 0; i < 39; ++i) {
        world.step(kFrame);
    }
    EXPECT_EQ(ps.particleCount(), 8u); // the first burst is gone, the second is out
    ps.pause();
    const Vec3 frozen = ps.particles()[0].position;
    world.step(kFrame);
    EXPECT_EQ(ps.particles()[0].position, frozen);
    ps.play();
    // The second burst is over by about 1.1 s and this allows up to 1.67 s. The loop stops as soon
    // as the object goes.
    for (int i = 0; i < 60 && alive; ++i) {
        world.step(kFrame);
    }
    EXPECT_FALSE(alive);
}

TEST(ParticleSystemTest, RateEmissionFollowsTimeAndParticlesDraw) {
    test::Offscreen screen(100, 100);
    addCamera(screen.world, 1);
    auto& ps = screen.world.createObject("smoke").addComponent<ParticleSystem>();
    ps.looping = true;
    ps.rateOverTime = 30;
    // Without speed the particles pile up at the centre, where the pixel is sampled. A life of 10
    // s means none dies during the second simulated, so the count is simply rate times time.
    ps.startSpeed = 0;
    ps.startSize = 1;
    ps.startLifetime = 10;
    for (int i = 0; i < 60; ++i) {
        screen.world.step(kFrame);
    }
    EXPECT_NEAR(static_cast<double>(ps.particleCount()), 30, 1);
    EXPECT_GT(screen.frame().at(50, 50).r, 0.5f);
    ps.clear();
    EXPECT_LT(screen.frame().at(50, 50).r, 0.02f);
}

// Looks in columns x0 up to but not including x1, clamped to the image, so an empty range gives
// false. White and grey have equal channels and a spread of 0, while pure red has 255. The alpha
// limit leaves out faint edge pixels.
bool hasColourfulPixel(const TextImage& image, int x0, int x1) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            if (p[3] > 200 && spread > 80) {
                return true;
            }
        }
    }
    return false;
}

// Counts columns with at least one mostly opaque pixel. The break counts a column once however
// much ink it has, and gaps between glyphs add nothing.
int inkColumns(const TextImage& image) {
    int columns = 0;
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height; ++y) {
            if (image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] > 128) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

TEST(TextRasterTest, ChineseLatinAndInlineSpriteAllHaveGlyphs) {
    // The sheet is shared by later text too, which is why the default is put back at the end.
    // Index 1, used by the tag below, is the single red pixel.
    setEmojiSheet({Sprite::fromGlyph("😀"), Sprite::fromPixels(1, 1, {255, 0, 0, 255})});
    // White text, so that only the sprite is colourful.
    const TextImage plain = rasterizeText({.text = "谢谢 Thanks", .pixelSize = 40});
    const TextImage tagged = rasterizeText({.text = "谢谢 Thanks <sprite=1>", .pixelSize = 40});
    EXPECT_EQ(plain.unknownGlyphs, 0);
    EXPECT_EQ(tagged.unknownGlyphs, 0);
    EXPECT_GT(inkColumns(plain), 150);
    EXPECT_FALSE(hasColourfulPixel(plain, 0, plain.width));
    // The sprite, red, sits after the text, about one em wide.
    EXPECT_NEAR(tagged.width - plain.width, 45, 12);
    // Searching only to the right of the plain text's width proves the colour comes from the
    // sprite.
    EXPECT_TRUE(hasColourfulPixel(tagged, plain.width, tagged.width));

    const TextImage emoji = rasterizeText({.text = "好 😀", .pixelSize = 40});
    EXPECT_EQ(emoji.unknownGlyphs, 0);
    EXPECT_TRUE(hasColourfulPixel(emoji, 0, emoji.width));

    // A character no font has is counted, so the checks above can fail.
    EXPECT_GT(rasterizeText({.text = "\xF3\xBF\xBF\xBD", .pixelSize = 40}).unknownGlyphs, 0);
    setEmojiSheet(defaultEmojiSheet());
}

TEST(TextRasterTest, SpriteTagsAreParsedStrictly) {
    // Only the tag goes; the space before it stays. A tag without a number or without its closing
    // bracket is kept as ordinary text.
    EXPECT_EQ(stripSpriteTags("Nice <sprite=12>!"), "Nice !");
    EXPECT_EQ(stripSpriteTags("<sprite=>x<sprite=3"), "<sprite=>x<sprite=3");
}

TEST(WorldTextTest, DrawsCentredOnItsObjectInItsColour) {
    test::Offscreen screen(200, 100);
    addCamera(screen.world, 1);
    GameObject& o = screen.world.createObject("popup");
    o.transform().setPosition({1, 0}); // screen x 150
    auto& text = o.addComponent<WorldText>("好", 8.0f);
    text.color = {1, 0.8f, 0, 1};
    FrameImage f = screen.frame();
    // Starting values that cross over: if no pixel is lit, right stays below left and the
    // assertion after the loop fails.
    int left = 200, right = -1;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 100; ++y) {
            if (f.at(x, y).r > 0.5f) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, 150, 4);
    EXPECT_NEAR(right - left, 36, 8); // 0.8 units of 50 pixels, a little less for the ink
    // Left alignment starts the text at the anchor, x = 150, so column 145 must now be empty.
    // Centred, the ink ran from about 132 to 168.
    text.alignment = HorizontalAlign::Left;
    f = screen.frame();
    bool leftOfAnchor = false;
    for (int y = 0; y < 100; ++y) {
        leftOfAnchor = leftOfAnchor || f.at(145, y).r > 0.5f;
    }
    EXPECT_FALSE(leftOfAnchor);
}

} // namespace
