/*
 * Checks the car catalogue from both sides: the shipped data must load with no faults and with its
 * sprites in place, and damaged data must be reported by file, entry and fault. The first test
 * loads straight from the source tree. The second runs a table of single changes through
 * faultsAfter(), which applies one to a parsed copy of the shipped cars.json, loads that copy
 * against the real art and hands back the messages.
 */
#include "garage/CarCatalogue.h"

#include "shared/ContentErrors.h"
#include "tests/level/content_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path& kRoot = content_test::kSourceRoot;

TEST(CarCatalogueTest, ShippedCatalogueLoadsEveryCarWithItsArt) {
    ContentErrors errors;
    auto catalogue = CarCatalogue::load(kRoot, errors);
    // front() is evaluated only when the assertion fails, so an empty list is not read.
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    EXPECT_EQ(catalogue->normal.size(), 18u);
    EXPECT_GE(catalogue->video.size(), 4u);
    EXPECT_EQ(catalogue->vip.size(), 3u);
    for (const auto* family : {&catalogue->normal, &catalogue->video, &catalogue->vip}) {
        for (const CarCatalogue::Car& car : *family) {
            SCOPED_TRACE(car.name);
            EXPECT_TRUE(car.lightOff && car.lightOn && car.shadow);
            EXPECT_FALSE(car.lightOff == car.lightOn);
        }
    }
    ASSERT_EQ(catalogue->vipExtras.size(), 3u);
    EXPECT_TRUE(catalogue->vipExtras[0].decoration);
}

/// Writes the shipped cars.json with one change into a scratch directory and loads it.
std::vector<std::string> faultsAfter(const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(kRoot / "content" / "cars.json");
    nlohmann::json data = nlohmann::json::parse(in);
    change(data);
    // The process id keeps test processes running at the same time out of each other's directory;
    // calls within one process reuse the name, as each removes the directory when done.
    const auto dir = std::filesystem::temp_directory_path() / ("curbside_cars_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "cars.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // load() opens it.
    std::ofstream(file) << data.dump();
    SpriteLibrary sprites(kRoot / "assets" / "art");
    ContentErrors errors;
    CarCatalogue::load(file, sprites, errors);
    std::filesystem::remove_all(dir);
    return errors.messages();
}

TEST(CarCatalogueTest, BadDataNamesFileEntryAndFault) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* expected;
    };
    // IndexMax is exclusive: 19 on page 1 claims ids 9 to 18, but 18 normal cars end at id 17.
    const Case cases[] = {
        {"missing art", [](nlohmann::json& d) { d["normal"][3]["art"] = "cars/nothing"; },
         "cars.json: normal 3: art \"cars/nothing\" gives no sprite"},
        {"id out of order", [](nlohmann::json& d) { d["video"][2]["id"] = 7; },
         "cars.json: video 2: \"id\" must be 2"},
        {"bad colour", [](nlohmann::json& d) { d["vip"][1]["bottomLightColor"] = "teal"; },
         "cars.json: vip 1: field \"bottomLightColor\" is not a colour like #rrggbb"},
        {"missing field", [](nlohmann::json& d) { d["vip"][0].erase("bottomLightPosition"); },
         "cars.json: vip 0: missing field \"bottomLightPosition\""},
        {"page past the cars", [](nlohmann::json& d) { d["pages"][1]["IndexMax"] = 19; },
         "cars.json: page 1: ids 9 to 18 are not cars"},
        {"pages out of order", [](nlohmann::json& d) { std::swap(d["pages"][2], d["pages"][3]); },
         "cars.json: file: \"pages\" must be"},
        {"seventeen normal cars", [](nlohmann::json& d) { d["normal"].erase(17); },
         "cars.json: file: \"normal\" must list the 18 normal cars"},
        {"social car 0", [](nlohmann::json& d) { d["socialCar"] = 0; },
         "cars.json: file: \"socialCar\" must name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto faults = faultsAfter(c.change);
        ASSERT_FALSE(faults.empty());
        // Looks through the whole list, so further faults raised by the same change do not matter;
        // part of the message is enough.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& m) {
            return m.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << faults.front();
    }
}

} // namespace
