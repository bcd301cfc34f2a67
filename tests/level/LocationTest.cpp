/*
 * Checks how location markers lay out, wrap and hand out their names, how passengers pair with
 * pick-up and drop-off points, and how the last destination is placed, described and celebrated.
 * Scene tests first build a level and step the world once, then overwrite the fields that build
 * filled in, so a test's own values have to come after the step. Expected results are mostly
 * derived from the slot index or written as plain numbers, so a wrong slot shows up as a wrong
 * value. Random behaviour is tested by drawing many times and comparing the set of results. Saved
 * preferences such as NormalLocationCount act as hidden inputs and are set just before the call
 * that reads them.
 */
#include "engine/haptics/haptics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "level_fixture.h"
#include "tests/audio/sound_scene.h"

#include <gtest/gtest.h>
#include <set>

using level_test::LevelScene;
using level_test::numberOf;

namespace {

// Builds the least a marker needs: a sprite renderer on the marker's own object and a text on a
// child object, both wired into the component. The world creates the objects, so the returned
// reference is good only while that world keeps them. A null parent puts the marker at the root.
LocationControl& makeMarker(engine::World& world, engine::Transform* parent, TextAllignMent alignment) {
    engine::GameObject& object = world.createObject("Marker", parent);
    auto& marker = object.addComponent<LocationControl>();
    marker.LocationIndiator = object.addComponent<engine::SpriteRenderer>();
    marker.locationText = world.createObject("Text", &object.transform()).addComponent<engine::WorldText>();
    marker.textAllignMent = alignment;
    return marker;
}

} // namespace

class LocationTest : public LevelScene {
protected:
    void SetUp() override {
        LevelScene::SetUp();
        createScene();
        world_->step(1.0f / 60.0f); // the level build sets the city; tests choose their own after it
    }
    engine::World& w() { return *world_; }
};

TEST_F(LocationTest, MarkerTextLayoutByAlignment) {
    // The name stands under the sign (centre (0.95, 0.1), 1.2 across), from the sign's edge on the road
    // side or centred.
    struct Case {
        TextAllignMent alignment;
        engine::HorizontalAlign align;
        float x;
    };
    // The sign spans 0.95 - 0.6 = 0.35 to 0.95 + 0.6 = 1.55, so Left starts the text at 0.35,
    // Right ends it at 1.55 and Middle keeps the centre 0.95.
    const Case cases[] = {{TextAllignMent::Left, engine::HorizontalAlign::Left, 0.35f},
                          {TextAllignMent::Middle, engine::HorizontalAlign::Center, 0.95f},
                          {TextAllignMent::Right, engine::HorizontalAlign::Right, 1.55f}};
    const engine::Sprite sprite = engine::Sprite::white();
    for (const Case& c : cases) {
        LocationControl& marker = makeMarker(w(), nullptr, c.alignment);
        engine::GameObject& sign = w().createObject("Indicator", &marker.transform());
        sign.transform().setLocalPosition({0.95f, 0.1f, 0});
        sign.transform().setLocalScale({1.2f, 1.2f, 1});
        // Replaces the renderer from makeMarker with one on a child, because the layout under test
        // depends on the sign having its own offset and scale.
        marker.LocationIndiator = sign.addComponent<engine::SpriteRenderer>();
        marker.locationText->fontSize = 4;
        // Starts from Center so that the Left and Right cases prove the call writes the alignment
        // itself.
        marker.locationText->alignment = engine::HorizontalAlign::Center;
        marker.setSpriteAndName(sprite, "Name");
        EXPECT_EQ(marker.locationText->text, "Name");
        EXPECT_EQ(marker.locationText->alignment, c.align);
        const engine::Vec3 at = marker.locationText->transform().localPosition();
        // The tolerance absorbs float rounding in the half-width sums; the alignment above needs
        // none and is compared exactly.
        EXPECT_NEAR(at.x, c.x, 1e-5f);
        // One line of 0.4 units at 1.4 em, its top just under the sign's bottom edge (-0.5).
        EXPECT_NEAR(at.y, -0.55f - 0.28f, 1e-5f);
        EXPECT_EQ(marker.LocationIndiator->sprite, sprite);
        // Eight characters wrap into two lines of four, which doubles the block's height to 1.12.
        // Its top stays at -0.55, so the centre drops by 0.56 where one line dropped it by 0.28.
        marker.setSpriteAndName(sprite, "格林威治村咖啡馆");
        EXPECT_NEAR(marker.locationText->transform().localPosition().y, -0.55f - 0.56f, 1e-5f);
    }
    // The value 7 matches none of the alignments used above. Such a marker must leave its text
    // where it was, yet still accept a new name.
    LocationControl& odd = makeMarker(w(), nullptr, static_cast<TextAllignMent>(7));
    odd.locationText->transform().setLocalPosition({1, 1, 0});
    odd.setSpriteAndName(sprite, "X");
    EXPECT_EQ(odd.locationText->transform().localPosition(), (engine::Vec3{1, 1, 0}));
    odd.setLoationName("Y");
    EXPECT_EQ(odd.locationText->text, "Y");
}

