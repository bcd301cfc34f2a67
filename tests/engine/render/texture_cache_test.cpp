#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

/// White art that must be painted on the main thread.
struct MainThreadSource final : engine::SpriteSource {
    engine::Vec2 pixelSize() const override { return {100, 100}; }
    void paint(engine::PaintTarget& target, double x, double y, double w, double h) const override {
        engine::Sprite::white().source()->paint(target, x, y, w, h);
    }
};

class TextureCacheTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, not the order written here: the
    // surface, then the renderer that draws into it, then the cache built on that renderer. Moving
    // a declaration would break this chain.
    TextureCacheTest()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
          target_(SDL_CreateSoftwareRenderer(surface_)) {}
    ~TextureCacheTest() override {
        // Teardown runs in reverse. Left to its own destructor, the cache would go after this
        // body, when the renderer its textures belong to no longer exists.
        cache_.reset();
        SDL_DestroyRenderer(target_);
        SDL_FreeSurface(surface_);
    }

    SDL_Surface* surface_;
    SDL_Renderer* target_;
    std::unique_ptr<engine::TextureCache> cache_ = std::make_unique<engine::TextureCache>(target_);
};

TEST_F(TextureCacheTest, TextsShareATextureOnlyWhenTheyLookTheSame) {
    const engine::TextRequest base{.text = "第 1 关 $20", .pixelSize = 24};
    const engine::TextureCache::Entry* first = cache_->text(base);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache_->text(base), first);
    // Alpha is the caller's tint: the same texture.
    engine::TextRequest faded = base;
    faded.color.a = 0.3f;
    EXPECT_EQ(cache_->text(faded), first);
    // Anything else that changes the pixels gets a texture of its own.
    auto changed = [&](auto edit) {
        // Starting from a fresh copy of the base request means each result differs from it in the
        // one edited field.
        engine::TextRequest r = base;
        edit(r);
        return cache_->text(r);
    };
    const engine::TextureCache::Entry* others[] = {
        changed([](engine::TextRequest& r) { r.text = "第 1 关 $21"; }),
        changed([](engine::TextRequest& r) { r.pixelSize = 24.5f; }),
        changed([](engine::TextRequest& r) { r.color.g = 0.5f; }),
        changed([](engine::TextRequest& r) { r.bold = false; }),
        changed([](engine::TextRequest& r) {
            r.outline = {0, 0, 0, 1};
        }),
        changed([](engine::TextRequest& r) { r.wrapWidth = 30; }),
    };
    for (const auto* other : others) {
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, first);
    }
    // The loop compares the others with the first entry but not with each other. The count closes
    // that gap: one base entry plus six changed ones makes 7, and the faded request added none.
    EXPECT_EQ(cache_->size(), 7u);
    EXPECT_EQ(cache_->text({.text = ""}), nullptr);
}

TEST_F(TextureCacheTest, SpritesAreKeptPerSourceAndSizeAndUnusedOnesAreFreed) {
    const engine::Sprite a = engine::Sprite::white(), b = engine::Sprite::softDisc();
    const auto* a16 = cache_->sprite(*a.source(), 16, 16);
    ASSERT_NE(a16, nullptr);
    EXPECT_EQ(cache_->sprite(*a.source(), 16, 16), a16);
    EXPECT_NE(cache_->sprite(*a.source(), 16, 20), a16);
    EXPECT_NE(cache_->sprite(*b.source(), 16, 16), a16);
    EXPECT_EQ(cache_->sprite(*a.source(), 0, 16), nullptr);
    cache_->text({.text = "x"});
    // Two sizes of the first sprite, one of the second and the text make 4. The zero-width request
    // returned null and left no entry.
    EXPECT_EQ(cache_->size(), 4u);
    // Only what is used keeps its texture past the keep window.
    for (int frame = 0; frame < 3; ++frame) {
        cache_->sprite(*a.source(), 16, 16);
        // The sprite asked for in each frame survives a keep window of 1, while the other three
        // entries go unused and are gone after three frames.
        cache_->endFrame(1);
    }
    EXPECT_EQ(cache_->size(), 1u);
    EXPECT_EQ(cache_->sprite(*a.source(), 16, 16)->width, 16);
}

