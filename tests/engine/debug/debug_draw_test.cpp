/*
 * Checks the debug drawing component and the outlines it is given for colliders. The drawing tests
 * render a small frame off screen and sample single pixels. The collider tests compare the shape a
 * collider reports with hand-computed values and with a ray cast through the physics, then read
 * the lines, circles and labels that drawColliders adds to a DebugDraw.
 */
#include "engine/debug/collider_gizmos.h"
#include "engine/debug/debug_draw.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/render/offscreen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Allows a small difference in each channel and leaves alpha out of the comparison.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}

/// A screen overlay that fills the whole frame, as a canvas would.
class FullScreenOverlay : public Renderable {
public:
    bool overlay() const override { return true; }
    void render(Renderer& renderer) override {
        const Vec2 s = renderer.outputSize();
        std::vector<ScreenVertex> quad;
        // Two triangles that share the diagonal from (0, 0) to the far corner and together cover
        // the output.
        for (Vec2 p : {Vec2{0, 0}, Vec2{s.x, 0}, Vec2{s.x, s.y}, Vec2{0, 0}, Vec2{s.x, s.y}, Vec2{0, s.y}}) {
            quad.push_back({p, Color{1, 1, 1, 1}, {}});
        }
        renderer.drawTriangles(quad);
    }
};

// 100 x 100 pixels and no camera: 10 pixels per world unit, world origin at the centre, y up.
class DebugDrawTest : public ::testing::Test {
protected:
    // Has to be declared before draw, whose initializer creates its object in this screen's world.
    test::Offscreen screen{100, 100};
    DebugDraw& draw = screen.world.createObject("debug").addComponent<DebugDraw>();
};

TEST_F(DebugDrawTest, WorldShapesGoThroughTheCameraAndScreenShapesStayInPixels) {
    // World y points up and rows count down: y 3 is 30 pixels above the centre row 50, which is
    // row 20.
    draw.line({-3, 3}, {3, 3}, kRed, DebugSpace::World, 4);      // screen row 20, x 20..80
    draw.circle({0, 0}, 2, kBlue, DebugSpace::World, 3);         // radius 20 pixels
    draw.dot({10, 90}, 4, kRed, DebugSpace::Screen);             // top left is y down
    draw.box({80, 80}, {6, 6}, 0, kBlue, DebugSpace::Screen, 2); // edges at 74 and 86
    FrameImage f = screen.frame();
    // The centre lies inside the hollow circle and away from the other shapes, so it shows the
    // bare background.
    const Color background = f.at(50, 50);
    EXPECT_TRUE(near(f.at(50, 20), kRed));
    EXPECT_TRUE(near(f.at(22, 21), kRed));
    EXPECT_FALSE(near(f.at(50, 26), kRed));
    EXPECT_FALSE(near(f.at(10, 20), kRed)); // past the line's end
    EXPECT_TRUE(near(f.at(70, 50), kBlue));
    EXPECT_TRUE(near(f.at(50, 70), kBlue));
    EXPECT_FALSE(near(f.at(60, 50), kBlue)); // a circle outline is hollow
    // Together with the next check this tells the two directions apart: had screen y pointed up,
    // the dot would be at row 10.
    EXPECT_TRUE(near(f.at(10, 90), kRed));
    EXPECT_FALSE(near(f.at(10, 10), kRed));
    EXPECT_TRUE(near(f.at(74, 80), kBlue));
    EXPECT_TRUE(near(f.at(80, 86), kBlue));
    // The middle of the box is empty, as only its edges are drawn.
    EXPECT_TRUE(near(f.at(80, 80), background));

    draw.clear();
    f = screen.frame();
    EXPECT_TRUE(near(f.at(50, 20), background));
    EXPECT_TRUE(near(f.at(70, 50), background));
}

TEST_F(DebugDrawTest, ATurnedBoxTurnsCounterClockwiseInTheWorld) {
    // A 4 x 0.4 bar turned 45 degrees runs from the lower left up to the upper right.
    draw.box({0, 0}, {2, 0.2f}, 45, kRed, DebugSpace::World, 3);
    const FrameImage f = screen.frame();
    // 14 pixels right and 14 up is 19.8 pixels from the centre, at the end of a bar that reaches
    // 20. The two checks on the other diagonal would find red if the bar turned clockwise.
    EXPECT_TRUE(near(f.at(64, 36), kRed));
    EXPECT_TRUE(near(f.at(36, 64), kRed));
    EXPECT_FALSE(near(f.at(64, 64), kRed));
    EXPECT_FALSE(near(f.at(36, 36), kRed));
}

