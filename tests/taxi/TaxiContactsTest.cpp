/*
 * Feeds the taxi contacts with tagged triggers and other cars, then checks its flags, the HUD, the
 * camera, the sounds and the stored progress. The tests mostly build a collider or a Collision by
 * hand and call onTriggerEnter or onCollisionEnter directly, so the effects can be checked right
 * after the call. One test lets the physics find the contact instead. Progress is read and written
 * through engine::prefs(), which the scene's scoped services supply. Tables of cases drive the
 * line tags and the finish counts.
 */
#include "engine/physics/collision.h"
#include "engine/store/pref_store.h"
#include "level/LastDestinationControl.h"
#include "shared/IndexControl.h"
#include "taxi/ManController.h"
#include "taxi_scene.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"

#include <chrono>
#include <limits>
#include <thread>

namespace taxi_test {
namespace {

class TaxiContactsTest : public TaxiScene {
protected:
    // The base set-up comes first because makeRoad and makeTaxi need its world, HUD, bar and
    // camera. The single piece is 10000 long, so the few frames of a test stay far from its end.
    // One frame then runs, so that a contact meets a scene that has already been stepped.
    void SetUp() override {
        TaxiScene::SetUp();
        taxi = &makeTaxi(makeRoad(1, 10000));
        step();
    }
    /// A static box tagged `tag` somewhere off the road.
    engine::BoxCollider& line(const char* tag) {
        GameObject& o = world->createObject(std::string(tag) + " line");
        o.setTag(tag);
        // The road runs up x = 0, so at x = 50 the box is out of the taxi's reach. The physics
        // therefore adds no contact of its own, and the handler runs just when a test calls it.
        o.transform().setPosition({50, 50, 0});
        auto& box = o.addComponent<engine::BoxCollider>(Vec3{3, 0.3f, 0});
        box.setTrigger(true);
        return box;
    }
    /// A waiting passenger as the current one.
    ManController& passenger() {
        GameObject& o = world->createObject("Man");
        o.transform().setPosition({2, 0, 0});
        auto& man = o.addComponent<ManController>();
        man.Car = *taxi;
        // The assignment replaces the whole list, so a second call would leave the newer passenger
        // as its one entry.
        taxi->MenToPickUpList = {man};
        return man;
    }
    // Builds the collision by hand. The point lives in the Collision alone: the other car is not
    // moved there, so a test can choose any point. The returned value points at a collider owned
    // by the world and must not outlive it.
    engine::Collision hit(const char* tag, Vec3 point) {
        GameObject& o = world->createObject("Other car");
        o.setTag(tag);
        enemy_ = &o.addComponent<engine::BoxCollider>(Vec3{1, 2, 0});
        return engine::Collision{enemy_, nullptr, point, {}, {}};
    }