// A zoom leaves a size of each art behind at every step: large ones go once it has passed them, while
// a size of art drawn at no other size, or a small one (a puff that grows), stays for the keep window.
TEST_F(TextureCacheTest, LargeSizesThatAZoomPassedGoSoonerThanArtNotDrawn) {
    const engine::Sprite zoomed = engine::Sprite::white(), idle = engine::Sprite::softDisc();
    cache_->sprite(*zoomed.source(), 300, 300);
    cache_->sprite(*zoomed.source(), 16, 16);
    cache_->sprite(*idle.source(), 300, 300);
    cache_->endFrame();
    for (std::uint64_t frame = 1; frame <= engine::kPassedSizeFrames + 1; ++frame) {
        cache_->sprite(*zoomed.source(), 320, 320);
        cache_->endFrame();
    }
    EXPECT_EQ(cache_->size(), 3u) << "the large passed size went, the small one and the idle art stayed";
    EXPECT_EQ(cache_->sprite(*zoomed.source(), 16, 16)->width, 16);
    cache_->endFrame();
    // Two sizes drawn in the same frames both stay.
    for (int frame = 0; frame < 40; ++frame) {
        cache_->sprite(*zoomed.source(), 320, 320);
        cache_->sprite(*zoomed.source(), 400, 400);
        cache_->endFrame();
    }
    EXPECT_EQ(cache_->size(), 4u);
}

// Art drawn larger than the largest texture is rasterised at that size, in its own shape (it took
// the window's pixels: gigabytes at 8192x8192; past 8192 it was not drawn at all).
TEST_F(TextureCacheTest, ArtDrawnHugeIsRasterisedAtMost2048OnASide) {
    const engine::Sprite a = engine::Sprite::white();
    const struct {
        float width, height;
        int texWidth, texHeight;
    } cases[] = {
        {2000, 100, 2000, 100},
        {5000, 2500, 2048, 1024},
        {2500, 8000, 640, 2048},
        {9000, 9000, 2048, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto* entry = cache_->sprite(*a.source(), c.width, c.height);
        ASSERT_NE(entry, nullptr);
        EXPECT_NEAR(entry->width, c.texWidth, c.texWidth * 0.04);
        EXPECT_NEAR(entry->height, c.texHeight, c.texHeight * 0.04);
        EXPECT_LE(std::max(entry->width, entry->height), 2048);
    }
}

// The textures kept past a frame stay within their budget, the least recently drawn going first;
// what a frame draws stays for that frame whatever it takes (a 1080x1920 window kept 800 MB).
TEST_F(TextureCacheTest, TexturesNotDrawnInAFrameStayWithinTheirBudget) {
    constexpr int kSide = 1024; // 4 MB a texture
    const std::size_t fit = engine::kMaxTextureBytes / (kSide * kSide * 4);
    const int many = static_cast<int>(fit) + 6;
    std::vector<engine::Sprite> art;
    for (int i = 0; i < many; ++i) {
        art.push_back(engine::Sprite::fromPixels(1, 1, {255, 255, 255, 255}));
    }
    auto drawAt = [&](int i) {
        return cache_->sprite(*art[static_cast<std::size_t>(i)].source(), kSide, kSide);
    };
    for (int i = 0; i < many; ++i) {
        ASSERT_NE(drawAt(i), nullptr);
    }
    cache_->endFrame();
    EXPECT_EQ(cache_->size(), static_cast<std::size_t>(many)) << "all were drawn in the frame";
    const auto* last = drawAt(many - 1);
    cache_->endFrame();
    EXPECT_LE(cache_->size(), fit);
    EXPECT_EQ(drawAt(many - 1), last) << "the texture drawn in the last frame is kept";
}

// Past the frame's time for rasterising, a new size of art the cache already holds is drawn from the
// nearest size it has, and made in a later frame; art with no texture yet is made at once.
TEST_F(TextureCacheTest, PastTheRasterBudgetANewSizeWaitsForALaterFrame) {
    cache_->allowStandIns(0);
    const MainThreadSource a, b;
    const auto* a16 = cache_->sprite(a, 16, 16);
    ASSERT_NE(a16, nullptr);
    EXPECT_EQ(cache_->sprite(a, 16, 16), a16);
    EXPECT_EQ(cache_->sprite(a, 30, 30), a16);
    EXPECT_EQ(cache_->sprite(a, 60, 60), a16);
    const auto* b16 = cache_->sprite(b, 16, 16);
    ASSERT_NE(b16, nullptr);
    EXPECT_NE(b16, a16);
    EXPECT_EQ(cache_->size(), 2u);
    EXPECT_FALSE(cache_->rasterising());
    // Each later frame makes the first size it is asked for; the nearest one stands in for the others.
    cache_->endFrame();
    const auto* made = cache_->sprite(a, 60, 60);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 60);
    EXPECT_EQ(cache_->sprite(a, 40, 40), made);
    EXPECT_EQ(cache_->sprite(a, 20, 20), a16);
    cache_->endFrame();
    EXPECT_EQ(cache_->sprite(a, 40, 40)->width, 40);
}

