/*
 * Builds real levels from the shipped content and measures the result: roads that join up, markers
 * that stay near the road, names that fit the screen, and a bridge where a road crosses itself.
 * ContentFixture supplies the loaded content and buildLevel(), which fills a fresh world; the
 * tests then read the road's build record beside its child objects, so the two must list the
 * pieces in the same order. A separate test damages copies of the files to check the error
 * messages. Worlds are made with fixed seeds, so a failing level can be built again.
 */
#include "level/content/LevelContent.h"

#include "bot/LevelDump.h"
#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_raster.h"
#include "engine/render/world_text.h"
#include "engine/store/pref_store.h"
#include "level/BridgeDeck.h"
#include "level/GenerateRoad.h"
#include "level/LevelGenerator.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "taxi/TargetWalker.h"
#include "tests/level/content_fixture.h"
#include "text/LangMgr.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using content_test::kSourceRoot;

using LevelContentTest = content_test::ContentFixture;

// Leaves z out: pieces have to meet in the plane, whatever their depth.
bool near(engine::Vec3 a, engine::Vec3 b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

} // namespace

// The start-up checks include the joints of every piece and the headings of every table level's chain;
// the chain's positions are the next test's.
TEST_F(LevelContentTest, FilesLoadAndPassEveryStartUpCheck) {
    // Reports each message as its own failure, so one run lists the faults together instead of
    // stopping at the first.
    for (const std::string& message : errors_->messages()) {
        ADD_FAILURE() << message;
    }
    ContentErrors checks;
    content_->check(checks);
    for (const std::string& message : checks.messages()) {
        ADD_FAILURE() << message;
    }
}

TEST_F(LevelContentTest, EveryTableLevelBuildsAContinuousRoad) {
    for (int level = 1; level <= 60; ++level) {
        // A level's random choices depend on the seed, so 60 levels with three seeds give 180
        // roads.
        for (std::uint64_t seed : {1u, 7u, 42u}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            engine::World world(engine::World::Options{.seed = seed});
            GameManager& manager = buildLevel(world, level);
            const GenerateRoad& road = *manager.RG;
            const auto& children = road.transform().children();
            const auto& record = road.record();
            // One object per recorded piece; the marker test relies on this when it uses a child's
            // index to look up its piece.
            ASSERT_EQ(children.size(), record.pieces.size());
            // Children are the pieces in driving order: table entries with their connectors, then the ending.
            const LevelGenerator& lg = *manager.LG;
            // Counts table entries alone. Connectors and the ending are passed over, so the table
            // pieces must follow RoadType in order, and the check after the loop finds entries
            // that were never built.
            std::size_t entry = 0;
            for (const auto& piece : record.pieces) {
                if (piece.kind == GenerateRoad::BuildRecord::PieceKind::Table) {
                    ASSERT_LT(entry, lg.RoadType.size());
                    EXPECT_EQ(piece.type, lg.RoadType[entry]);
                    ++entry;
                }
            }
            EXPECT_EQ(entry, lg.RoadType.size());
            engine::Vec3 previousEnd;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const PathPoints* points = children[i]->gameObject().getComponent<PathPoints>();
                ASSERT_NE(points, nullptr);
                FollowPath* path = points->m_pathController.get();
                ASSERT_NE(path, nullptr);
                // The first and last samples are the ends of the piece's path, so a road without
                // gaps has each front where the previous back was.
                const auto samples = path->GetBerzierPoints(path->segmentsForCurve);
                ASSERT_GE(samples.size(), 2u);
                if (i > 0) {
                    EXPECT_TRUE(near(samples.front(), previousEnd, 1e-3f)) << "piece " << i;
                }
                previousEnd = samples.back();
            }
            // Points and crossings stand on or beside their piece.
            auto nearestPiece = [&](engine::Vec3 p) {
                // Distance is taken to the pieces' own positions, not to their curves.
                float best = 1e9f;
                for (engine::Transform* child : children) {
                    best = std::min(best, (child->position() - p).length());
                }
                return best;
            };
            for (const auto* list :
                 {&record.pickUps, &record.dropOffs, &record.crossings, &record.decorations}) {
                for (const auto& placed : *list) {
                    ASSERT_TRUE(placed.object);
                    EXPECT_LT(nearestPiece(placed.object->transform().position()), 0.75f);
                }
            }
            ASSERT_TRUE(record.finish);
        }
    }
}

