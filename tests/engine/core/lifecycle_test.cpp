/*
 * Checks a World's component lifecycle by stepping it and comparing the order of the moments its
 * components receive. Recorder components append each moment to a shared journal, which the
 * fixture clears before every test, and tests clear it again to look at one phase alone. Creating,
 * activating and destroying objects has immediate effects, while starts, updates and final
 * destruction happen inside step, so most tests act, step, then compare. Other tests cover
 * references, scene loading, single instances, fixed steps and which World is current.
 */
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the components of all tests here, so entries from an earlier test would break the
// exact comparisons if SetUp did not clear it.
std::vector<std::string> journal;

/// Writes every moment it receives into the journal as "name:moment".
class Recorder : public Component {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* moment) { journal.push_back(name_ + ":" + moment); }
    std::string name_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    World world;
};

TEST_F(LifecycleTest, MomentsRunInOrderAcrossFrames) {
    GameObject& a = world.createObject("a");
    a.addComponent<Recorder>("a");
    GameObject& b = world.createObject("b");
    b.addComponent<Recorder>("b");
    // Awake and enable arrive while the component is being added, before any step, so the two
    // objects' entries are not interleaved.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));

    journal.clear();
    world.step(Time::kDefaultFixedDeltaTime);
    // A step of exactly one fixed delta gives one fixed update. Each moment goes through all
    // components before the next moment begins.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:update",
                                                 "b:update", "a:late", "b:late"}));

    journal.clear();
    world.destroy(a);
    // Destroying disables at once, but the destroy moment waits for the step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable"}));
    journal.clear();
    world.step(Time::kDefaultFixedDeltaTime);
    // The object marked for destruction gets no more updates, and its destroy comes after the last
    // late update of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:fixed", "b:update", "b:late", "a:destroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
    GameObject& parent = world.createObject("parent");
    parent.setActive(false);
    // The child is itself active but sits under an inactive parent, which is enough to hold back
    // its awake.
    GameObject& child = world.createObject("child", &parent.transform());
    child.addComponent<Recorder>("c");
    world.step(0.016f);
    EXPECT_TRUE(journal.empty());

    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable"}));
    journal.clear();
    parent.setActive(false);
    parent.setActive(true);
    // Awake runs once in a component's life, so later toggles of the parent bring only disable and
    // enable.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void update() override {
            // Without this flag each frame would create another object and the second journal
            // would hold extra entries.
            if (!spawned) {
                spawned = true;
                world().createObject("late").addComponent<Recorder>("late");
            }
        }
        bool spawned = false;
    };
    world.createObject("spawner").addComponent<Spawner>();
    world.step(Time::kDefaultFixedDeltaTime);
    // The new component wakes at once but gets no late update in this frame, since its start has
    // not run yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:awake", "late:enable"}));
    journal.clear();
    world.step(Time::kDefaultFixedDeltaTime);
    EXPECT_EQ(journal, (std::vector<std::string>{"late:start", "late:fixed", "late:update", "late:late"}));
}