    TargetWalker* taxi = nullptr;

private:
    engine::BoxCollider* enemy_ = nullptr;
};

// gameOver is the state set before the contact; the fields after it are what must hold once the
// line has been touched.
struct TagCase {
    const char* label;
    const char* tag;
    bool gameOver;
    bool pickUp, drop, stop, colliderDisabled;
};

// A drop line sets the pick-up action as well as the drop action, while a stop marker sets
// neither. After a crash the same three tags change nothing, and their boxes even stay enabled.
const TagCase kTagCases[] = {
    {"PickUpLine", "PickUp", false, true, false, false, true},
    {"DropLine", "Drop", false, true, true, false, true},
    {"StopMarker", "Stop", false, false, false, true, true},
    {"PickUpLineAfterCrash", "PickUp", true, false, false, false, false},
    {"DropLineAfterCrash", "Drop", true, false, false, false, false},
    {"StopMarkerAfterCrash", "Stop", true, false, false, false, false},
    {"OtherTag", "Untagged", false, false, false, false, false},
};

class TagTest : public TaxiContactsTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagTest, LineAction) {
    const TagCase& c = GetParam();
    ManController& man = passenger();
    taxi->GameOver = c.gameOver;
    // A speed other than zero, so that the zero checked below can only come from the stop.
    taxi->m_speed = 7;
    engine::BoxCollider& box = line(c.tag);
    taxi->onTriggerEnter(box);
    EXPECT_EQ(taxi->pickUpAction, c.pickUp);
    EXPECT_EQ(taxi->dropAction, c.drop);
    EXPECT_EQ(taxi->stopAction, c.stop);
    EXPECT_EQ(!box.enabled(), c.colliderDisabled) << "a line fires once";
    EXPECT_EQ(taxi->m_speed == 0, c.stop);
    EXPECT_EQ(man.walking, c.stop) << "at the stop the waiting passenger walks to the taxi";
    EXPECT_EQ(taxi->skidSpwned, c.pickUp) << "a line brings the skid marks for the stop";
}

// The label becomes part of the test name, so labels must be unique and hold just letters, digits
// and underscores, as googletest demands.
INSTANTIATE_TEST_SUITE_P(Tags, TagTest, ::testing::ValuesIn(kTagCases),
                         [](const auto& p) { return std::string(p.param.label); });

// The camera and the bar both react to the one contact. At the start the first indicator takes
// DropColor while the end one must still differ; the finish tests check the end one.
TEST_F(TaxiContactsTest, StartLineDisablesItselfStartsTheFollowAndTheProgressBar) {
    engine::BoxCollider& start = line("Start");
    taxi->onTriggerEnter(start);
    EXPECT_FALSE(start.enabled());
    EXPECT_TRUE(cam->followCamera);
    EXPECT_EQ(bar->startLevelIndicator->color, bar->DropColor);
    EXPECT_NE(bar->EndLevelIndicator->color, bar->DropColor);
}

// The order of the two lines matters: the drop line sets dropAction, and the stop that follows
// uses it up and lets the passenger out. The passenger is made 2 units to the side, so the small
// distance checked at the end shows that he was moved to the taxi.
TEST_F(TaxiContactsTest, StopAfterADropLineLetsTheRidingPassengerOut) {
    ManController& man = passenger();
    GameObject& point = world->createObject("Drop point");
    point.transform().setPosition({3, 5, 0});
    // An angle unlike the passenger's own, so the check below shows that he takes his rotation
    // from the drop point.
    point.transform().setRotation(-90);
    man.ManDropPoint = point.addComponent<IndexControl>();
    man.PickedByCar = true;
    taxi->onTriggerEnter(line("Drop"));
    taxi->onTriggerEnter(line("Stop"));
    EXPECT_TRUE(man.walking);
    EXPECT_FALSE(taxi->dropAction);
    EXPECT_LT(engine::distance(man.transform().position(), taxi->transform().position()), 0.05f)
        << "gets out where the taxi is (the walk has made its first step)";
    EXPECT_FLOAT_EQ(man.transform().rotation(), -90);
}

// With no drop line first, dropAction is unset, so the stop halts the taxi but leaves the
// passenger who is already riding where he is.
TEST_F(TaxiContactsTest, StopWithoutADropLineKeepsTheRidingPassengerInside) {
    ManController& man = passenger();
    man.PickedByCar = true;
    taxi->onTriggerEnter(line("Stop"));
    EXPECT_FALSE(man.walking);
    EXPECT_TRUE(taxi->stopAction);
    EXPECT_EQ(taxi->m_speed, 0);
}

TEST_F(TaxiContactsTest, CrashOnceWithSoundCircleAndPanel) {
    GameObject& popUp = world->createObject("Destination pop-up");
    taxi->lastLocationPopUp = popUp;
    cam->followCamera = true;
    taxi->onCollisionEnter(hit("EnemyCar", {1, 2, 0}));
    EXPECT_TRUE(taxi->GameOver);
    EXPECT_FALSE(taxi->m_running);
    EXPECT_FALSE(cam->followCamera);
    EXPECT_FALSE(popUp.activeSelf()) << "the crash hides the destination pop-up";
    EXPECT_TRUE(hud->GOPC->gameObject().activeSelf());
    GameObject* circle = world->find("CollisionCircle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->transform().position(), (Vec3{1, 2, 0}));
    // The circle starts at scale zero at the contact point. The 50 frames below, about 0.83
    // seconds, let it grow to full size and fade out.
    EXPECT_EQ(circle->transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(circle->getComponent<engine::SpriteRenderer>()->sortingOrder(), 7);
    step(50);
    EXPECT_NEAR(circle->transform().localScale().x, 1, 1e-4f);
    EXPECT_NEAR(circle->getComponent<engine::SpriteRenderer>()->color.a, 0, 1e-4f);
    const auto shots = recorder->oneShots().size();
    EXPECT_EQ(shots, 1u) << "the crash sound";

    // GameOver is already set by the first hit, so this one must add neither a circle nor a sound.
    // It uses another point and a new collider, which rules out a match on either.
    taxi->onCollisionEnter(hit("EnemyCar", {3, 3, 0}));
    EXPECT_EQ(countNamed("CollisionCircle"), 1) << "a second hit does nothing";
    EXPECT_EQ(recorder->oneShots().size(), shots);
}

// With m_running false the crash still ends the game and opens the panel, but makes no circle and
// no sound.
TEST_F(TaxiContactsTest, CrashWhileStandingAtTheEndEndsTheRunSilently) {
    taxi->m_running = false;
    taxi->onCollisionEnter(hit("EnemyCar", {1, 2, 0}));
    EXPECT_TRUE(taxi->GameOver);
    EXPECT_TRUE(hud->GOPC->gameObject().activeSelf());
    EXPECT_EQ(world->find("CollisionCircle"), nullptr);
    EXPECT_TRUE(recorder->oneShots().empty());
}

// Three separate conditions each keep a crash from counting. The fields are changed between the
// hits so that one condition at a time is the reason: first ContinueState, then the tag, then
// Character. GameOver stays false throughout, so one taxi serves for all three.
TEST_F(TaxiContactsTest, CollisionsIgnoredWhileRestoredOrWithOtherTags) {
    taxi->ContinueState = true;
    taxi->onCollisionEnter(hit("EnemyCar", {0, 0, 0}));
    EXPECT_FALSE(taxi->GameOver);
    taxi->ContinueState = false;
    taxi->onCollisionEnter(hit("Car", {0, 0, 0}));
    EXPECT_FALSE(taxi->GameOver);
    taxi->Character = false;
    taxi->onCollisionEnter(hit("EnemyCar", {0, 0, 0}));
    EXPECT_FALSE(taxi->GameOver);
}

TEST_F(TaxiContactsTest, TrafficCarDrivenIntoTheTaxiCrashesIt) {
    GameObject& car = world->createObject("Traffic car");
    car.setTag("EnemyCar");
    car.transform().setPosition({4, 0, 0});
    car.addComponent<engine::Rigidbody>(engine::RigidbodyType::Dynamic).setVelocity({-6, 0, 0});
    car.addComponent<engine::BoxCollider>(Vec3{2, 1, 0});
    // At 6 units a second the car covers 0.1 a frame, so its 4 units would take about 40 frames,
    // well inside the limit of 120. A run that reaches the limit returns -1 and fails here.
    ASSERT_GT(stepUntil([&] { return taxi->GameOver; }, 120), 0);
    EXPECT_FALSE(taxi->m_running);
    GameObject* circle = world->find("CollisionCircle");
    ASSERT_NE(circle, nullptr);
    EXPECT_GT(circle->transform().position().x, 0.3f) << "at the contact, on the taxi's right side";
}

// destination tells whether a LastDestination object exists at all, and names is the length of its
// monument list, which the count wraps at. storedCount is the value before the finish and
// expectedCount the one after it.
struct FinishCase {
    const char* label;
    bool destination;
    int finalOrNormal;
    int names;
    int storedCount;
    int expectedCount;
};

// With three names the valid counts are 0 to 2: a stored 0 becomes 1, and a stored 2 would become
// 3 and so goes back to 0. A final destination, or none, leaves the count alone. The largest int
// must also end at 0, without a signed overflow on the way.
const FinishCase kFinishCases[] = {
    {"NormalDestinationWrapsToZero", true, 0, 3, 2, 0},
    {"NormalDestinationCountsOn", true, 0, 3, 0, 1},
    {"FinalDestinationKeepsTheCount", true, 1, 3, 2, 2},
    {"NoLastDestinationKeepsTheCount", false, 0, 3, 1, 1},
    {"ACountAtTheIntegerLimitWrapsToZero", true, 0, 3, std::numeric_limits<int>::max(), 0},
};

class FinishTest : public TaxiContactsTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTest, CountsTheLevelOnceAndMovesTheDestinationOn) {
    const FinishCase& c = GetParam();
    engine::PrefStore& store = engine::prefs();
    store.setInt("CurrentLevel", 4);
    store.setInt("NormalLocationCount", c.storedCount);
    if (c.destination) {
        GameObject& o = world->createObject("Last Destination");
        o.setTag("LastDestination");
        auto& destination = o.addComponent<LastDestinationControl>();
        destination.FinalorNormal = c.finalOrNormal;
        // The length of the list decides the wrap, so the names themselves can all be the same.
        destination.NormalMonumentName = std::vector<std::string>(static_cast<std::size_t>(c.names), "X");
    }
    cam->followCamera = true;
    taxi->onTriggerEnter(line("Finish"));
    EXPECT_TRUE(taxi->LevelComplete);
    EXPECT_EQ(store.getInt("CurrentLevel"), 5);
    EXPECT_EQ(store.getInt("NormalLocationCount"), c.expectedCount);
    EXPECT_FALSE(cam->followCamera);
    EXPECT_TRUE(hud->GOPC->gameObject().activeSelf());
    EXPECT_EQ(bar->EndLevelIndicator->color, bar->DropColor);

    // This is a new box, so it is not a used-up trigger that keeps the level at 5.
    taxi->onTriggerEnter(line("Finish"));
    EXPECT_EQ(store.getInt("CurrentLevel"), 5) << "the level counts once";
}

INSTANTIATE_TEST_SUITE_P(Finishes, FinishTest, ::testing::ValuesIn(kFinishCases),
                         [](const auto& p) { return std::string(p.param.label); });

// Adding one to the largest int would overflow, which is undefined for a signed value. The level
// must stay at that maximum.
TEST_F(TaxiContactsTest, TheLastLevelThereIsStaysTheLevelAfterTheFinish) {
    engine::prefs().setInt("CurrentLevel", std::numeric_limits<int>::max());
    taxi->onTriggerEnter(line("Finish"));
    EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), std::numeric_limits<int>::max())
        << "not level 1 or below";
}