TEST(LocationNames, LongNamesBreakIntoEvenLinesOfFourAtMostOrBetweenWords) {
    // Chinese names split into lines whose lengths differ by at most one, the longer ones first:
    // five characters give 3 + 2, seven give 4 + 3 and ten give 4 + 3 + 3. The middle dot counts
    // as a character, so the hospital name splits 4 + 4. Names with spaces break only at a space:
    // "Big Ben" stays whole, and "of" and "de" stay with the word before them. "Café" holds a
    // multi-byte letter, so a change to the wrapping has to keep such characters intact.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"邮局", "邮局"},
        {"第五大道", "第五大道"},
        {"中央公园站", "中央公\n园站"},
        {"第五大道商店", "第五大\n道商店"},
        {"格林威治村咖啡", "格林威治\n村咖啡"},
        {"尼罗河丽思卡尔顿酒店", "尼罗河丽\n思卡尔\n顿酒店"},
        {"米格尔·科托医院", "米格尔·\n科托医院"},
        {"Central Park Cafe", "Central\nPark\nCafe"},
        {"Hyde Park", "Hyde\nPark"},
        {"Big Ben", "Big Ben"},
        {"Statue of Liberty", "Statue of\nLiberty"},
        {"Columbia University", "Columbia\nUniversity"},
        {"Guy's Hospital", "Guy's\nHospital"},
        {"Café de Flore", "Café de\nFlore"},
    };
    for (const auto& [name, wrapped] : cases) {
        EXPECT_EQ(LocationControl::wrapName(name), wrapped) << name;
    }
}

TEST_F(LocationTest, GeneratorNamesMarkersOfTheCityShuffledAndWrapping) {
    struct Case {
        int markers;
        std::vector<std::string> names;
    };
    // Five markers for three names force the list to wrap; two markers for four names leave some
    // names unused, and the two must still differ.
    const Case cases[] = {{5, {"A", "B", "C"}}, {2, {"A", "B", "C", "D"}}};
    for (const Case& c : cases) {
        engine::GameObject& root = w().createObject("Names");
        // The root is inactive while the lists and child markers are filled in. Activating it and
        // stepping the world afterwards lets the generator work on complete data.
        root.setActive(false);
        auto& generator = root.addComponent<LocationGenerator>();
        generator.LondonLocations = c.names;
        // A name taken from this list is not found in c.names, so picking the wrong city's list
        // fails the ASSERT_LT below.
        generator.NewYorkLocations = {"wrong city"};
        generator.locationSprite.clear();
        for (std::size_t k = 0; k < c.names.size(); ++k) {
            generator.Location_Index.push_back(static_cast<std::int32_t>(k));
            // Each sprite gets its own pivot, 0.1 times its slot, so that two slots never compare
            // equal and a sprite parted from its name is noticed.
            generator.locationSprite.push_back(
                engine::Sprite::white().withPivot({0.1f * static_cast<float>(k), 0}));
        }
        std::vector<LocationControl*> placed;
        for (int k = 0; k < c.markers; ++k) {
            placed.push_back(&makeMarker(w(), &root.transform(), TextAllignMent::Left));
        }
        canvas->City = CityName::London;
        root.setActive(true);
        w().step(1.0f / 60.0f);
        const std::size_t n = c.names.size();
        std::set<std::string> firstRound;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const std::string& name = placed[k]->locationText->text;
            // std::find returns the end for an unknown name, which makes the index equal to n. The
            // assertion has to come before the index is used on locationSprite.
            const auto at =
                static_cast<std::size_t>(std::find(c.names.begin(), c.names.end(), name) - c.names.begin());
            ASSERT_LT(at, n) << name;
            // The sprite moves with its name.
            EXPECT_EQ(placed[k]->LocationIndiator->sprite, generator.locationSprite[at]);
            if (k < n) {
                firstRound.insert(name);
            } else {
                // After the first round the shuffled order repeats: with three names, marker 3
                // shows marker 0's name and marker 4 shows marker 1's.
                EXPECT_EQ(name, placed[k - n]->locationText->text);
            }
        }
        // The set drops duplicates, so its size proves that no name repeats before the list is
        // used up: 3 of 5 markers in the first case, 2 of 2 in the second.
        EXPECT_EQ(firstRound.size(), std::min<std::size_t>(n, placed.size()));
    }
}