TEST_F(LifecycleTest, TemplateIsBuiltCompletelyBeforeAnyAwake) {
    struct Peer : Component {
        // The builder adds Peer before it creates the wheel, so the count is 1 only if awake is
        // held back until the whole builder has run.
        void awake() override { sawSibling = gameObject().transform().childCount() == 1; }
        bool sawSibling = false;
    };
    Template source{"Car", [](GameObject& root) {
                        root.addComponent<Peer>();
                        root.world().createObject("Wheel", &root.transform());
                    }};
    GameObject& car = world.instantiate(source, Vec3{3, 4}, 90.0f);
    EXPECT_EQ(car.name(), "Car");
    EXPECT_TRUE(car.getComponent<Peer>()->sawSibling);
    EXPECT_EQ(car.transform().position(), (Vec3{3, 4}));
    GameObject& second = world.instantiate(source);
    // One template can be instantiated repeatedly, and each call makes a separate object.
    EXPECT_NE(&second, &car);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadEmptyAfterward) {
    GameObject& parent = world.createObject("parent");
    GameObject& child = world.createObject("child", &parent.transform());
    auto& rec = child.addComponent<Recorder>("child");
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> recRef = rec;
    // A Transform can be referenced like a component, and its reference must empty together with
    // its object.
    Ref<Transform> childTransform = child.transform();

    world.destroy(parent);
    // Until the step ends the object still exists, so references stay valid although it already
    // counts as inactive and find no longer returns it.
    EXPECT_TRUE(parentRef);
    EXPECT_FALSE(parent.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(world.find("child"), nullptr);

    world.step(0.016f);
    // Destroying the parent took the child and its components too. From here the plain references
    // parent, child and rec dangle, so only the Ref objects may be read.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_EQ(journal.back(), "child:destroy");
}

TEST_F(LifecycleTest, DestroyingInsideUpdateIsSafeForLaterComponents) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void update() override {
            // The Ref reads as null once the victim is gone, so later frames do not destroy it
            // again.
            if (auto* v = victim.get()) {
                world().destroy(*v);
            }
        }
    };
    GameObject& victim = world.createObject("victim");
    auto& killer = world.createObject("killer").addComponent<Killer>();
    // The victim object is older than the killer, but its Recorder is added after the Killer.
    // Updates follow the creation order of components, so the killer acts first.
    victim.addComponent<Recorder>("victim");
    killer.victim = victim;
    world.step(Time::kDefaultFixedDeltaTime);
    // The victim's component comes after the killer's in creation order, so it gets no update.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim:update"), 0);
    EXPECT_EQ(journal.back(), "victim:destroy");
    world.step(Time::kDefaultFixedDeltaTime);
    EXPECT_FALSE(killer.victim);
}

TEST_F(LifecycleTest, DestroyAfterDelayAndSingleComponent) {
    GameObject& o = world.createObject("o");
    auto& rec = o.addComponent<Recorder>("r");
    Ref<Recorder> recRef = rec;
    world.destroy(rec);
    world.step(0.016f);
    // Destroying one component leaves its object alive, with the component no longer found on it.
    EXPECT_FALSE(recRef);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);

    Ref<GameObject> ref = o;
    world.destroy(o, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, just short of the 0.5 s delay.
    for (int i = 0; i < 29; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_TRUE(ref);
    world.step(1.0f / 60.0f);
    // The 30th frame lands on 0.5 s, where float rounding could fall either side. The 31st, at
    // about 0.517 s, is clearly past it.
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindsByTagAndComponentsInChildren) {
    GameObject& root = world.createObject("root");
    GameObject& a = world.createObject("a", &root.transform());
    GameObject& b = world.createObject("b", &root.transform());
    a.addComponent<Recorder>("a");
    b.addComponent<Recorder>("b");
    b.setTag("Finish");
    EXPECT_EQ(world.findWithTag("Finish"), &b);
    // Tags are compared with case.
    EXPECT_EQ(world.findWithTag("finish"), nullptr);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>().size(), 2u);
    a.setActive(false);
    // Components on inactive objects are left out unless the caller passes true.
    EXPECT_EQ(root.getComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 2u);
    // The first child is inactive by now, so the search passes over it and returns the second
    // child's component.
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), b.getComponent<Recorder>());
}

TEST_F(LifecycleTest, ApplicationMomentsReachActiveComponents) {
    struct Pausable : Component {
        void onApplicationPause(bool p) override { paused = p; }
        void onApplicationFocus(bool f) override { focused = f; }
        bool paused = false;
        bool focused = true;
    };
    auto& on = world.createObject("on").addComponent<Pausable>();
    GameObject& offObject = world.createObject("off");
    auto& off = offObject.addComponent<Pausable>();
    // Deactivated before the messages are sent, so its flag must keep its initial value.
    offObject.setActive(false);
    world.sendApplicationPause(true);
    world.sendApplicationFocus(false);
    EXPECT_TRUE(on.paused);
    EXPECT_FALSE(on.focused);
    EXPECT_FALSE(off.paused);
}

// A long-lived manager: keeps the first instance, later copies destroy themselves.
class Manager : public Component {
public:
    // The static outlives each test's World, so onDestroy has to withdraw the component or the
    // pointer would be left dangling.
    static inline SingleInstance<Manager> Instance;
    void awake() override { Instance.keepFirst(*this); }
    void onDestroy() override { Instance.withdraw(*this); }
    int loads = 0;
};

