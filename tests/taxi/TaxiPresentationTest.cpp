/*
 * Checks what the player sees and hears of the taxi: the camera's framing, the shadow under the
 * car, the engine's revolutions and the chosen car's look. The tests add the objects they need to
 * the scene's world, step it by whole frames and compare positions, sprites or rates. Shadow
 * angles and car looks come from tables of cases. A look is read from the store at the moment its
 * object becomes active, so the store and the fields must be filled before that.
 */
#include "audio/CarEngineSimulator.h"
#include "engine/render/particle_system.h"
#include "taxi/CarChanger.h"
#include "taxi/ShadowControl.h"
#include "taxi_scene.h"

namespace taxi_test {
namespace {

class TaxiPresentationTest : public TaxiScene {};

TEST_F(TaxiPresentationTest, CameraFollowStartsWithoutAJumpAndKeepsTheFraming) {
    TargetWalker& taxi = makeTaxi(makeRoad(1, 10000));
    GameObject& map = world->createObject("Map");
    // The map starts hidden and is given to the camera before the first frame, so that its being
    // active, sorted behind and placed after that frame is the camera's work.
    map.setActive(false);
    map.addComponent<engine::SpriteRenderer>();
    cam->map = map;
    step();
    EXPECT_TRUE(map.activeSelf());
    EXPECT_EQ(map.getComponent<engine::SpriteRenderer>()->sortingOrder(), -10);
    EXPECT_LE(std::abs(map.transform().position().y), 10);
    EXPECT_EQ(map.transform().position().x, 0);

    // Makes the taxi drive. In the 30 frames before the follow starts it gets ahead of the camera,
    // which is what could cause a jump.
    taxi.TouchDetected = true;
    step(30);
    const Vec3 cameraAt = cam->transform().position();
    cam->StartFollowCamera();
    step();
    EXPECT_NEAR(cam->transform().position().x, cameraAt.x, 1e-4f);
    EXPECT_GT(cam->transform().position().y, cameraAt.y) << "follows from the first frame";
    // The upper bound separates one frame's drive from a snap to some fixed framing.
    EXPECT_LT(cam->transform().position().y - cameraAt.y, 0.5f) << "by one frame's drive, no jump";
    step(60);
    const Vec3 car = taxi.transform().position();
    const Vec3 camera = cam->transform().position();
    // The follow keeps the car minus the camera at xoff and yoff, and holds the camera 10 behind
    // the car in z.
    EXPECT_NEAR(car.x - camera.x, cam->xoff, 1e-4f);
    EXPECT_NEAR(car.y - camera.y, cam->yoff, 1e-3f);
    EXPECT_NEAR(camera.z, car.z - 10, 1e-4f);
    cam->followCamera = false;
    // The taxi is still being driven here, so an unchanged camera shows that clearing followCamera
    // is enough to end the follow.
    step(30);
    EXPECT_EQ(cam->transform().position(), camera) << "stays put once the follow ends";
}

// The expected offsets are linear in the angle and not points on a circle: y is -0.25 + 0.25 *
// |angle| / 90, and the sizes of x and y add up to 0.25. For 45 that gives -0.125 for both. For
// 200, folded to -160, y is -0.25 + 0.4444 = 0.1944 and x is the remaining 0.0556, positive
// because the folded angle is negative.
struct ShadowCase {
    float rotation;
    Vec3 expected;
};

// Rotation, folded by the control (450 to 90, 200 to -160, 270 to -90), and the shadow's local
// position (magnitude 0.25).
const ShadowCase kShadowCases[] = {
    {0, {0, -0.25f, 0}},
    {90, {-0.25f, 0, 0}},
    {450, {-0.25f, 0, 0}},
    {45, {-0.125f, -0.125f, 0}},
    {-90, {0.25f, 0, 0}},
    {180, {0, 0.25f, 0}},
    {200, {0.055556f, 0.194444f, 0}},
    {-160, {0.055556f, 0.194444f, 0}},
    {270, {0.25f, 0, 0}},
};

class ShadowTest : public TaxiScene, public ::testing::WithParamInterface<ShadowCase> {};

// The shadow is a child of the car and turns with it, so its local offset has to turn the other
// way to stay below. At 90 degrees the local (-0.25, 0), turned by 90, points straight down in the
// world.
TEST_P(ShadowTest, ShadowStaysBelowTheTaxi) {
    const ShadowCase& c = GetParam();
    GameObject& car = world->createObject("Car");
    auto& body = car.addComponent<engine::Rigidbody>(engine::RigidbodyType::Kinematic);
    GameObject& shadow = world->createObject("Shadow", &car.transform());
    car.addComponent<ShadowControl>().CarShadow = shadow;
    body.moveRotation(c.rotation);
    step();
    // The body must hold the raw angle, 450 for example, so that any folding seen in the offset
    // was done by the control. A failure here would make the checks below meaningless.
    ASSERT_FLOAT_EQ(body.rotation(), c.rotation);
    const Vec3 at = shadow.transform().localPosition();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rotations, ShadowTest, ::testing::ValuesIn(kShadowCases));

// Angles below -180 are not folded. The first step at 45 puts the shadow somewhere other than its
// starting place, and the step at -200 must then leave it there.
TEST_F(TaxiPresentationTest, ShadowKeepsItsPlaceForAnAngleBelowMinus180) {
    GameObject& car = world->createObject("Car");
    auto& body = car.addComponent<engine::Rigidbody>(engine::RigidbodyType::Kinematic);
    GameObject& shadow = world->createObject("Shadow", &car.transform());
    car.addComponent<ShadowControl>().CarShadow = shadow;
    body.moveRotation(45);
    step();
    const Vec3 before = shadow.transform().localPosition();
    body.moveRotation(-200);
    step();
    EXPECT_EQ(shadow.transform().localPosition(), before);
}

TEST_F(TaxiPresentationTest, EngineRevolutionsClimbFallAndRestAtIdle) {
    auto& engineSim = world->createObject("Engine").addComponent<CarEngineSimulator>();
    engineSim.accelerationValue = 2;
    step();
    EXPECT_EQ(engineSim.rpm, 900);
    engineSim.onPointerDownRaceButton();
    step(30);
    // With this accelerationValue the revolutions climb 2000 a second, so 30 frames of 1/60 second
    // add 1000 and lead from 900 to 1900.
    EXPECT_NEAR(engineSim.rpm, 900 + 30 * 2000 * kDt, 1e-2f);
    step(300);
    EXPECT_GT(engineSim.rpm, 7000);
    // The climb ends once the value has passed 7000, not exactly on it, so it may lie above by up
    // to one frame's gain of about 33.
    EXPECT_LE(engineSim.rpm, 7000 + 2000 * kDt + 1e-2f) << "overshoots by one frame at most";
    engineSim.onPointerUpRaceButton();
    const float top = engineSim.rpm;
    step(1);
    // Falling is faster than climbing: 2400 a second, or 40 a frame.
    EXPECT_NEAR(engineSim.rpm, top - 2400 * kDt, 1e-2f);
    step(600);
    EXPECT_LE(engineSim.rpm, 900);
    // From about 7000 the fall to 900 takes roughly 153 of the 600 frames. The value then rests
    // wherever the last step left it, at most 40 below idle.
    EXPECT_GT(engineSim.rpm, 900 - 2400 * kDt - 1e-2f);
}

// type and id are what the store holds; applies tells whether that pair is a car that exists. When
// it is false the taxi must keep its old look, and the indexes of -1 are not used.
struct LookCase {
    const char* label;
    const char* type;
    int id;
    bool applies;
    int body;   // index of the expected body sprite in the family, or -1 for the old one
    int shadow; // index of the expected shadow sprite
    bool smokeOn;
    int vipExtra; // the VIP decoration shown, -1 for none
};

// The sprite families hold two entries, so id 2 is the first one past the end. A normal car with
// id 1 still expects shadow 0, while a video or VIP car takes the shadow of its own id. VIP car 1
// is the one valid row without smoke.
const LookCase kLookCases[] = {
    {"NormalCar", "NormalCar", 1, true, 1, 0, true, -1},
    {"VideoCar", "VideoCar", 1, true, 1, 1, true, -1},
    {"VipCarZero", "VIPCar", 0, true, 0, 0, true, 0},
    {"VipCarOneHasNoSmoke", "VIPCar", 1, true, 1, 1, false, 1},
    {"NormalIdPastTheEnd", "NormalCar", 2, false, -1, -1, false, -1},
    {"UnknownType", "Bus", 0, false, -1, -1, false, -1},
};

class CarLookTest : public TaxiScene, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CarLookTest, ChangeCar) {
    const LookCase& c = GetParam();
    engine::prefs().setString("CarType", c.type);
    engine::prefs().setInt("CarId", c.id);
    TargetWalker& taxi = makeTaxi(makeRoad(1, 100));
    GameObject& shadow = world->createObject("Shadow", &taxi.transform());
    shadow.addComponent<engine::SpriteRenderer>();
    taxi.CarShadow = shadow;
    taxi.CarLightShadow->addComponent<engine::SpriteRenderer>();
    GameObject& smoke = world->createObject("Smoke", &taxi.transform());
    smoke.setActive(false);
    // Copies of the look before the change, for the rows that must leave it alone.
    const engine::Sprite oldBody = taxi.SR->sprite;
    const engine::Sprite oldOff = taxi.LightOffSprite;
    const engine::Gradient oldSkid = taxi.SkidMarkColor;