TEST_F(DebugDrawTest, DrawsOverEveryOtherOverlayAndLabelsShowText) {
    // Created after the debug object and covering the whole frame, so being added later must not
    // put it on top.
    screen.world.createObject("canvas").addComponent<FullScreenOverlay>();
    draw.panel({0, 0, 50, 100}, kBlue);
    draw.label("WWWW", {75, 50}, kRed, DebugSpace::Screen, 20);
    const FrameImage f = screen.frame();
    EXPECT_TRUE(near(f.at(25, 50), kBlue));
    // Counts red pixels around the label instead of testing one, since the exact pixels of a
    // letter depend on the font.
    int red = 0;
    for (int y = 35; y < 65; ++y) {
        for (int x = 55; x < 100; ++x) {
            red += near(f.at(x, y), kRed);
        }
    }
    EXPECT_GT(red, 20);
    // White here shows that the overlay was really drawn, so the blue and red above lie over it
    // and not over an empty frame.
    EXPECT_TRUE(near(f.at(75, 10), Color{1, 1, 1, 1}));
}

// One placement of a collider under a parent, with the world shape worked out by hand. In the
// expected shape the sizes that do not apply are 0: the radius of a box and the half sizes of a
// circle.
struct ShapeCase {
    const char* name;
    bool circle;
    Vec3 size; // box size, or (radius, -) for a circle
    Vec3 offset;
    Vec3 parentScale;
    float parentRotation;
    Vec3 position; // local, under the parent at (1, 2)
    float rotation;
    ColliderShape expected;
};

class ColliderShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShapeTest, WorldShapeFollowsTheTransformAndAgreesWithThePhysics) {
    const ShapeCase& c = GetParam();
    World world;
    auto& physics = world.addSystem<PhysicsWorld>();
    GameObject& parent = world.createObject("parent");
    parent.transform().setPosition({1, 2, 0});
    parent.transform().setLocalRotation(c.parentRotation);
    parent.transform().setLocalScale(c.parentScale);
    GameObject& object = world.createObject("object", &parent.transform());
    object.transform().setLocalPosition(c.position);
    object.transform().setLocalRotation(c.rotation);
    Collider* collider = nullptr;
    if (c.circle) {
        collider = &object.addComponent<CircleCollider>(c.size.x);
    } else {
        collider = &object.addComponent<BoxCollider>(c.size);
    }
    collider->setOffset(c.offset);
    world.step(1.0f / 60.0f);

    const ColliderShape s = collider->worldShape();
    EXPECT_EQ(s.circle, c.circle);
    EXPECT_NEAR(s.center.x, c.expected.center.x, 1e-4f);
    EXPECT_NEAR(s.center.y, c.expected.center.y, 1e-4f);
    EXPECT_NEAR(s.halfWidth, c.expected.halfWidth, 1e-4f);
    EXPECT_NEAR(s.halfHeight, c.expected.halfHeight, 1e-4f);
    EXPECT_NEAR(s.radius, c.expected.radius, 1e-4f);
    // Both angles are wrapped first, so that -90 and 270 count as the same direction.
    EXPECT_NEAR(wrapDegrees(s.angle), wrapDegrees(c.expected.angle), 1e-3f);