TEST_F(LevelContentTest, DumpIsTheSameForTheSameSeed) {
    const std::string a = dumpLevel(*content_, 20, 5);
    EXPECT_EQ(a, dumpLevel(*content_, 20, 5));
    EXPECT_NE(a.find("\"tableLevel\":20"), std::string::npos);
    // The table ends at 60 and later levels go round its last 40, so level 61 uses entry 21.
    EXPECT_NE(dumpLevel(*content_, 61, 5).find("\"tableLevel\":21"), std::string::npos);
}

TEST(LevelContentErrors, ABadFileNamesTheFileTheEntryAndTheFault) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "curbside_bad_content";
    std::filesystem::create_directories(dir / "content");
    for (const char* name : {"points.json", "cities.json", "destinations.json"}) {
        // overwrite_existing lets the copy succeed when an interrupted run has left the directory
        // behind.
        std::filesystem::copy_file(kSourceRoot / "content" / name, dir / "content" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::ifstream in(kSourceRoot / "content" / "roads.json");
    nlohmann::json roads = nlohmann::json::parse(in);
    // Two faults in different pieces show that loading goes on after the first one and collects
    // both.
    roads["pieces"][12].erase("placeGap");
    roads["pieces"][30]["FixedPoints"] = "left";
    std::ofstream(dir / "content" / "roads.json") << roads.dump();
    ContentErrors errors;
    LevelContent::load(dir, errors);
    const std::string file = "roads.json";
    EXPECT_NE(std::find(errors.messages().begin(), errors.messages().end(),
                        file + ": piece 12: missing field \"placeGap\""),
              errors.messages().end());
    EXPECT_NE(std::find(errors.messages().begin(), errors.messages().end(),
                        file + ": piece 30: field \"FixedPoints\" is not a list"),
              errors.messages().end());
    // Column 4 is the o of not: the parser takes n for the start of null and fails at the next
    // character. roads.json is still damaged, so the message is looked up among others.
    std::ofstream(dir / "content" / "cities.json") << "{ not json }";
    ContentErrors broken;
    LevelContent::load(dir, broken);
    EXPECT_NE(std::find(broken.messages().begin(), broken.messages().end(),
                        "cities.json:1:4: syntax error while parsing object key - invalid literal"),
              broken.messages().end());
    std::filesystem::remove_all(dir);
}

// Every name the content gives (cities, places, landmarks, destinations and their kinds) and every word
// of the word table is there in both languages, and the fonts draw each of its characters.
TEST_F(LevelContentTest, EveryTextHasBothLanguagesAndEveryGlyphIsDrawn) {
    const CityContent& cities = content_->cities;
    std::vector<std::pair<std::string, Phrase>> texts;
    for (std::size_t i = 0; i < cities.names.size(); ++i) {
        texts.emplace_back("city " + std::to_string(i), cities.names[i]);
        for (const Phrase& place : cities.locations[i]) {
            texts.emplace_back("place of city " + std::to_string(i), place);
        }
    }
    for (const CityContent::Monument& m : cities.monuments) {
        texts.emplace_back("landmark", m.name);
    }
    for (const CityContent::Destination& d : cities.destinations) {
        texts.emplace_back("destination", d.name);
        texts.emplace_back("destination kind", d.kind);
    }
    LangMgr& words = LangMgr::Instance();
    words.init();
    for (const auto& [key, text] : words.cn) {
        // at() throws when a Chinese word has no English entry, so a missing translation fails the
        // test at this point.
        texts.emplace_back("word " + key, Phrase{text, words.eng.at(key)});
    }
    // Guards against content that loads nearly empty, which would let the loop below pass without
    // checking much.
    ASSERT_GT(texts.size(), 250u);
    for (const auto& [what, phrase] : texts) {
        for (const std::string& form : {phrase.cn, phrase.eng}) {
            SCOPED_TRACE(what + ": \"" + form + "\"");
            ASSERT_FALSE(form.empty());
            EXPECT_EQ(engine::rasterizeText({.text = form, .pixelSize = 40}).unknownGlyphs, 0);
        }
    }
}

TEST_F(LevelContentTest, MarkerNamesBesideAStraightRoadStayInsideThePortraitView) {
    // The camera follows the taxi, so beside an upright straight piece it shows the piece's x plus or
    // minus half of the 9 units a 9:16 screen is wide.
    constexpr float kHalfView = 4.5f;
    constexpr float kPixelsPerUnit = 100;
    int checked = 0;
    for (int run = 0; run < 120; ++run) {
        // Runs 0 to 59 take levels 1 to 60 in Chinese and runs 60 to 119 the same levels in
        // English; run 75 is level 16 in English.
        const int level = run % 60 + 1;
        const bool english = run >= 60;
        SCOPED_TRACE("level " + std::to_string(level) + (english ? " in English" : " in Chinese"));
        engine::prefs().setInt(LangMgr::kLanguageKey, english ? 1 : 0);
        // The language is switched before the level is built so that its signs are written in it.
        LangMgr::Instance().useStoredLanguage();
        engine::World world(engine::World::Options{.seed = 3});
        GameManager& manager = buildLevel(world, level);
        const GenerateRoad& road = *manager.RG;
        const auto& children = road.transform().children();
        const auto& pieces = road.record().pieces;
        for (engine::Transform* child : manager.LoGe->transform().children()) {
            const LocationControl* marker = child->gameObject().getComponent<LocationControl>();
            if (!marker || !marker->locationText || !marker->LocationIndiator) {
                continue;
            }
            const engine::Vec3 badge = marker->LocationIndiator->transform().position();
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < children.size(); ++i) {
                if ((children[i]->position() - badge).length() <
                    (children[nearest]->position() - badge).length()) {
                    nearest = i;
                }
            }
            // The sign counts only if its nearest piece is type 0 and unturned, and the badge lies
            // within 3.5 units across and 4.2 along it. At a turn the camera's x would differ from
            // the piece's, and the limits below would not apply.
            const engine::Vec3 piece = children[nearest]->position();
            // Only signs beside the piece's run: a turn's fixed sign may stand nearer a straight's end.
            if (pieces[nearest].type != 0 || children[nearest]->rotation() != 0 ||
                std::abs(badge.x - piece.x) > 3.5f || std::abs(badge.y - piece.y) > 4.2f) {
                continue;
            }
            const engine::WorldText& text = *marker->locationText;
            const engine::TextImage image =
                engine::rasterizeText({.text = text.text,
                                       .pixelSize = text.fontSize / 10 * kPixelsPerUnit,
                                       .align = text.alignment});
            // Pixels go back to world units: an image 250 pixels wide spans 2.5 units.
            const float width = static_cast<float>(image.width) / kPixelsPerUnit;
            const float pivot = text.alignment == engine::HorizontalAlign::Left    ? 0.0f
                                : text.alignment == engine::HorizontalAlign::Right ? 1.0f
                                                                                   : 0.5f;
            // The pivot is the share of the text left of its position: 2.5 units, right-aligned at
            // x = 4, run from 1.5 to 4.
            const float left = text.transform().position().x - pivot * width;
            const float centre = piece.x;
            EXPECT_GE(left, centre - kHalfView) << text.text;
            EXPECT_LE(left + width, centre + kHalfView) << text.text;
            // The name stands under its sign, clear of it.
            const float top =
                text.transform().position().y + static_cast<float>(image.height) / kPixelsPerUnit / 2;
            // The sign's lower edge is half its height below the centre; an overlap of 0.05 is let
            // through.
            EXPECT_LE(top, badge.y - marker->LocationIndiator->transform().lossyScale().y / 2 + 0.05f)
                << text.text;
            ++checked;
        }
    }
    // The language is stored outside the worlds, so it is set back for the tests that follow.
    engine::prefs().setInt(LangMgr::kLanguageKey, 0);
    LangMgr::Instance().useStoredLanguage();
    // Proves that the filters above let enough signs through for the test to mean something.
    EXPECT_GT(checked, 60);
}

