/*
 * Loads the level's JSON files and art into one LevelContent and derives the templates the level
 * is built from. load() reads the files in dependency order and then runs makeTemplates(), whose
 * build functions run later, when a template is instantiated. Several of those functions capture
 * `this` and hand out pointers into the member vectors, so the object must stay alive, and its
 * vectors unchanged, while they are in use. check() is a separate pass that load() does not run:
 * it walks the level table over the loaded road pieces and reports what does not fit.
 */
#include "level/content/LevelContent.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "level/GenerateRoad.h"
#include "level/LastDestinationControl.h"
#include "level/LevelGenerator.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "level/ManSpawner.h"
#include "taxi/TargetWalker.h"
#include "traffic/EnemyCarDetector.h"

#include <cmath>

namespace {

// Compares x and y with a tolerance of 0.001 and ignores z, so 2.0004 matches 2 but 2.002 does
// not.
bool near(engine::Vec3 a, engine::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

} // namespace

std::unique_ptr<LevelContent> LevelContent::load(const std::filesystem::path& rootDir,
                                                 ContentErrors& errors) {
    // The constructor is private, so std::make_unique cannot reach it. Being on the heap also
    // fixes the address that the build functions keep as `this`.
    std::unique_ptr<LevelContent> content(new LevelContent());
    // Must exist before the loaders below run, since each of them is handed this library.
    content->sprites_ = std::make_unique<SpriteLibrary>(rootDir / "assets" / "art");
    const std::filesystem::path dir = rootDir / "content";
    content->roads = RoadContent::load(dir / "roads.json", *content->sprites_, errors);
    content->points = PointContent::load(dir / "points.json", *content->sprites_, errors);
    content->cities =
        CityContent::load(dir / "cities.json", dir / "destinations.json", *content->sprites_, errors);
    // Has to come before the crossings, whose loader takes the traffic cars as an argument.
    content->trafficCars = TrafficCarContent::load(dir / "traffic_cars.json", *content->sprites_, errors);
    content->crossingContent =
        CrossingContent::load(dir / "crossings.json", content->trafficCars, *content->sprites_, errors);
    // Copies from all the content above, so it comes last. The result is returned even when faults
    // were found, so callers must look in `errors` rather than test for null.
    content->makeTemplates();
    return content;
}

void LevelContent::makeTemplates() {
    crossings = crossingContent.templates();
    // Road types 46 to 48 and decoration 4 carry their own crossing.
    auto withTraffic = [this](const engine::Template& base, const std::string& key) {
        // base.build is copied into the closure before out.build is replaced, so the new function
        // calls the earlier one and not itself. The crossing is added last, onto a root whose
        // parts are already built.
        engine::Template out = base;
        out.build = [build = base.build, key, this](engine::GameObject& root) {
            build(root);
            crossingContent.buildOwnCrossing(key, root);
        };
        return out;
    };
    roadTemplates = roads.templates();
    // A list of 46 or fewer templates is left as it is. The key is the text handed to
    // buildOwnCrossing(): type 46 asks for "road 46".
    for (std::size_t t = 46; t < roadTemplates.size(); ++t) {
        roadTemplates[t] = withTraffic(roadTemplates[t], "road " + std::to_string(t));
    }
    // points.Decos keeps the plain templates. Only this copy gets the traffic, so the road builder
    // has to be given the copy.
    decoTemplates = points.Decos;
    if (decoTemplates.size() > 4) {
        decoTemplates[4] = withTraffic(decoTemplates[4], "deco 4");
    }
    taxi_ = TaxiContent::load(*sprites_);
    men = taxi_->men;
    car = taxi_->car;
    // The taxi's horn rays start at its "Horn Detector" child.
    car.build = [build = taxi_->car.build](engine::GameObject& root) {
        // The children can be searched only after the taxi's own build has created them.
        // taxi_->car keeps the unwrapped function.
        build(root);
        for (engine::Transform* child : root.transform().children()) {
            if (child->gameObject().name() == "Horn Detector") {
                child->gameObject().addComponent<EnemyCarDetector>().Car = root.getComponent<TargetWalker>();
            }
        }
    };
    levelGenerator = {"Level Generator",
                      [](engine::GameObject& root) { root.addComponent<LevelGenerator>(); }};
    roadBuilder = {"Roads", [this](engine::GameObject& root) {
                       auto& road = root.addComponent<GenerateRoad>();
                       // Yields the addresses of the member vectors' elements in order, so a
                       // position in the list still equals the template's number. Resizing or
                       // reassigning those vectors afterwards would leave the pointers dangling.
                       auto pointers = [](const std::vector<engine::Template>& list) {
                           std::vector<const engine::Template*> out;
                           out.reserve(list.size());
                           for (const auto& t : list) {
                               out.push_back(&t);
                           }
                           return out;
                       };
                       road.Roads = pointers(roadTemplates);
                       road.crossings = pointers(crossings);
                       road.pickUpLines = pointers(points.pickUpLines);
                       road.DropLines = pointers(points.DropLines);
                       road.Decos = pointers(decoTemplates);
                       road.LocationPoint = &points.LocationPoint;
                       road.initialGapY = roads.initialGapY();
                       road.Bridges = roads.bridges();
                   }};
    manSpawner = {"Man Spawner", [this](engine::GameObject& root) {
                      auto& spawner = root.addComponent<ManSpawner>();
                      // Drops whatever the spawner starts with, so the list holds the passenger
                      // templates and nothing else.
                      spawner.Men.clear();
                      for (const auto& t : men) {
                          spawner.Men.push_back(&t);
                      }
                  }};
    lastDestination = {"Last Destination", [this](engine::GameObject& root) {
                           // Switched off before anything is added, and nothing in this template
                           // switches it on again.
                           root.setActive(false);
                           root.setTag("LastDestination");
                           auto& destination = root.addComponent<LastDestinationControl>();
                           cities.applyTo(destination);
                           engine::GameObject& monument =
                               root.world().createObject("Monument", &root.transform());
                           monument.addComponent<engine::SpriteRenderer>().setSortingOrder(9);
                           destination.Monument = monument;
                           // Reuses the location marker template, whose build adds the
                           // LocationControl fetched below.
                           engine::GameObject& sign =
                               root.world().instantiate(points.LocationPoint, &root.transform());
                           destination.LocationName = sign.getComponent<LocationControl>();
                           if (destination.LocationName) {
                               destination.LocationName->textAllignMent = TextAllignMent::Middle;
                           }
                       }};
    locationGenerator = {"Location Generator", [this](engine::GameObject& root) {
                             cities.applyTo(root.addComponent<LocationGenerator>());
                         }};
}

void LevelContent::check(ContentErrors& errors) const {
    const std::string roadsFile = "roads.json";
    const auto& pieces = roads.pieces();
    // Joints: a piece's path starts at -placeGap and ends at nextPlaceGap, so chained paths meet.
    for (const RoadContent::Piece& piece : pieces) {
        // A path with fewer than two nodes is passed over. For a placeGap of (0, 5) and a
        // nextPlaceGap of (0, 6), the path must run from (0, -5) to (0, 6).
        const auto& nodes = piece.path.nodes;
        if (nodes.size() >= 2) {
            if (!near(nodes.front().position, -piece.points.placeGap)) {
                errors.add(roadsFile, "piece " + std::to_string(piece.type),
                           "path does not start at -placeGap");
            }
            if (!near(nodes.back().position, piece.points.nextPlaceGap)) {
                errors.add(roadsFile, "piece " + std::to_string(piece.type),
                           "path does not end at nextPlaceGap");
            }
        }
    }
    const LevelGenerator table;
    const int types = static_cast<int>(pieces.size());
    // Carries `heading` across one piece. After a mismatch the piece's exit is still taken, so one
    // bad joint is reported once instead of upsetting the pieces after it. An unknown type leaves
    // the heading as it was.
    auto follow = [&](std::string& heading, int type, int level, const char* where) {
        if (type < 0 || type >= types) {
            errors.add("level table", "level " + std::to_string(level),
                       "road type " + std::to_string(type) + " has no template");
            return false;
        }
        const RoadContent::Piece& piece = pieces[static_cast<std::size_t>(type)];
        if (piece.entry != heading) {
            errors.add(roadsFile, "level " + std::to_string(level) + " " + where,
                       "piece " + std::to_string(type) + " enters " + piece.entry + " after heading " +
                           heading);
        }
        heading = piece.exit;
        return true;
    };
    for (int level = 1; level <= 60; ++level) {
        // Each level has two neighbouring lists, road types and then crossing codes: level 1 uses
        // 0 and 1, level 60 uses 118 and 119. The code list must be at least as long as the type
        // list, because both are read with the same index.
        const auto& typeList = table.RoadTypes[static_cast<std::size_t>(2 * level - 2)];
        const auto& codeList = table.RoadTypes[static_cast<std::size_t>(2 * level - 1)];
        std::string heading = "U";
        // The first entry is judged as if a piece of type 0 came before it.
        int previous = 0;
        for (std::size_t i = 0; i < typeList.size(); ++i) {
            const int type = typeList[i];
            // A turn gets a connector only when the piece before it is not a turn. The connector
            // is followed first, so the turn is tested against the connector's exit.
            if (GenerateRoad::isTurnType(type) && !GenerateRoad::isTurnType(previous)) {
                follow(heading, GenerateRoad::connectorFor(type), level, "connector");
            }
            follow(heading, type, level, "table");
            previous = type;
            const int code = codeList[i];
            // These codes skip the template test below.
            const bool none =
                code == 0 || code == 3 || code == 4 || code == 75 || code == 76 || code == 80 || code == 81;
            // The largest template index the code calls for, which is the code itself unless a
            // case below changes it. With 42 templates (0 to 41), code 39 reaches 40 and passes,
            // while code 40 reaches 42 and is reported.
            int highest = code;
            if (code == 1 || code == 2) {
                highest = code == 1 ? 1 : 3;
            } else if (code == 5) {
                highest = 4;
            } else if (code == 39 || code == 40) {
                highest = code == 39 ? 40 : 42;
            }
            if (!none && highest >= static_cast<int>(crossings.size())) {
                errors.add("level table", "level " + std::to_string(level),
                           "crossing code " + std::to_string(code) + " has no crossing template");
            }
        }
        // Each ending starts from a copy of the heading, so the three do not affect one another or
        // the test after the loop.
        for (const auto& ending : {std::vector<int>{0, 0, 0}, {4, 2, 2, 2}, {7, 3, 3, 3}}) {
            std::string h = heading;
            for (int type : ending) {
                follow(h, type, level, "ending");
            }
        }
        if (heading != "U") {
            errors.add(roadsFile, "level " + std::to_string(level),
                       "the table's road ends heading " + heading + ", the last destination needs U");
        }
    }
    // PointContent::load() also reports short lists, but it returns early with empty ones when the
    // file yields no data. This test covers that case too.
    for (auto [list, name] : {std::pair{&points.pickUpLines, "pickUpLines"},
                              {&points.DropLines, "DropLines"},
                              {&points.Decos, "Decos"}}) {
        if (list->size() < 5) {
            errors.add("points.json", name, "needs templates 0 to 4");
        }
    }
    if (cities.locations.size() != 10) {
        errors.add("cities.json", "cities", "needs ten cities");
    }
    for (std::size_t i = 0; i < cities.locations.size(); ++i) {
        if (cities.locations[i].size() < 8) {
            errors.add("cities.json", "city " + std::to_string(i), "needs at least eight place names");
        }
    }
    sprites_->check(errors);
}