    // A ray down through the centre meets the top of the shape the physics built.
    const RaycastHit hit = physics.raycast(s.center + Vec3{0, 50, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    float reach = s.radius;
    // From the centre of a turned box, a vertical line meets one pair of sides after halfWidth /
    // |sin| and the other after halfHeight / |cos|; the nearer one is the surface. For half sizes
    // of 0.5 at 120 degrees these are 0.577 and 1, so the reach is 0.577. The value 1e9 takes a
    // pair parallel to the ray out of the choice and avoids a division by almost zero.
    if (!s.circle) {
        const float sn = std::abs(std::sin(s.angle * kDegToRad)),
                    cs = std::abs(std::cos(s.angle * kDegToRad));
        reach = std::min(sn > 1e-4f ? s.halfWidth / sn : 1e9f, cs > 1e-4f ? s.halfHeight / cs : 1e9f);
    }
    // Looser than the checks above, as the hit comes from the physics and not from the same
    // arithmetic.
    EXPECT_NEAR(hit.point.y, s.center.y + reach, 2e-3f);
}

// In offsetTurnedScaled the scale acts along the box's own axes before the turn: the offset (1, 0)
// becomes (2, 0), then (0, 2), so the centre is (1, 4), and the half sizes 1 and 0.5 become 2 and
// 1.5. In underATurnedParent the position (2, 0) turns to (0, 2) and the angles add up to 120. The
// circle cannot be stretched, so its radius 0.5 takes the larger scale 3 and becomes 1.5, while
// its centre is (1 + 2, 2 + 3).
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderShapeTest,
    ::testing::Values(
        ShapeCase{
            "plainBox", false, {2, 1, 0}, {}, {1, 1, 1}, 0, {0, 0, 0}, 0, {false, {1, 2, 0}, 1, 0.5f, 0, 0}},
        ShapeCase{"offsetTurnedScaled",
                  false,
                  {2, 1, 0},
                  {1, 0, 0},
                  {2, 3, 1},
                  0,
                  {0, 0, 0},
                  90,
                  {false, {1, 4, 0}, 2, 1.5f, 0, 90}},
        ShapeCase{"underATurnedParent",
                  false,
                  {1, 1, 0},
                  {},
                  {1, 1, 1},
                  90,
                  {2, 0, 0},
                  30,
                  {false, {1, 4, 0}, 0.5f, 0.5f, 0, 120}},
        ShapeCase{"circleTakesTheLargerScale",
                  true,
                  {0.5f, 0, 0},
                  {0, 1, 0},
                  {2, 3, 1},
                  0,
                  {1, 0, 0},
                  0,
                  {true, {3, 5, 0}, 0, 0, 1.5f, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ColliderGizmos, OutlinesCollidersInTheirKindsColourAndLabelsTaggedTriggers) {
    World world;
    auto& physics = world.addSystem<PhysicsWorld>();
    GameObject& wall = world.createObject("wall");
    wall.setTag("Wall");
    wall.addComponent<BoxCollider>(Vec3{2, 2, 0});
    GameObject& zone = world.createObject("zone");
    zone.setTag("PickUp");
    zone.transform().setPosition({5, 0, 0});
    zone.addComponent<CircleCollider>(1.0f).setTrigger(true);
    GameObject& plain = world.createObject("plain");
    // A trigger without a tag of its own: it is outlined but must not add a label.
    plain.addComponent<BoxCollider>().setTrigger(true);
    world.createObject("off").addComponent<BoxCollider>().setEnabled(false);

    DebugDraw& draw = world.createObject("debug").addComponent<DebugDraw>();
    ColliderGizmoStyle style;
    // Two different colours let the checks below tell solid outlines from trigger outlines.
    style.solid = kRed;
    style.trigger = kBlue;
    // Four colliders exist, but the disabled one is neither drawn nor counted.
    EXPECT_EQ(drawColliders(draw, physics, style), 3);

    // The solid box: four edges in the solid colour around (0, 0).
    int solidEdges = 0;
    for (const DebugDraw::Line& l : draw.lines()) {
        // The untagged trigger is a box as well, so its edges are in the same list and are told
        // apart by colour.
        if (l.color == kRed) {
            ++solidEdges;
            // On the border of a 2 x 2 square around the origin, the larger of |x| and |y| is 1.
            EXPECT_NEAR(std::max(std::abs(l.a.x), std::abs(l.a.y)), 1.0f, 1e-5f);
        }
    }
    EXPECT_EQ(solidEdges, 4);
    ASSERT_EQ(draw.circles().size(), 1u);
    EXPECT_EQ(draw.circles()[0].color, kBlue);
    // The circle is recorded in world units at the zone's position, not in pixels.
    EXPECT_EQ(draw.circles()[0].center, (Vec2{5, 0}));
    EXPECT_EQ(draw.circles()[0].radius, 1.0f);
    // Only the tagged trigger is labelled; a solid collider's tag is not written.
    ASSERT_EQ(draw.labels().size(), 1u);
    EXPECT_EQ(draw.labels()[0].text, "PickUp");
    EXPECT_EQ(draw.labels()[0].position, (Vec2{5, 0}));
}

} // namespace
} // namespace engine