// A text that changes size every frame (a tween) stands in at the nearest size made, scaled to the
// asked one; a text of other words is made at once.
TEST_F(TextureCacheTest, PastTheRasterBudgetATextStandsInAtAnotherSize) {
    cache_->allowStandIns(0);
    const engine::TextRequest small{.text = "继续", .pixelSize = 20};
    const auto* made = cache_->text(small);
    ASSERT_NE(made, nullptr);
    engine::TextRequest grown = small;
    grown.pixelSize = 25;
    float scale = 0;
    EXPECT_EQ(cache_->text(grown, &scale), made);
    EXPECT_FLOAT_EQ(scale, 1.25f);
    engine::TextRequest other = grown;
    other.text = "再来一次";
    const auto* otherMade = cache_->text(other, &scale);
    ASSERT_NE(otherMade, nullptr);
    EXPECT_NE(otherMade, made);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    // Without a scale to draw by, the text is made at its own size.
    const auto* exact = cache_->text(grown);
    ASSERT_NE(exact, nullptr);
    EXPECT_NE(exact, made);
    EXPECT_GT(exact->height, made->height);
}

// Art that can be painted off the main thread gets its new size from a worker: the nearest size
// stands in until a later frame takes the finished one.
TEST_F(TextureCacheTest, AWorkerRasterisesANewSizeOfArtHeldAtAnother) {
    cache_->allowStandIns(0.003);
    const engine::Sprite a = engine::Sprite::softDisc();
    const auto* a16 = cache_->sprite(*a.source(), 16, 16);
    ASSERT_NE(a16, nullptr);
    EXPECT_EQ(cache_->sprite(*a.source(), 40, 40), a16);
    EXPECT_TRUE(cache_->rasterising());
    const engine::TextureCache::Entry* made = nullptr;
    for (int frame = 0; frame < 5000 && (!made || made->width != 40); ++frame) {
        cache_->endFrame();
        cache_->beginFrame();
        made = cache_->sprite(*a.source(), 40, 40);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 40);
    EXPECT_FALSE(cache_->rasterising());
    // A cache that goes while its worker is busy waits for it.
    EXPECT_EQ(cache_->sprite(*a.source(), 90, 90), made);
    EXPECT_TRUE(cache_->rasterising());
    cache_.reset();
}

// Art still being prepared (decoded by the browser) draws nothing and is not kept: once it is ready,
// its texture is made from the finished art.
TEST_F(TextureCacheTest, ASourceThatIsNotReadyIsDrawnOnceItIs) {
    struct LateSource final : engine::SpriteSource {
        bool isReady = false;
        // Painting is a const method, so the counter has to be mutable to record it.
        mutable int painted = 0;
        engine::Vec2 pixelSize() const override { return {100, 100}; }
        bool ready() const override { return isReady; }
        void paint(engine::PaintTarget& target, double x, double y, double w, double h) const override {
            ++painted;
            engine::Sprite::white().source()->paint(target, x, y, w, h);
        }
    } late;
    EXPECT_EQ(cache_->sprite(late, 16, 16), nullptr);
    // Keeping an entry for the unready source would make the later request find that stale result
    // instead of painting the finished art.
    EXPECT_EQ(cache_->size(), 0u);
    late.isReady = true;
    const auto* entry = cache_->sprite(late, 16, 16);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(late.painted, 1);
    EXPECT_EQ(cache_->sprite(late, 16, 16), entry);
}

} // namespace

namespace {

/// An image of `rows` (one string per row, one character per pixel): '.' clear, '+' half, '#' opaque.
std::vector<std::uint8_t> image(const std::vector<std::string>& rows) {
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows) {
        for (char c : row) {
            // Pixels are four bytes, white throughout, so alpha alone carries the shape. Half is
            // 128, which shows but does not count as opaque.
            rgba.insert(rgba.end(), {255, 255, 255,
                                     static_cast<std::uint8_t>(c == '#'   ? 255
                                                               : c == '+' ? 128
                                                                          : 0)});
        }
    }
    return rgba;
}

TEST(CoverageTest, BoundsOfWhatShowsAndItsLongestRunOfOpaqueRows) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        // The order is left, top, width, height, then the first opaque row and the row after the
        // last. With clear margins, {1, 1, 3, 2, 1, 3} is a 3 by 2 area at (1, 1) whose opaque
        // rows are 1 and 2; the clear columns outside the bounds do not spoil them. Without an
        // opaque row, the run starts and ends at the height, so it is empty.
        engine::Coverage expected;
    };
    const Case cases[] = {
        {"all opaque", {"###", "###"}, {0, 0, 3, 2, 0, 2}},
        {"all clear", {"...", "..."}, {}},
        {"clear margins", {".....", ".###.", ".###.", "....."}, {1, 1, 3, 2, 1, 3}},
        {"soft edges", {"+++", "###", "###", "###", "+++"}, {0, 0, 3, 5, 1, 4}},
        {"the longer of two runs", {"##", "+#", "##", "##", "+#"}, {0, 0, 2, 5, 2, 4}},
        {"no opaque row", {"#.", ".#"}, {0, 0, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        EXPECT_EQ(engine::coverageOf(image(c.rows), w, h), c.expected) << c.what;
    }
}

} // namespace
