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
#include <sys/stat.h>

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
        {"missing", "", "file: cannot be opened: No such file or directory"},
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
            if (c.what != std::string("missing")) {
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

// Counts and sizes that make no sense (negative masses, zero sizes, curves of no or billions of
// segments, integers past an int, an index given as text): each is a fault naming the file and field.
TEST(ContentFileInput, NonsenseCountsAndSizesAreFaults) {
    using nlohmann::json;
    struct Case {
        const char* file;
        const char* pointer;
        json value;
        std::string fault; // a fault that names the entry and says what is wrong
    };
    const json big = 4294967297; // 2^32 + 1: truncated to 1 by a careless read
    const Case cases[] = {
        {"roads.json", "/pieces/3/path/segmentsForCurve", 0,
         "piece 3 path: field \"segmentsForCurve\" is 0, must be 1 to 100"},
        {"roads.json", "/pieces/3/path/segmentsForCurve", 2147483647, "\"segmentsForCurve\" is 2147483647"},
        {"roads.json", "/pieces/3/path/segmentsForCurve", big, "\"segmentsForCurve\" is 4294967297"},
        {"roads.json", "/pieces/3/path/segmentsForCurve", -4, "\"segmentsForCurve\" is -4"},
        {"roads.json", "/pieces/3/art/bounds", {7.16, -3.0, 7.16, 3.0}, "piece 3 art: \"bounds\" must be"},
        {"roads.json", "/pieces/3/art/bounds", {7.16, 3.0, -7.16, -3.0}, "piece 3 art: \"bounds\" must be"},
        {"roads.json", "/pieces/4/FixedPointTypeIndex/0", 7, "piece 4: field \"FixedPointTypeIndex\" is 7"},
        {"roads.json", "/pieces/3/rotation", 1e39, "piece 3: field \"rotation\" is out of range"},
        {"points.json",
         "/pickUpLines/0/children/3/size",
         {0, 0.7},
         "pickUpLines 0 child \"Sign\": field \"size\" is 0, must be 0.01 to 100"},
        {"points.json", "/pickUpLines/0/children/4/size", {0.14, -3.2}, "field \"size\" is -3.2"},
        {"points.json", "/pickUpLines/0/children/0/trigger/size", {3.0, 0}, "trigger: field \"size\" is 0"},
        {"points.json",
         "/pickUpLines/0/children/1/trigger/size",
         {-3.0, 0.3},
         "trigger: field \"size\" is -3"},
        {"points.json", "/pickUpLines/2/index", "2", "pickUpLines 2: field \"index\" is not an integer"},
        {"points.json", "/LocationPoint/textSize", -0.42, "LocationPoint: field \"textSize\" is -0.42"},
        {"points.json", "/LocationPoint/textSize", 0, "LocationPoint: field \"textSize\" is 0"},
        {"points.json", "/LocationPoint/badgeSize", {0, 1.2}, "LocationPoint: field \"badgeSize\" is 0"},
        {"points.json", "/LocationPoint/textColour", "#zzzzzz", "field \"textColour\" is not a colour"},
        {"points.json", "/StartLine/size", {-0.5, 3.0}, "StartLine: field \"size\" is -0.5"},
        {"points.json", "/StartLine/trigger/size", {0, 0}, "StartLine trigger: field \"size\" is 0"},
        {"points.json", "/StartLine/TimeToAnimate", -1, "StartLine: field \"TimeToAnimate\" is -1"},
        {"points.json", "/Finish/trigger/size", {1e9, 3.4}, "Finish trigger: field \"size\" is 1000000000"},
        // Positions: a finish out of the taxi's reach, or a road that starts 2^31 units away, made level 1
        // unwinnable.
        {"points.json",
         "/Finish/trigger/centre",
         {0, 1e6},
         "Finish trigger: field \"centre\" is 1000000, must be -20 to 20"},
        {"points.json", "/Finish/trigger/centre", {0, 25}, "Finish trigger: field \"centre\" is 25"},
        {"points.json",
         "/StartLine/position",
         {0, 0, -2147483648.0},
         "StartLine: field \"position\" is -2147483648"},
        {"roads.json", "/initialGapY", 2147483648.0,
         "file: field \"initialGapY\" is 2147483648, must be 0 to 100"},
        {"roads.json", "/pieces/4/FixedPoints/0", {1e7, 0}, "piece 4: field \"FixedPoints\" is 10000000"},
        {"cities.json",
         "/cities/0/monument/monumentPosition",
         {0, 5e4},
         "field \"monumentPosition\" is 50000"},
        {"cities.json", "/cities/0/monument/monumentScale", 0,
         "city 0 monument: field \"monumentScale\" is 0"},
        {"cities.json", "/cities/4/monument/monumentScale", -1, "field \"monumentScale\" is -1"},
        {"cities.json", "/cities/3/index", "3", "city 3: field \"index\" is not an integer"},
        {"cities.json", "/cities/3/index", 4, "city 3: \"index\" must be 3"},
        {"cities.json", "/secondMonuments/0/city", 4, "second monument: \"city\" must be 0"},
        {"cities.json", "/Location_Index/0", big, "\"Location_Index\" holds an entry that is not an integer"},
        {"destinations.json", "/destinations/1/NormalMonumentScale", 0,
         "destination 1: field \"NormalMonumentScale\" is 0"},
        {"destinations.json", "/destinations/1/index", "1",
         "destination 1: field \"index\" is not an integer"},
        {"traffic_cars.json", "/carMass", -1, "file: field \"carMass\" is -1"},
        {"traffic_cars.json", "/carMass", 0, "file: field \"carMass\" is 0"},
        {"traffic_cars.json", "/carDamping", -1.5, "file: field \"carDamping\" is -1.5"},
        {"traffic_cars.json", "/train/mass", -40, "train: field \"mass\" is -40"},
        {"traffic_cars.json", "/sortingOrder", big, "file: field \"sortingOrder\" is out of range"},
        {"crossings.json", "/laneWidth", 0, "file: field \"laneWidth\" is 0"},
        {"crossings.json", "/areaDepth", -0.6, "file: field \"areaDepth\" is -0.6"},
        {"crossings.json", "/templates/0/halfLength", 1e6, "template 0: field \"halfLength\" is 1000000"},
        {"crossings.json", "/templates/0/halfLength", 0, "template 0: field \"halfLength\" is 0"},
        {"crossings.json", "/templates/0/roadTypes/0", 99, "template 0: field \"roadTypes\" is 99"},
        {"crossings.json", "/templates/0/lanes/0/speed", {-3, 7}, "template 0 lane 0: \"speed\" must be"},
        {"crossings.json", "/templates/0/lanes/0/speed", {3, 1e9}, "template 0 lane 0: \"speed\" must be"},
        {"crossings.json", "/templates/39/speed", {-7, 10}, "template 39: \"speed\" must be"},
        {"crossings.json", "/templates/39/gap", {0, 8}, "template 39: \"gap\" must be"},
        {"cars.json", "/NormalSkidMarkColor/fromAlpha", 2,
         "file NormalSkidMarkColor: field \"fromAlpha\" is 2"},
        {"cars.json", "/NormalSkidMarkColor/toAlpha", -0.5, "field \"toAlpha\" is -0.5"},
    };
    engine::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer + " = " + c.value.dump());
        std::ifstream in(kSourceRoot / "content" / c.file);
        json data = json::parse(in);
        ASSERT_TRUE(data.contains(json::json_pointer(c.pointer)));
        data[json::json_pointer(c.pointer)] = c.value;
        const std::filesystem::path path = dir.path() / c.file;
        std::ofstream(path) << data.dump();
        const ContentErrors errors = loadAs(c.file, path);
        std::string all;
        for (const std::string& message : errors.messages()) {
            all += message + "\n";
        }
        EXPECT_NE(all.find(c.fault), std::string::npos) << all;
    }
}