// Level 50 runs its road over itself: a bridge deck covers the place where the two stretches cross,
// in every level that repeats table level 50 and in no other; it hides what drives below until the taxi
// comes to the stretch over it, and is under the taxi from then on.
TEST_F(LevelContentTest, TheRoadThatRunsOverItselfDoesSoOnABridge) {
    for (int level : {49, 50, 51, 90, 130}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::World world(engine::World::Options{.seed = 3});
        GameManager& manager = buildLevel(world, level);
        const GenerateRoad& road = *manager.RG;
        const auto& bridges = road.record().bridges;
        // Level 50 and its repeats 90 and 130 leave 10; 49 and 51 leave 9 and 11. Level 10 would
        // leave 10 as well, so the rule fits this list and not the low levels.
        if (level % 40 != 10) {
            EXPECT_TRUE(bridges.empty());
            continue;
        }
        ASSERT_EQ(bridges.size(), 1u);
        engine::GameObject& deckObject = *bridges[0];
        const auto* deck = deckObject.getComponent<BridgeDeck>();
        ASSERT_NE(deck, nullptr);
        const engine::SpriteRenderer& art = *deck->Deck;
        ASSERT_TRUE(art.sprite);
        // Where the stretch over the bridge comes nearest the road before it (the crossing point).
        const auto& pieces = road.transform().children();
        auto pointsOf = [&](std::size_t i) {
            FollowPath& path = *pieces[i]->gameObject().getComponent<PathPoints>()->m_pathController;
            return path.GetBerzierPoints(path.segmentsForCurve);
        };
        const auto over = pointsOf(static_cast<std::size_t>(deck->OverPiece));
        float nearest = 1e9f;
        engine::Vec3 crossing;
        // Stops before the two pieces ahead of the bridge stretch, since road joined to it comes
        // close without crossing. With OverPiece 7 the pieces 0 to 4 are searched.
        for (std::size_t i = 0; i + 2 < static_cast<std::size_t>(deck->OverPiece); ++i) {
            for (const engine::Vec3& p : pointsOf(i)) {
                for (const engine::Vec3& q : over) {
                    if (engine::distance(p, q) < nearest) {
                        nearest = engine::distance(p, q);
                        crossing = (p + q) * 0.5f;
                    }
                }
            }
        }
        EXPECT_LT(nearest, 1.0f) << "the stretches cross";
        const engine::Vec3 at = deckObject.transform().position();
        const engine::Vec2 size = art.sprite.size();
        // The crossing must lie more than one unit inside the deck's edges: on a deck 6 wide, less
        // than 2 from its centre.
        EXPECT_LT(std::abs(crossing.x - at.x), size.x / 2 - 1.0f) << "the deck covers the crossing";
        EXPECT_LT(std::abs(crossing.y - at.y), size.y / 2 - 1.0f) << "the deck covers the crossing";
        TargetWalker& taxi = *manager.Car;
        const int taxiOrder = taxi.gameObject().getComponent<engine::SpriteRenderer>()->sortingOrder();
        EXPECT_GT(art.sortingOrder(), taxiOrder) << "the road below runs under the deck";
        EXPECT_GT(art.sortingOrder(), 12) << "and so do the cars on it";
        taxi.nextRoad = deck->OverPiece + 1; // on the stretch over the bridge
        // The deck takes its new order in a frame, so one step comes between setting nextRoad and
        // reading the order.
        world.step(1.0f / 60.0f);
        EXPECT_LT(art.sortingOrder(), taxiOrder) << "the taxi drives on the deck";
    }
}