TEST_F(LocationTest, ShuffleDrawsEveryOrder) {
    auto& generator = *manager->LoGe;
    std::set<std::vector<std::string>> orders;
    // Three names have 3! = 6 orders. With an even shuffle the chance of missing one in 200 draws
    // is vanishingly small, so the exact count below is steady. Both lists are rebuilt in each
    // round, so an order never builds on the previous one.
    for (int k = 0; k < 200; ++k) {
        std::vector<std::string> names{"A", "B", "C"};
        std::vector<std::int32_t> indices{0, 1, 2};
        generator.ReshuffleLocation(names, indices);
        for (std::size_t i = 0; i < 3; ++i) {
            // Names and indices must be permuted together: wherever index 2 lands, the name beside
            // it has to be 'A' + 2, which is "C".
            EXPECT_EQ(names[i], std::string(1, static_cast<char>('A' + indices[i])));
        }
        orders.insert(names);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(LocationTest, PassengersPairWithTheirPointsAndAreAllDifferent) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        // Rebuilding with another seed changes the random choices, while the pairing rules below
        // must hold for each seed.
        buildLists({0, 0, 0, 0, 0, 0, 0, 0, 0}, {3, 4, 3, 4, 3, 4, 3, 4, 3}, seed);
        ManSpawner& spawner = *manager->MS;
        const auto& men = manager->Car->MenToPickUpList;
        // This stops the test on a wrong count, since the loop and men.back() rely on the list
        // being filled.
        ASSERT_EQ(men.size(), 5u);
        std::set<int> templatesUsed;
        for (std::size_t i = 0; i < men.size(); ++i) {
            ManController& man = *men[i];
            // Index, pick-up point and drop-off point share one slot number. Reordering just one
            // of these lists would send a passenger to someone else's stop.
            EXPECT_EQ(man.Index, static_cast<int>(i));
            EXPECT_EQ(man.transform().position(), spawner.PickUpPoints[i]->IC->transform().position());
            EXPECT_EQ(man.transform().rotation(), 90.0f);
            EXPECT_EQ(man.ManDropPoint.get(), spawner.DropOffPoints[i]->IG.get());
            EXPECT_EQ(man.Car.get(), manager->Car.get());
            EXPECT_EQ(man.LDC.get(), manager->LDC.get());
            EXPECT_EQ(man.GCC.get(), canvas);
            EXPECT_EQ(man.transform().parent(), &spawner.transform());
            templatesUsed.insert(numberOf(man.gameObject()));
        }
        // The set keeps one entry per template number, so five entries for five passengers mean
        // that no template was used twice.
        EXPECT_EQ(templatesUsed.size(), 5u);
        // Comparing both ends of the lists also catches a surplus drop-off point, which the loop
        // over the passengers would never reach.
        EXPECT_EQ(men.back()->ManDropPoint.get(), spawner.DropOffPoints.back()->IG.get());
    }
}

// Prepares a destination that can be placed again, with slots 0 to 10 filled from their own index.
// Slot 3, for example, has scale 4, monument position (3, 0, 0), gap (3, 3, 0) and the name "Site
// 3", so one look at a result tells which slot was read.
class LastDestinationTest : public LevelScene {
protected:
    void SetUp() override {
        LevelScene::SetUp();
        createScene();
        world_->step(1.0f / 60.0f); // builds the level, which places the destination once
        destination = manager->LDC.get();
        // The level build has already placed the destination. Clearing the flag reopens it,
        // otherwise the tests' own PlaceLastPosition calls would change nothing.
        destination->set = false;
        destination->gameObject().setActive(true);
        monument = &w().createObject("Monument", &destination->transform());
        monument->addComponent<engine::SpriteRenderer>();
        destination->Monument = *monument;
        destination->LocationName = makeMarker(w(), &destination->transform(), TextAllignMent::Middle);
        for (int i = 0; i < 11; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float f = static_cast<float>(i);
            destination->monumentScale[k] = f + 1;
            destination->monumentPosition[k] = {f, 0, 0};
            destination->locationNamePosition[k] = {0, f, 0};
            destination->locationGap[k] = {f, f, 0};
            destination->monumentSprite[k] = engine::Sprite::white().withPivot({0.05f * f, 0});
            canvas->lastLocation[k] = "Site " + std::to_string(i); // short: one line
        }
        // These lists belong to the ordinary destinations and are picked by the
        // NormalLocationCount preference: 2 selects "Shop".
        destination->NormalMonumentName = {"Post", "Work", "Shop"};
        destination->NormalLocatioinGeneralTypes = {"Office", "Work", "Shop"};
    }
    engine::World& w() { return *world_; }