// The writer waits 100 ms after a write for more to join its commit; a level end does not.
TEST_F(TaxiContactsTest, TheFinishIsCommittedWithoutTheBatchingDelay) {
    // Locals are destroyed in reverse order, so the probe and the store on disk go before the
    // directory that holds their file.
    engine::test::TempDir dir;
    engine::test::ScopedServices onDisk;
    onDisk.use(engine::PrefStore::open(dir.path()));
    engine::prefs().setInt("CurrentLevel", 7);
    // Puts the 7 in the file before the clock starts, so the finish has no earlier write to join.
    ASSERT_TRUE(engine::prefs().flush());
    engine::test::SqliteProbe probe(dir.path() / "progress.db");
    const auto finished = std::chrono::steady_clock::now();
    taxi->onTriggerEnter(line("Finish"));
    std::string stored;
    // The limit of 90 ms lies below the writer's 100 ms wait, so an 8 seen in time cannot come
    // from a batched commit. The probe reads the database file by its path, so a value held just
    // in the store's memory does not pass.
    while (stored != "8" && std::chrono::steady_clock::now() - finished < std::chrono::milliseconds(90)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        stored = probe.scalar("SELECT value FROM prefs WHERE key = 'CurrentLevel'");
    }
    EXPECT_EQ(stored, "8") << "not in the file 90 ms after the finish";
}

// In city 0 the value goes from 0 to 1 and back to 0. The flip does not depend on LevelComplete,
// which the first finish has already set. In city 3 the third finish must leave the 0; without the
// city check it would turn to 1.
TEST_F(TaxiContactsTest, NewYorkShownAlternatesAtEveryFinishInCityZeroOnly) {
    engine::PrefStore& store = engine::prefs();
    hud->cityInfoIndex = 0;
    taxi->onTriggerEnter(line("Finish"));
    EXPECT_EQ(store.getInt("NewYorkShown"), 1);
    taxi->onTriggerEnter(line("Finish"));
    EXPECT_EQ(store.getInt("NewYorkShown"), 0);
    hud->cityInfoIndex = 3;
    taxi->onTriggerEnter(line("Finish"));
    EXPECT_EQ(store.getInt("NewYorkShown"), 0);
}

// With Character false the finish line neither completes the level nor touches the stored one.
TEST_F(TaxiContactsTest, FinishIsOnlyForThePlayersTaxi) {
    taxi->Character = false;
    taxi->onTriggerEnter(line("Finish"));
    EXPECT_FALSE(taxi->LevelComplete);
    EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 0);
}

} // namespace
} // namespace taxi_test