    // The prefix and the index are both in the glyph, so a sprite from the wrong family or the
    // wrong place in it does not compare equal.
    auto sprites = [](const std::string& prefix) {
        return std::vector<engine::Sprite>{engine::Sprite::fromGlyph(prefix + "0"),
                                           engine::Sprite::fromGlyph(prefix + "1")};
    };
    GameObject& changerObject = world->createObject("Car look");
    // Kept inactive while the fields are filled, because activation applies the look and would
    // otherwise work on empty lists.
    changerObject.setActive(false);
    auto& look = changerObject.addComponent<CarChanger>();
    look.Car = taxi;
    look.CarSmoke = smoke;
    look.NormalSkidMarkColor =
        engine::Gradient::between(engine::Color::hex(0x111111), engine::Color::hex(0x222222));
    look.VIPSkidMarkColors = {
        engine::Gradient::between(engine::Color::hex(0x330000), engine::Color::hex(0x330000)),
        engine::Gradient::between(engine::Color::hex(0x003300), engine::Color::hex(0x003300))};
    look.NormalCarLightOffSprites = sprites("n");
    look.NormalCarLightOnSprites = sprites("N");
    look.NormalCarShadowSprites = sprites("ns");
    look.VideoCarLightOffSprites = sprites("v");
    look.VideoCarLightOnSprites = sprites("V");
    look.VideoCarShadowSprites = sprites("vs");
    look.VIPCarLightOffSprites = sprites("p");
    look.VIPCarLightOnSprites = sprites("P");
    look.VIPCarShadowSprites = sprites("ps");
    look.VIPCarBottomLightColors = {engine::Color::hex(0xFF0000), engine::Color::hex(0x00FF00)};
    look.VIPCarBottomLightPosition = {-1.1f, -1.3f};
    // Both decorations start active, so for normal and video cars the change has to switch both
    // off, and for a VIP car the other one.
    GameObject& extra0 = world->createObject("Extra 0");
    GameObject& extra1 = world->createObject("Extra 1");
    look.VIPOObjectToActivate = {extra0, extra1};
    changerObject.setActive(true); // applies the look when it becomes active
    EXPECT_EQ(CarChanger::Instance.get(), &look);

