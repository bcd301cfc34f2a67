/*
 * Drives a taxi through one pick-up and one drop-off on a hand-placed road and checks timings,
 * fares, praise texts and destination pop-ups. SetUp places the trigger lines and the drop point,
 * addPassenger queues a passenger, and the trigger lines then move the taxi through its stages as
 * the world is stepped. Tests set preferences and the destination kind first, then ride. The
 * parameterised tests reuse the same road with tables of fares and destination texts.
 */
#include "engine/render/world_text.h"
#include "level/LastDestinationControl.h"
#include "platform/DeviceSupport.h"
#include "shared/IndexControl.h"
#include "taxi/ManController.h"
#include "taxi/SpriteAnimator.h"
#include "taxi/SpriteChanger.h"
#include "taxi_scene.h"

namespace taxi_test {
namespace {

/// A straight road up with one passenger: pick-up line at y 6, its stop at y 10, the passenger
/// waiting at (2, 9); drop-off line at y 20, its stop at y 24, the drop detector at x 2.3 and the
/// drop point at (3.2, 23).
class PickUpDropOffTest : public TaxiScene {
protected:
    void SetUp() override {
        // The base scene comes first: the world, the canvas and the taxi helpers used below are
        // its work.
        TaxiScene::SetUp();
        popUp = {"Pop-up", [this](GameObject& root) {
                     root.addComponent<engine::SpriteRenderer>(shortSprite);
                     // Only this template has a SpriteChanger, so the sprite on a finished pop-up
                     // tells whether the swap took place. The text must stay child 0, where the
                     // tests look for it.
                     root.addComponent<SpriteChanger>().sprite = altSprite;
                     world->createObject("Text", &root.transform()).addComponent<engine::WorldText>();
                 }};
        longPopUp = {"Long pop-up", [this](GameObject& root) {
                         root.addComponent<engine::SpriteRenderer>(shortSprite);
                         world->createObject("Text", &root.transform()).addComponent<engine::WorldText>();
                     }};
        cashText = {"Cash text", [](GameObject& root) { root.addComponent<engine::WorldText>(); }};
        taxi = &makeTaxi(makeRoad(1, 10000));
        taxi->CashText = &cashText;
        trigger("PickUp", {0, 6}, {3, 0.3f});
        trigger("Stop", {0, 10}, {3, 0.3f});
        trigger("Drop", {0, 20}, {3, 0.3f});
        trigger("Stop", {0, 24}, {3, 0.3f});
        trigger("ManDropDetector", {2.3f, 23}, {0.3f, 2.6f});
        GameObject& point = trigger("ManDropPoint", {3.2f, 23}, {0.4f, 0.4f});
        point.transform().setRotation(-90);
        dropPoint = &point.addComponent<IndexControl>();
        dropPoint->right = true;

        GameObject& destination = world->createObject("Last Destination");
        destination.setTag("LastDestination");
        ldc = &destination.addComponent<LastDestinationControl>();
        hud->InspirationTexts = {"A", "B", "C", "D", "E", "F"};
        // Eleven entries, because index 10 is read too: it holds the second monument of city zero.
        hud->lastLocation = std::vector<std::string>(11, "Tower");
    }

    GameObject& trigger(const char* tag, Vec3 at, Vec3 size) {
        GameObject& o = world->createObject(std::string(tag));
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>(size).setTrigger(true);
        return o;
    }

    // Passengers are served in the order they are added. The taxi, canvas and destination must
    // already exist, so call this after SetUp.
    ManController& addPassenger(Vec3 at) {
        GameObject& o = world->createObject("Man");
        o.transform().setPosition(at);
        o.transform().setRotation(90);
        o.addComponent<engine::SpriteRenderer>(standing);
        o.addComponent<engine::Rigidbody>(engine::RigidbodyType::Kinematic);
        o.addComponent<engine::CircleCollider>(0.25f).setTrigger(true);
        o.addComponent<SpriteAnimator>().sprites = frames;
        auto& man = o.addComponent<ManController>();
        man.Car = *taxi;
        man.GCC = *hud;
        man.LDC = *ldc;
        man.ManDropPoint = *dropPoint;
        // These point at templates owned by the fixture, which must not be replaced or moved while
        // a passenger can still use them.
        man.InspireText = &popUp;
        man.LastLocationInspireText = &longPopUp;
        taxi->MenToPickUpList.emplace_back(man);
        return man;
    }

