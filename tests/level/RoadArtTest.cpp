// Neighbouring road pieces drawn the way the game draws them: where they meet, the road shows no line.
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/offscreen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr float kLength = 8.32f; // the straight piece's joint-to-joint length
// The art is 6 units longer than the joint spacing (14.32 - 8.32), so neighbouring pictures
// overlap around a joint instead of meeting edge to edge.
constexpr float kArtWidth = 6.0f, kArtHeight = 14.32f;

void addPiece(engine::World& world, const engine::Sprite& art, float y) {
    engine::GameObject& o = world.createObject("piece");
    o.transform().setPosition({0, y, 0});
    const engine::Vec2 size = art.size();
    // Dividing by the sprite's own size gives a picture of 6 by 14.32 units whatever size the SVG
    // loads at, so the art must have loaded before this runs.
    o.transform().setLocalScale({kArtWidth / size.x, kArtHeight / size.y, 1});
    o.addComponent<engine::SpriteRenderer>(art, -10);
}

// The largest difference in any one colour channel; alpha is ignored.
float distance(engine::Color a, engine::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

} // namespace

TEST(RoadArt, StraightPiecesMeetWithoutALineAcrossTheRoad) {
    const engine::Sprite art =
        engine::Sprite::fromSvgFile(std::string(CURBSIDE_SOURCE_DIR) + "/assets/art/roads/road_00.svg");
    ASSERT_TRUE(art);
    struct Column {
        float x;
        const char* what;
    };
    // A lane's middle, the edge line, the pavement: each one colour along the road.
    const Column columns[] = {{-0.75f, "lane"}, {-1.25f, "edge line"}, {-1.95f, "pavement"}};
    constexpr int kWidth = 120, kHeight = 400;
    // Zooms and camera heights that put the joint at whole and fractional pixels.
    for (const float size : {3.0f, 3.37f, 4.1f, 5.55f, 7.0f}) {
        for (const float shift : {0.0f, 0.013f, 0.29f, 0.61f}) {
            engine::test::Offscreen screen(kWidth, kHeight);
            engine::GameObject& eye = screen.world.createObject("Main Camera");
            eye.transform().setPosition({0, kLength / 2 + shift, -10});
            auto& camera = eye.addComponent<engine::Camera>();
            camera.orthographicSize = size;
            // With magenta behind the road, a see-through seam would shift the colour of the
            // joint's rows.
            camera.backgroundColor = {1, 0, 1, 1};
            addPiece(screen.world, art, 0);
            addPiece(screen.world, art, kLength);
            const engine::FrameImage frame = screen.frame();
            const float perUnit = kHeight / (2 * size);
            // The camera sits `shift` above the joint and rows count downwards, so the joint lands
            // below the middle row: at size 4.1 and shift 0.29, perUnit is 400 / 8.2 = 48.8 and
            // the joint is row 200 + 14 = 214.
            const int joint = static_cast<int>(std::lround(kHeight / 2.0f + shift * perUnit));
            for (const Column& c : columns) {
                const int x = static_cast<int>(std::lround(kWidth / 2.0f + c.x * perUnit));
                // The reference lies about one world unit up the road, at least 28 rows from the
                // joint, so a seam within the nine rows checked cannot colour its own yardstick.
                const engine::Color far = frame.at(x, joint - static_cast<int>(perUnit));
                for (int y = joint - 4; y <= joint + 4; ++y) {
                    EXPECT_LT(distance(frame.at(x, y), far), 3.0f / 255)
                        << c.what << " at row " << y << " (joint " << joint << "), zoom " << size
                        << ", shift " << shift;
                }
            }
        }
    }
}