    const std::string type = c.type;
    const auto& off = type == "VIPCar"     ? look.VIPCarLightOffSprites
                      : type == "VideoCar" ? look.VideoCarLightOffSprites
                                           : look.NormalCarLightOffSprites;
    const auto& on = type == "VIPCar"     ? look.VIPCarLightOnSprites
                     : type == "VideoCar" ? look.VideoCarLightOnSprites
                                          : look.NormalCarLightOnSprites;
    const auto& shadows = type == "VIPCar"     ? look.VIPCarShadowSprites
                          : type == "VideoCar" ? look.VideoCarShadowSprites
                                               : look.NormalCarShadowSprites;
    // An unknown type would pick the normal lists above, but this branch returns before they are
    // used.
    if (!c.applies) {
        EXPECT_EQ(taxi.SR->sprite, oldBody);
        EXPECT_EQ(taxi.LightOffSprite, oldOff);
        EXPECT_FALSE(smoke.activeSelf());
        EXPECT_EQ(taxi.SkidMarkColor.evaluate(0), oldSkid.evaluate(0));
        return;
    }
    // Done after the early return, since a body of -1 would turn into a huge index here.
    const auto b = static_cast<std::size_t>(c.body);
    EXPECT_EQ(taxi.SR->sprite, off[b]);
    EXPECT_EQ(taxi.LightOffSprite, off[b]);
    EXPECT_EQ(taxi.LightOnSprite, on[b]);
    EXPECT_EQ(shadow.getComponent<engine::SpriteRenderer>()->sprite,
              shadows[static_cast<std::size_t>(c.shadow)]);
    EXPECT_EQ(smoke.activeSelf(), c.smokeOn);
    EXPECT_EQ(extra0.activeSelf(), c.vipExtra == 0);
    EXPECT_EQ(extra1.activeSelf(), c.vipExtra == 1);
    // VIP cars take their skid colour, bottom light colour and light height from the entry of
    // their own id. Other cars share one skid gradient.
    if (c.vipExtra >= 0) {
        const auto v = static_cast<std::size_t>(c.vipExtra);
        EXPECT_EQ(taxi.SkidMarkColor.evaluate(0), look.VIPSkidMarkColors[v].evaluate(0));
        EXPECT_EQ(taxi.CarLightShadow->getComponent<engine::SpriteRenderer>()->color,
                  look.VIPCarBottomLightColors[v]);
        EXPECT_EQ(taxi.CarLightShadow->transform().localPosition(),
                  (Vec3{0, look.VIPCarBottomLightPosition[v], 0}));
    } else {
        EXPECT_EQ(taxi.SkidMarkColor.evaluate(0), look.NormalSkidMarkColor.evaluate(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CarLookTest, ::testing::ValuesIn(kLookCases),
                         [](const auto& p) { return std::string(p.param.label); });

} // namespace
} // namespace taxi_test
