#pragma once

#include "engine/core/template.h"
#include "level/content/CityContent.h"
#include "level/content/PointContent.h"
#include "level/content/RoadContent.h"
#include "shared/ContentErrors.h"
#include "taxi/TaxiContent.h"
#include "traffic/content/CrossingContent.h"
#include "traffic/content/TrafficCarContent.h"

#include <filesystem>
#include <memory>
#include <vector>

/// All level content: the road, point and city files, and the templates of the level's objects built
/// from them. Load it once at start-up; the templates live as long as it does.
class LevelContent {
public:
    /// Loads content/ and the art under assets/art/ of `rootDir`. Faults go to `errors`.
    static std::unique_ptr<LevelContent> load(const std::filesystem::path& rootDir, ContentErrors& errors);

    /// Cross-checks the loaded content against the level table and the builder's rules.
    void check(ContentErrors& errors) const;

    RoadContent roads;
    PointContent points;
    CityContent cities;
    /// Traffic vehicles and crossings.
    TrafficCarContent trafficCars;
    CrossingContent crossingContent;
    /// Crossing templates 0 to 42.
    std::vector<engine::Template> crossings;
    /// The road and decoration templates as the builder gets them: those that carry a crossing get
    /// its traffic.
    std::vector<engine::Template> roadTemplates, decoTemplates;
    /// Passenger templates.
    std::vector<engine::Template> men;
    /// The templates of the level's objects, as the manager creates them.
    engine::Template car, levelGenerator, roadBuilder, manSpawner, lastDestination, locationGenerator;
    /// The art the content's sprites were loaded from, by name.
    const SpriteLibrary& sprites() const { return *sprites_; }

private:
    LevelContent() = default;
    void makeTemplates();
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<TaxiContent> taxi_;
};