// A scene-wide one: the newest copy is the instance, until it goes.
class Panel : public Component {
public:
    // Publishing replaces whatever instance was there, unlike the manager above, which gives way
    // to an existing one.
    static inline SingleInstance<Panel> Instance;
    void awake() override { Instance.publish(*this); }
    void onDestroy() override { Instance.withdraw(*this); }
};

TEST_F(LifecycleTest, SceneReloadKeepsManagersAndDestroysDuplicates) {
    int builds = 0;
    // The builder makes a new Manager on every load, so the second load produces the duplicate
    // this test is about.
    world.registerScene(1, "Game", [&](World& w) {
        ++builds;
        w.createObject("Manager").addComponent<Manager>();
        w.createObject("Level").addComponent<Recorder>("level");
    });
    world.loadSceneNow(1);
    Manager* first = Manager::Instance;
    ASSERT_NE(first, nullptr);
    // Held as a Ref because the reload destroys this object, and the reference must then read
    // empty.
    Ref<GameObject> firstLevel = *world.find("Level");

    world.loadScene(1);
    world.step(0.016f); // the load happens at the end of this frame
    world.step(0.016f); // the duplicate manager goes at the end of this one
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_EQ(Manager::Instance, first);
    EXPECT_FALSE(firstLevel);
    int managers = 0;
    for (GameObject* o : world.objects()) {
        // The comparison adds 0 or 1, so the sum counts the objects with that name.
        managers += o->name() == "Manager";
    }
    EXPECT_EQ(managers, 1);
    EXPECT_NE(world.find("Level"), nullptr);
}

TEST_F(LifecycleTest, TheNewestPanelIsTheInstanceUntilItGoes) {
    Panel& first = world.createObject("Panel").addComponent<Panel>();
    Panel& second = world.createObject("Panel").addComponent<Panel>();
    EXPECT_EQ(Panel::Instance, &second);
    world.destroy(first.gameObject());
    world.step(0.016f);
    // Withdrawing clears the instance only when the component going is the current one.
    EXPECT_EQ(Panel::Instance, &second) << "an older copy going leaves the instance";
    world.destroy(second.gameObject());
    world.step(0.016f);
    EXPECT_EQ(Panel::Instance, nullptr);
}

TEST_F(LifecycleTest, AnInstanceAskedForBeforeAnyExistsIsMade) {
    Manager& made = Manager::Instance.orCreate(world);
    EXPECT_EQ(made.gameObject().name(), "Controller");
    // A second call finds the instance made by the first and returns it instead of creating
    // another.
    EXPECT_EQ(&Manager::Instance.orCreate(world), &made);
    world.destroy(made.gameObject());
    world.step(0.016f);
    EXPECT_EQ(Manager::Instance, nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIndexIsReportedAndIgnored) {
    // Has to exist before the load is requested, so that the message is caught whether it comes
    // from loadScene or from the step.
    log::Capture capture;
    world.loadScene(7);
    world.step(0.016f);
    EXPECT_TRUE(capture.contains("no scene with build index 7"));
    // No scene was loaded before either, so the index still has its initial value of -1.
    EXPECT_EQ(world.activeScene(), -1);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    struct Counter : Component {
        void fixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto& counter = world.createObject("c").addComponent<Counter>();
    world.step(0.0f); // start
    for (int i = 0; i < 30; ++i) {
        world.step(1.0f / 30.0f);
    }
    // Thirty frames of 1/30 s add up to one second of game time and 60 fixed steps, an average of
    // two a frame.
    EXPECT_EQ(counter.steps, 60);
    EXPECT_NEAR(world.time().time, 1.0, 1e-5);
}

// Overrides a moment privately, or through a base class: both still get it.
class PrivateUpdater : public Component {
    // The override is private here, yet a virtual call through Component still reaches it.
    void update() override { journal.push_back("private:update"); }
};
class BaseLate : public Component {
public:
    void lateUpdate() override { journal.push_back(name + ":late"); }
    std::string name = "base";
};
class DerivedLate : public BaseLate {
public:
    // Replaces the base's default name, so the inherited lateUpdate writes "derived:late".
    DerivedLate() { name = "derived"; }
    void fixedUpdate() override { journal.push_back("derived:fixed"); }
};

TEST_F(LifecycleTest, EveryOverrideIsCalledWhereverItIsDeclared) {
    world.createObject("a").addComponent<Recorder>("a");
    world.createObject("p").addComponent<PrivateUpdater>();
    world.createObject("d").addComponent<DerivedLate>();
    // A plain Component overrides nothing, so it must add no entry and leave the order of the
    // others undisturbed.
    world.createObject("silent").addComponent<Component>();
    world.createObject("b").addComponent<Recorder>("b");
    journal.clear();
    world.step(Time::kDefaultFixedDeltaTime);
    // DerivedLate appears under both fixed and late, one from its own override and one inherited.
    // Within each moment the entries keep creation order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "b:start", "a:fixed", "derived:fixed", "b:fixed",
                                                 "a:update", "private:update", "b:update", "a:late",
                                                 "derived:late", "b:late"}));
}