    LastDestinationControl* destination = nullptr;
    engine::GameObject* monument = nullptr;
};

TEST_F(LastDestinationTest, MonumentOfTheCityAndNewYorksSecond) {
    struct Case {
        int city, shown, index;
    };
    // City 3 uses its own slot even when NewYorkShown is 1. City 0 uses slot 0 at first and slot
    // 10 once NewYorkShown is 1.
    for (const Case& c : {Case{3, 1, 3}, Case{0, 0, 0}, Case{0, 1, 10}}) {
        engine::prefs().setInt("NewYorkShown", c.shown);
        canvas->cityInfoIndex = c.city;
        destination->set = false;
        destination->PlaceLastPosition({10, 20, 0}, 1);
        const float f = static_cast<float>(c.index);
        EXPECT_EQ(destination->savedCityIndex, c.index);
        EXPECT_EQ(monument->transform().localScale(), (engine::Vec3{f + 1, f + 1, f + 1}));
        EXPECT_EQ(monument->transform().localPosition(), (engine::Vec3{f, 0, 0}));
        EXPECT_EQ(monument->getComponent<engine::SpriteRenderer>()->sprite,
                  destination->monumentSprite[static_cast<std::size_t>(c.index)]);
        EXPECT_EQ(destination->LocationName->locationText->text, "Site " + std::to_string(c.index));
        EXPECT_EQ(destination->LocationName->transform().localPosition(), (engine::Vec3{0, f, 0}));
        // The final position is the requested point plus the slot's gap: slot 3 gives (13, 23) and
        // slot 10 gives (20, 30).
        EXPECT_EQ(destination->transform().position(), (engine::Vec3{10 + f, 20 + f, 0}));
    }
}

TEST_F(LastDestinationTest, PlacedOnceAndOrdinaryDestinationsKeepTheSavedIndex) {
    engine::prefs().setInt("NormalLocationCount", 2);
    destination->NormalLocationGap[2] = {1, 2, 0};
    destination->savedCityIndex = 4;
    // Kind 0 reads the ordinary lists at slot 2, so the point moves by that gap from (5, 5) to (6,
    // 7). savedCityIndex is left at 4, because only the city kind writes it.
    destination->PlaceLastPosition({5, 5, 0}, 0);
    EXPECT_EQ(destination->LocationName->locationText->text, "Shop");
    EXPECT_EQ(destination->transform().position(), (engine::Vec3{6, 7, 0}));
    EXPECT_EQ(destination->savedCityIndex, 4);
    // The flag is deliberately not cleared here, so this second call must leave both the position
    // and the name alone, even though it asks for the other kind.
    destination->PlaceLastPosition({50, 50, 0}, 1);
    EXPECT_EQ(destination->transform().position(), (engine::Vec3{6, 7, 0}));
    EXPECT_EQ(destination->LocationName->locationText->text, "Shop");
}

TEST_F(LastDestinationTest, PlacementTypeByKind) {
    destination->PlacementType[6] = 3;
    destination->NormalPlacementType[2] = 1;
    // Kind 1 looks up the index it is given, here 6. Kind 0 ignores that argument and uses the
    // saved count, here 2, so both calls pass 6 and get different answers.
    engine::prefs().setInt("NormalLocationCount", 2);
    EXPECT_EQ(destination->returnPlacementType(1, 6), 3);
    EXPECT_EQ(destination->returnPlacementType(0, 6), 1);
}