    /// Drives through the pick-up and the drop-off and releases the screen at the drop-off stop.
    void rideThrough(ManController& man) {
        taxi->TouchDetected = true;
        ASSERT_GT(stepUntil([&] { return man.PickedByCar; }), 0);
        // stopAction is still set just after boarding, so it can't mark the drop-off by itself.
        // The passenger has stopped walking by then and starts again on leaving the car, and that
        // ties the wait to the second stop.
        ASSERT_GT(stepUntil([&] { return taxi->stopAction && !taxi->dropAction && man.walking; }), 0);
        // Released before the fare is counted, so the taxi stays at the drop-off and does not
        // drive on.
        taxi->TouchDetected = false;
        ASSERT_GT(stepUntil([&] { return taxi->MenDropped == 1; }), 0);
    }

    const engine::Sprite standing = engine::Sprite::white();
    const engine::Sprite shortSprite = engine::Sprite::softDisc();
    const engine::Sprite altSprite = engine::Sprite::fromGlyph("A");
    const std::vector<engine::Sprite> frames{engine::Sprite::fromGlyph("1"), engine::Sprite::fromGlyph("2"),
                                             engine::Sprite::fromGlyph("3"), engine::Sprite::fromGlyph("4")};
    engine::Template popUp, longPopUp, cashText;
    TargetWalker* taxi = nullptr;
    IndexControl* dropPoint = nullptr;
    LastDestinationControl* ldc = nullptr;
};

TEST_F(PickUpDropOffTest, WholePickUpAndDropOffWithItsTimings) {
    ManController& man = addPassenger({2, 9});
    auto* art = man.gameObject().getComponent<engine::SpriteRenderer>();
    taxi->TouchDetected = true;

    // Pick-up line, then the stop: the taxi halts and the passenger walks to it, animated.
    ASSERT_GT(stepUntil([&] { return taxi->pickUpAction; }), 0);
    ASSERT_GT(stepUntil([&] { return taxi->stopAction; }), 0);
    EXPECT_EQ(taxi->m_speed, 0);
    const Vec3 standing_at = taxi->transform().position();
    // The taxi's position is its middle, so with the front at the marker it stands near 10 - 1.05
    // = 8.95.
    EXPECT_NEAR(standing_at.y, 10 - 1.05f, 0.4f) << "front at the stop marker";
    EXPECT_TRUE(man.walking);
    step(6);
    EXPECT_NE(art->sprite, standing) << "walking frames";
    EXPECT_EQ(taxi->transform().position(), standing_at) << "holding does not move a stopped taxi";

    // The touch: doors, boarding fade, then the taxi drives on from 1.
    ASSERT_GT(stepUntil([&] { return man.PickedByCar; }, 120), 0);
    const double touched = world->time().time;
    EXPECT_EQ(taxi->menPicked, 1);
    EXPECT_FALSE(man.walking);
    ASSERT_GT(stepUntil([&] { return !taxi->stopAction; }, 60), 0);
    const double resumed = world->time().time;
    // Steps are whole frames, so the time may be off by one and a half of them, or 0.025 s.
    EXPECT_NEAR(resumed - touched, 0.35, 1.5 / 60) << "boarding fade: 0.1 s delay and 0.25 s";
    EXPECT_FLOAT_EQ(taxi->m_speed, 1);
    EXPECT_FALSE(taxi->pickUpAction);
    EXPECT_NEAR(art->color.a, 0, 1e-4f) << "faded into the car";
    EXPECT_EQ(art->sprite, standing) << "standing look back";
    // Half a second more lets the door close, which comes 0.3 s after it opens.
    step(30);
    const double open = soundTime("DoorOpen");
    const double close = soundTime("DoorClose");
    // A sound that was not played must fail here, before its time is used in the subtraction.
    ASSERT_GE(open, 0);
    ASSERT_GE(close, 0);
    EXPECT_NEAR(close - open, 0.3, 1.5 / 60);
    EXPECT_NEAR(open, touched, 1.0 / 60);
    EXPECT_EQ(bar->transform().getChild(0).gameObject().getComponent<engine::Image>()->color,
              bar->PickUpColor);
    ASSERT_TRUE(taxi->lastLocationPopUp) << "the last passenger names the destination";

    // Drop-off: the passenger gets out, walks to the drop point and the taxi is paid and waits at 0.
    ASSERT_GT(stepUntil([&] { return taxi->dropAction; }), 0);
    // Boarding ended the first walk, so walking again means the passenger has left the car.
    ASSERT_GT(stepUntil([&] { return taxi->stopAction && man.walking; }), 0);
    EXPECT_EQ(taxi->m_speed, 0);
    EXPECT_FALSE(taxi->dropAction);
    // With the touch released, the taxi is ready to run but keeps speed 0 until the screen is
    // touched again.
    taxi->TouchDetected = false;
    ASSERT_GT(stepUntil([&] { return taxi->MenDropped == 1; }, 120), 0);
    EXPECT_EQ(taxi->currentManIndex, 1);
    EXPECT_FALSE(taxi->stopAction);
    EXPECT_TRUE(taxi->m_running);
    EXPECT_EQ(taxi->DistanceTraveled, 0);
    EXPECT_FALSE(taxi->DontShowLocation);
    const int cash = engine::prefs().getInt("Cash");
    // One ordinary fare, from 20 to 44. The cash text must show the very sum that was added to the
    // preference, such as "+31" for 31.
    EXPECT_GE(cash, 20);
    EXPECT_LE(cash, 44);
    EXPECT_EQ(hud->CashCollectedInThisRun, cash);
    ASSERT_NE(world->find("Cash text"), nullptr);
    EXPECT_EQ(world->find("Cash text")->getComponent<engine::WorldText>()->text, "+" + std::to_string(cash));
    ASSERT_GT(stepUntil([&] { return !man.walking; }, 120), 0);
    EXPECT_LT(engine::distance(man.transform().position(), dropPoint->transform().position()), 0.5f);
    const Vec3 taxiAt = taxi->transform().position();
    // Two seconds cover the fade of the cash text and would show any creeping of the taxi.
    step(120);
    EXPECT_EQ(taxi->m_speed, 0) << "stands until the next touch";
    EXPECT_EQ(taxi->transform().position(), taxiAt);
    EXPECT_EQ(world->find("Cash text"), nullptr) << "the cash text goes after its fade";
    EXPECT_EQ(bar->transform().getChild(0).gameObject().getComponent<engine::Image>()->color, bar->DropColor);
    taxi->TouchDetected = true;
    step(10);
    EXPECT_GT(taxi->transform().position().y, taxiAt.y);
}

// A fare multiplies the plain range of 20 to 44. VIP doubles it to 40 to 88, and the last
// passenger at a final destination triples it to 60 to 132. The factors don't combine: a VIP's
// last fare is tripled, not multiplied by six.
struct FareCase {
    const char* label;
    int vip;
    int finalOrNormal;
    int passengers; // the first one is served; it is the last only when there is one
    int lowest, highest, divisor;
};

const FareCase kFareCases[] = {
    {"Plain", 0, 0, 1, 20, 44, 1},
    {"Vip", 1, 0, 1, 40, 88, 2},
    {"LastAtFinalDestination", 0, 1, 1, 60, 132, 3},
    {"LastAtFinalDestinationForVip", 1, 1, 1, 60, 132, 3},
    {"NotLastAtFinalDestination", 1, 1, 2, 40, 88, 2},
};

class FareTest : public PickUpDropOffTest, public ::testing::WithParamInterface<FareCase> {};

TEST_P(FareTest, Fare) {
    const FareCase& c = GetParam();
    engine::prefs().setInt("VIP", c.vip);
    ldc->FinalorNormal = c.finalOrNormal;
    ManController& man = addPassenger({2, 9});
    for (int k = 1; k < c.passengers; ++k) {
        // From y 210 on, far past the drop-off, so the extra passengers count as waiting but are
        // not reached during the ride.
        addPassenger({2, 200.0f + 10.0f * static_cast<float>(k)});
    }
    rideThrough(man);
    const int cash = engine::prefs().getInt("Cash");
    EXPECT_GE(cash, c.lowest);
    EXPECT_LE(cash, c.highest);
    // A multiplied fare is a multiple of its factor. The ranges overlap, so this check helps where
    // the range alone can't tell the factors apart.
    EXPECT_EQ(cash % c.divisor, 0);
    EXPECT_EQ(ldc->isInvoking("PlayParticelEffect"), c.divisor == 3) << "fireworks for the last fare";
}

INSTANTIATE_TEST_SUITE_P(Fares, FareTest, ::testing::ValuesIn(kFareCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(PickUpDropOffTest, PraiseTextWithItsEmojiAndTheIndexWrap) {
    // 5 is the last of the six texts, so this ride shows "F" and then wraps the index to 0, which
    // is also when the device's kept texts are reshuffled.
    engine::prefs().setInt("inspireTextIndex", 5);
    hud->inspireEmoji = {12, 0, 2, 3, 4, 7, 14};
    auto& device = world->createObject("Device Support").addComponent<DeviceSupport>();
    device.InspirationTexts = hud->InspirationTexts;
    ManController& man = addPassenger({2, 9});
    rideThrough(man);
    EXPECT_NE(device.InspirationTexts, hud->InspirationTexts) << "the kept texts are reshuffled";
    std::string shown;
    // The passenger's own children are searched because the destination pop-up has the same name
    // but hangs on the taxi.
    for (engine::Transform* child : man.transform().children()) {
        if (child->gameObject().name() == "Pop-up") {
            shown = child->getChild(0).gameObject().getComponent<engine::WorldText>()->text;
        }
    }
    // The number is the first entry of inspireEmoji; the entry at index 5 would be 7.
    EXPECT_EQ(shown, "F <sprite=12>");
    EXPECT_EQ(engine::prefs().getInt("inspireTextIndex"), 0);
}

TEST_F(PickUpDropOffTest, PraiseIndexCountsOnBeforeTheEnd) {
    engine::prefs().setInt("inspireTextIndex", 2);
    ManController& man = addPassenger({2, 9});
    rideThrough(man);
    EXPECT_EQ(engine::prefs().getInt("inspireTextIndex"), 3);
}

TEST_F(PickUpDropOffTest, StoredPraiseIndexPastTheListStartsItAgain) {
    // An index beyond the six texts counts as 0: the first text is shown and 1 is stored for the
    // next ride.
    engine::prefs().setInt("inspireTextIndex", 9);
    ManController& man = addPassenger({2, 9});
    rideThrough(man);
    EXPECT_EQ(engine::prefs().getInt("inspireTextIndex"), 1) << "first text shown, no read past the end";
}

// The pop-up is chosen by length in characters, not bytes: each character of the first two texts
// takes three bytes in UTF-8, yet 14 of them still fit the short one. City zero has two monuments,
// and NewYorkShown picks between entries 0 and 10.
struct DestinationCase {
    const char* label;
    int city;
    int newYorkShown;
    std::string text;
    bool longPopUp;
};

const DestinationCase kDestinationCases[] = {
    {"FourteenCharactersShort", 2, 0, "中中中中中中中中中中中中中中", false},
    {"FifteenCharactersLong", 2, 0, "中中中中中中中中中中中中中中中", true},
    {"CityZeroFirstMonument", 0, 0, "first", false},
    {"CityZeroSecondMonument", 0, 1, "second", false},
};

class DestinationTest : public PickUpDropOffTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(DestinationTest, PopUpWhenTheLastPassengerBoards) {
    const DestinationCase& c = GetParam();
    ldc->FinalorNormal = 1;
    hud->cityInfoIndex = c.city;
    engine::prefs().setInt("NewYorkShown", c.newYorkShown);
    hud->lastLocation[static_cast<std::size_t>(c.city)] = c.text;
    // Written after the case's own text, so that entries 0 and 10 always differ. Otherwise the
    // second monument's case would leave "second" in entry 0 too, and picking the wrong entry
    // would still pass.
    hud->lastLocation[0] = "first";
    hud->lastLocation[10] = "second";
    ManController& man = addPassenger({2, 9});
    taxi->TouchDetected = true;
    ASSERT_GT(stepUntil([&] { return man.PickedByCar; }), 0);
    GameObject* popUpObject = taxi->lastLocationPopUp.get();
    ASSERT_NE(popUpObject, nullptr);
    EXPECT_EQ(popUpObject->name(), c.longPopUp ? "Long pop-up" : "Pop-up");
    EXPECT_EQ(popUpObject->transform().parent(), &taxi->transform());
    auto& text = *popUpObject->transform().getChild(0).gameObject().getComponent<engine::WorldText>();
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.sortingOrder(), 9);
    // The long pop-up has no SpriteChanger and keeps the sprite it was built with.
    EXPECT_EQ(popUpObject->getComponent<engine::SpriteRenderer>()->sprite,
              c.longPopUp ? shortSprite : altSprite);
    const float y = popUpObject->transform().position().y;
    step(30);
    EXPECT_NEAR(popUpObject->transform().position().y, y - 1.25f, 0.05f);
    EXPECT_NEAR(popUpObject->transform().localScale().x, 0.95f, 0.01f);
    // 125 frames after boarding, a little over two seconds, the pop-up has shrunk to nothing.
    step(95);
    EXPECT_NEAR(popUpObject->transform().localScale().x, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Destinations, DestinationTest, ::testing::ValuesIn(kDestinationCases),
                         [](const auto& p) { return std::string(p.param.label); });

} // namespace
} // namespace taxi_test
