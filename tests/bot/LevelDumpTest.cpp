#include "bot/LevelDump.h"

#include "shared/ContentErrors.h"
#include "tests/level/content_fixture.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using LevelDumpTest = content_test::ContentFixture;
using nlohmann::json;

std::string roadArt(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "roads/road_%02d", type);
    return name;
}

/// Whether (x, y) lies inside the drawn sprite's box, `slack` units beyond its edges allowed.
bool inside(const json& sprite, float x, float y, float slack) {
    const float a = sprite["rotation"].get<float>() * 3.14159265f / 180.0f;
    const float dx = x - sprite["x"].get<float>();
    const float dy = y - sprite["y"].get<float>();
    // Into the sprite's own axes, measured from its lower left corner.
    const float u =
        dx * std::cos(a) + dy * std::sin(a) + sprite["pivot"][0].get<float>() * sprite["width"].get<float>();
    const float v = -dx * std::sin(a) + dy * std::cos(a) +
                    sprite["pivot"][1].get<float>() * sprite["height"].get<float>();
    return u >= -slack && v >= -slack && u <= sprite["width"].get<float>() + slack &&
           v <= sprite["height"].get<float>() + slack;
}

} // namespace

// The level map draws what the dump lists: each piece's art with its path on it, and every location
// marker's name.
TEST_F(LevelDumpTest, ListsWhatTheBuiltLevelDrawsWithEachPiecesPath) {
    for (const int level : {1, 17, 45, 60}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const json dump = json::parse(dumpLevel(*content_, level, 3));
        const json& drawn = dump["drawn"];
        ASSERT_FALSE(dump["pieces"].empty());
        for (const json& piece : dump["pieces"]) {
            ASSERT_GE(piece["path"].size(), 2u);
            // Its art is drawn by an object of its own (the art's box is not centred on the path).
            bool drawnUnderItsPath = false;
            for (const json& item : drawn) {
                if (item.value("sprite", "") != roadArt(piece["type"])) {
                    continue;
                }
                bool holds = true;
                for (const json& p : piece["path"]) {
                    holds = holds && inside(item, p[0], p[1], 0.05f);
                }
                drawnUnderItsPath = drawnUnderItsPath || holds;
            }
            EXPECT_TRUE(drawnUnderItsPath)
                << "no art of type " << piece["type"] << " under the path of the piece at " << piece["x"]
                << ", " << piece["y"];
        }
        ASSERT_FALSE(dump["markers"].empty());
        for (const json& marker : dump["markers"]) {
            bool named = false;
            for (const json& item : drawn) {
                named = named || item.value("text", "") == marker["name"].get<std::string>();
            }
            EXPECT_TRUE(named) << "marker " << marker["name"];
        }
    }
}

TEST(SpriteLibraryNames, ASpriteIsNamedOnlyByTheLibraryThatLoadedIt) {
    const std::filesystem::path art = content_test::kSourceRoot / "assets" / "art";
    SpriteLibrary library(art);
    const engine::Sprite road = library.get("roads/road_04");
    ASSERT_TRUE(road.valid());
    EXPECT_EQ(library.nameOf(road), "roads/road_04");
    EXPECT_EQ(library.nameOf(library.get("markers/park")), "markers/park");
    EXPECT_EQ(library.nameOf(engine::Sprite::fromSvgFile(art / "roads" / "road_04.svg")), "");
    EXPECT_EQ(library.nameOf(engine::Sprite::white()), "");
    EXPECT_EQ(library.nameOf(engine::Sprite{}), "");
}