TEST_F(LifecycleTest, StartsRunInCreationOrderWhenEnabledOutOfIt) {
    // Each object enables the named ones in its start: those created earlier than the starts began and
    // later in the order start in the same frame, earlier ones and ones created meanwhile the next frame.
    struct Enabler : Component {
        std::vector<GameObject*> targets;
        bool create = false;
        void start() override {
            journal.push_back(gameObject().name() + ":start");
            for (GameObject* t : targets) {
                t->setActive(true);
            }
            if (create) {
                world().createObject("new").addComponent<Enabler>();
            }
        }
    };
    GameObject& first = world.createObject("first");
    // Deactivated before the component is added, so its start stays pending until second enables
    // it.
    first.setActive(false);
    first.addComponent<Enabler>();
    GameObject& second = world.createObject("second");
    auto& enabler = second.addComponent<Enabler>();
    GameObject& third = world.createObject("third");
    third.setActive(false);
    third.addComponent<Enabler>();
    GameObject& fourth = world.createObject("fourth");
    fourth.addComponent<Enabler>();
    enabler.targets = {&third, &first};
    enabler.create = true;

    world.step(Time::kDefaultFixedDeltaTime);
    // While second starts, it enables third, whose turn is still ahead, and first, whose turn has
    // passed. Only third can therefore still start in this frame, and it does so before fourth.
    EXPECT_EQ(journal, (std::vector<std::string>{"second:start", "third:start", "fourth:start"}));
    journal.clear();
    world.step(Time::kDefaultFixedDeltaTime);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:start", "new:start"}));
    journal.clear();
    first.setActive(false);
    first.setActive(true);
    world.step(Time::kDefaultFixedDeltaTime);
    // Enabling the object again does not queue another start.
    EXPECT_TRUE(journal.empty()) << "a start runs once";
}

TEST_F(LifecycleTest, DisabledBeforeItsStartStartsWhenEnabledAgain) {
    GameObject& a = world.createObject("a");
    auto& rec = a.addComponent<Recorder>("a");
    // Disabled after its awake but before any step, so the start is postponed, not lost.
    rec.setEnabled(false);
    world.step(Time::kDefaultFixedDeltaTime);
    rec.setEnabled(true);
    // Drops the enable entry just written, leaving only what the step produces.
    journal.clear();
    world.step(Time::kDefaultFixedDeltaTime);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, CurrentWorldIsTheNewestLiveOneWhateverTheDestructionOrder) {
    std::vector<int> order{0, 1, 2};
    // The order begins sorted, so next_permutation goes through all six destruction orders before
    // it returns false.
    do {
        std::vector<std::unique_ptr<World>> worlds;
        for (int i = 0; i < 3; ++i) {
            worlds.push_back(std::make_unique<World>());
        }
        EXPECT_EQ(World::current(), worlds[2].get());
        for (int gone : order) {
            worlds[static_cast<std::size_t>(gone)].reset();
            // The fixture's world is older than the three made here, so it is the answer once they
            // are all gone.
            World* newest = &world;
            for (const auto& w : worlds) {
                // Worlds were added oldest first, so the last pointer that is not null is the
                // newest one alive. For example, after destroying 2 and then 0, that is world 1.
                newest = w ? w.get() : newest;
            }
            EXPECT_EQ(World::current(), newest) << "after destroying world " << gone;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(World::current(), &world);
}

} // namespace
