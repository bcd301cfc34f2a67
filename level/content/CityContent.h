#pragma once

#include "shared/ContentErrors.h"
#include "shared/ContentFields.h"
#include "text/LangMgr.h"

#include <filesystem>
#include <string>
#include <vector>

class LastDestinationControl;
class LocationGenerator;

/// The ten cities (place names, marker sprites, monuments) from content/cities.json and the ordinary
/// destinations from content/destinations.json, handed to the components that show them.
class CityContent {
public:
    struct Monument {
        Phrase name;
        engine::Sprite sprite;
        engine::Vec3 position, namePosition, gap, padding;
        float scale = 1;
        int placement = 0;
    };
    struct Destination {
        Phrase name, kind;
        engine::Sprite sprite;
        engine::Vec3 position, namePosition, gap;
        float scale = 1;
        int placement = 0;
    };

    /// A monument as written.
    struct MonumentEntry {
        int index = -1, city = 0;
        std::string name, nameEng, sprite;
        engine::Vec3 monumentPosition, locationNamePosition, locationGap, ParticlePadding;
        float monumentScale = 1;
        int PlacementType = 0;
    };
    struct CityEntry {
        std::string CityName, displayName, displayNameEng;
        std::vector<std::string> locations, locationsEng;
        MonumentEntry monument;
    };
    /// cities.json as written.
    struct CitiesFile {
        std::vector<std::string> locationSprites;
        std::vector<int> Location_Index;
        std::vector<CityEntry> cities;
        std::vector<MonumentEntry> secondMonuments;
    };
    /// A destination as written.
    struct DestinationEntry {
        std::string NormalMonumentName, NormalMonumentNameEng, NormalLocatioinGeneralTypes,
            NormalLocatioinGeneralTypesEng, NormalMonumentSprite;
        int NormalPlacementType = 0;
        engine::Vec3 NormalMonumentPosition, NormalLocationNamePosition, NormalLocationGap;
        float NormalMonumentScale = 1;
    };
    struct DestinationsFile {
        std::vector<DestinationEntry> destinations;
    };

    /// The two files' field tables, for the schema document.
    static std::vector<SchemaSection> schema();

    static CityContent load(const std::filesystem::path& cities, const std::filesystem::path& destinations,
                            SpriteLibrary& sprites, ContentErrors& errors);

    /// Marker sprites and place names, in the current language.
    void applyTo(LocationGenerator& generator) const;
    /// Monuments (0 to 10) and ordinary destinations, their names in the current language.
    void applyTo(LastDestinationControl& destination) const;

    std::vector<engine::Sprite> locationSprites;
    std::vector<int> locationIndex;
    /// City names as the player reads them, by city index.
    std::vector<Phrase> names;
    /// Place names by city index.
    std::vector<std::vector<Phrase>> locations;
    /// Monuments by monument index (10 is New York's second).
    std::vector<Monument> monuments;
    std::vector<Destination> destinations;
};