// A FIFO or a folder where a content file should be: refused at once, not waited on.
TEST(ContentFileInput, WhatIsNotARegularFileIsRefusedAtOnce) {
    engine::test::TempDir dir;
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const std::filesystem::path fifo = dir.path() / name;
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        const ContentErrors errors = loadAs(name, fifo);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.messages().front(), fifo.string() + ": file: is not a regular file");
    }
}

// Names the file system refuses (too long, a symlink loop): content faults naming file and sprite.
TEST(ContentFileInput, ArtNamesTheFileSystemRefusesAreFaultsNotExceptions) {
    engine::test::TempDir art;
    std::filesystem::create_symlink(art.path() / "b.svg", art.path() / "a.svg");
    std::filesystem::create_symlink(art.path() / "a.svg", art.path() / "b.svg");
    SpriteLibrary sprites(art.path());
    const std::string longName(300, 'n');
    EXPECT_FALSE(sprites.get(longName));
    EXPECT_FALSE(sprites.get("a"));
    EXPECT_FALSE(sprites.get(std::string(5000, 'd') + "/x"));
    ContentErrors errors;
    sprites.check(errors);
    std::string all;
    for (const std::string& message : errors.messages()) {
        all += message + "\n";
    }
    EXPECT_NE(all.find("sprite \"" + longName + "\": cannot be opened: File name too long"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find((art.path() / "a.svg").string() +
                       ": sprite \"a\": cannot be opened: Too many levels of symbolic links"),
              std::string::npos)
        << all;
    EXPECT_EQ(errors.messages().size(), 3u) << all;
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