TEST_F(LastDestinationTest, PhrasesOfTheLastPassenger) {
    engine::prefs().setInt("NormalLocationCount", 1);
    EXPECT_EQ(destination->LastLocationString(), "快点，我上班要迟到了!");
    engine::prefs().setInt("NormalLocationCount", 0);
    EXPECT_EQ(destination->LastLocationString(), "带我去邮局");

    // Slots 2 to 4 now cover three wordings. School and home have fixed phrases, while the last
    // type is inserted into the sentence itself.
    destination->NormalLocatioinGeneralTypes = {"Office", "Work", "School", "Home", "公园"};
    const std::set<std::string> school = {"送我去学校", "去学校", "快点!我上学要迟到了", "让我们去上学吧",
                                          "带我去学校"};
    const std::set<std::string> home = {"带我回家", "送我回家", "回家", "回家，谢谢", "带我回家吧"};
    const std::set<std::string> built = {"带我 公园", "公园, 请", "带我去 公园", "我们去 公园", "去 公园"};
    struct Case {
        int count;
        const std::set<std::string>* allowed;
    };
    for (const Case& c : {Case{2, &school}, Case{3, &home}, Case{4, &built}}) {
        engine::prefs().setInt("NormalLocationCount", c.count);
        std::set<std::string> seen;
        for (int k = 0; k < 200; ++k) {
            const std::string phrase = destination->LastLocationString();
            EXPECT_TRUE(c.allowed->count(phrase)) << phrase;
            seen.insert(phrase);
        }
        // Five phrases are possible for each type. Asking for four in 200 draws shows real variety
        // without demanding the full set.
        EXPECT_GE(seen.size(), 4u) << c.count;
    }
}

TEST_F(LastDestinationTest, FireworksStartAfterAFifthOfASecondAndRepeat) {
    // The empty builder gives a bare object that does nothing and does not remove itself, so
    // bursts add up and can be counted by name.
    engine::Template spark{"Spark", [](engine::GameObject&) {}};
    destination->MonumentParticle = {&spark};
    destination->savedCityIndex = 2;
    destination->ParticlePadding[2] = {2, 3, 0};
    destination->transform().setPosition({10, 0, 0});
    auto sparks = [&] {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* object : w().objects()) {
            if (object->name() == "Spark") {
                out.push_back(object);
            }
        }
        return out;
    };
    destination->ActivateFireWorks();
    // Six frames are 0.1 seconds, before the 0.2 second delay has passed. Twelve more reach 0.3
    // seconds and show the first burst.
    for (int frame = 0; frame < 6; ++frame) {
        w().step(1.0f / 60.0f);
    }
    EXPECT_TRUE(sparks().empty());
    for (int frame = 0; frame < 12; ++frame) {
        w().step(1.0f / 60.0f);
    }
    ASSERT_EQ(sparks().size(), 1u);
    // Another 1.5 seconds brings the total to 1.8. Exactly two sparks by then means the repeat
    // period is long enough to hold back a third.
    for (int frame = 0; frame < 90; ++frame) {
        w().step(1.0f / 60.0f);
    }
    const auto all = sparks();
    EXPECT_EQ(all.size(), 2u);
    for (engine::GameObject* s : all) {
        const engine::Vec3 p = s->transform().position() - engine::Vec3{10, 0, 0};
        // The spark may appear on either side, hence the absolute value: with a padding of 2 it
        // lies 1.65 to 2.35 from the destination. The height runs from 0 up to the padding's 3.
        EXPECT_GE(std::abs(p.x), 2 - 0.35f - 1e-4f);
        EXPECT_LE(std::abs(p.x), 2 + 0.35f + 1e-4f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 3.0f);
    }
}

TEST(FireworksFeedback, SoundAndTapOnlyWithVibrationOnAndBeforeTheFinish) {
    struct Case {
        int vibration; // stored "Vibration": 0 is on
        bool finished;
        bool expected;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{0, true, false}}) {
        test::SoundScene scene({{"Vibration", c.vibration}});
        auto& taps = scene.services.use(std::make_unique<engine::RecordingHaptics>());
        auto& destination =
            scene.world.createObject("Last Destination").addComponent<LastDestinationControl>();
        destination.Car = *scene.walker;
        scene.walker->LevelComplete = c.finished;
        // Drops whatever the scene played while it was set up, so the count below belongs to this
        // one call.
        scene.recorder->clear();
        destination.PlayParticelEffect();
        const auto played = scene.recorder->oneShots();
        EXPECT_EQ(played.size(), c.expected ? 1u : 0u);
        if (!played.empty()) {
            EXPECT_EQ(played[0].name, "FireWork");
            EXPECT_FLOAT_EQ(played[0].volume, 0.25f);
        }
        EXPECT_EQ(taps.taps().size(), c.expected ? 1u : 0u);
    }
}
