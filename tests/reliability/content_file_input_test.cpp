// Content files with faults: every loader records a fault naming the file and what is wrong, and
// never crashes, whatever the file holds. The fuzz targets content_* found the cases marked below.
#include "core/GameSetup.h"
#include "garage/CarCatalogue.h"
#include "level/content/CityContent.h"
#include "level/content/LevelContent.h"
#include "level/content/PointContent.h"
#include "level/content/RoadContent.h"
#include "shared/ContentErrors.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/level/content_fixture.h"
#include "traffic/content/CrossingContent.h"
#include "traffic/content/TrafficCarContent.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using content_test::kSourceRoot;

/// Loads `path` as the content file `name` with that file's own loader.
ContentErrors loadAs(const std::string& name, const std::filesystem::path& path) {
    static SpriteLibrary sprites(kSourceRoot / "assets" / "art");
    static const TrafficCarContent cars = [] {
        ContentErrors real;
        return TrafficCarContent::load(kSourceRoot / "content" / "traffic_cars.json", sprites, real);
    }();
    const std::filesystem::path real = kSourceRoot / "content";
    ContentErrors errors;
    if (name == "roads.json") {
        RoadContent::load(path, sprites, errors);
    } else if (name == "points.json") {
        PointContent::load(path, sprites, errors);
    } else if (name == "cities.json") {
        CityContent::load(path, real / "destinations.json", sprites, errors);
    } else if (name == "destinations.json") {
        CityContent::load(real / "cities.json", path, sprites, errors);
    } else if (name == "traffic_cars.json") {
        TrafficCarContent::load(path, sprites, errors);
    } else if (name == "crossings.json") {
        CrossingContent::load(path, cars, sprites, errors);
    } else if (name == "cars.json") {
        CarCatalogue::load(path, sprites, errors);
    } else {
        ADD_FAILURE() << "no loader for " << name;
    }
    return errors;
}

const char* const kFiles[] = {"roads.json",        "points.json",    "cities.json", "destinations.json",
                              "traffic_cars.json", "crossings.json", "cars.json"};

TEST(ContentFileInput, EveryLoaderNamesTheFileAndTheFault) {
    struct Case {
        const char* what;
        std::string text;
        /// The fault expected for the file itself; empty: any fault naming the file and an entry.
        std::string fault;
    };
    const Case cases[] = {
        {"missing", "", "file: cannot be opened"},
        {"not JSON", "{ \"pieces\": [", "file: is not a JSON object"},
        {"binary", std::string("\x00\xff\xfe{", 4), "file: is not a JSON object"},
        {"an array", "[1, 2, 3]", "file: is not a JSON object"},
        {"a string", "\"content\"", "file: is not a JSON object"},
        {"nested 100 000 deep", std::string(100000, '['),
         "file: nests lists and objects deeper than 64 levels"},
        {"objects nested deep",
         [] {
             std::string text;
             for (int i = 0; i < 5000; ++i) {
                 text += "{\"a\":";
             }
             return text + "1" + std::string(5000, '}');
         }(),
         "file: nests lists and objects deeper than 64 levels"},
        {"empty object", "{}", ""},
        {"wrong types everywhere",
         R"({"pieces": 1, "normal": "x", "video": {}, "vip": null, "cities": [1], "destinations": true,
             "models": [[]], "pools": 3, "train": [], "crossings": "none", "own": 5, "pickUpLines": {},
             "DropLines": [null], "Decos": [1.5], "LocationPoint": 0, "StartLine": [], "Finish": "x"})",
         ""},
    };
    engine::test::TempDir dir;
    for (const char* name : kFiles) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            const std::filesystem::path path = dir.path() / name;
            std::filesystem::remove(path);
            if (c.fault != "file: cannot be opened") {
                std::ofstream(path, std::ios::binary) << c.text;
            }
            const ContentErrors errors = loadAs(name, path);
            ASSERT_FALSE(errors.empty());
            for (const std::string& message : errors.messages()) {
                // The file as opened, or as the content folder names it ("content/crossings.json").
                const std::string file = message.rfind(path.string() + ": ", 0) == 0
                                             ? path.string()
                                             : std::string("content/") + name;
                EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
                const auto entryEnd = message.find(": ", file.size() + 2);
                EXPECT_NE(entryEnd, std::string::npos) << "no entry named: " << message;
                EXPECT_GT(message.size(), entryEnd + 2) << "no fault named: " << message;
            }
            if (!c.fault.empty()) {
                EXPECT_EQ(errors.messages().front(), path.string() + ": " + c.fault);
            }
        }
    }
}

TEST(ContentFileInput, TheGameFilesLoadWithoutAFault) {
    for (const char* name : kFiles) {
        const ContentErrors errors = loadAs(name, kSourceRoot / "content" / name);
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.messages().front();
    }
}

// A file every loader takes but whose road does not chain: the game stops at start-up naming it,
// instead of building a broken level later.
TEST(ContentFileInput, AFaultOnlyTheCrossChecksSeeStopsTheGameAtStartUp) {
    engine::test::TempDir root;
    std::filesystem::create_directory_symlink(std::filesystem::absolute(kSourceRoot / "assets"),
                                              root.path() / "assets");
    std::filesystem::copy(kSourceRoot / "content", root.path() / "content");
    std::ifstream in(kSourceRoot / "content" / "roads.json");
    nlohmann::json roads = nlohmann::json::parse(in);
    roads["pieces"][4]["exit"] = "L";
    std::ofstream(root.path() / "content" / "roads.json") << roads.dump();

    ContentErrors errors;
    const GameData data = GameData::load(root.path(), errors);
    ASSERT_FALSE(errors.empty());
    for (const std::string& message : errors.messages()) {
        EXPECT_EQ(message.rfind("content/roads.json: level ", 0), 0u) << message;
    }
    EXPECT_NE(errors.messages().front().find("after heading L"), std::string::npos)
        << errors.messages().front();
}

} // namespace
