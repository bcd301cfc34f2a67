#include "level/content/CityContent.h"

#include "level/LastDestinationControl.h"
#include "level/LocationGenerator.h"

using nlohmann::json;

namespace {

constexpr const char* kCityNames[] = {"NewYorkCity", "London", "Egypt", "Italy",        "Paris",
                                      "Sydney",      "Moscow", "India", "SanFrancisco", "Brazil"};

CityContent::Monument readMonument(EntryReader& r, SpriteLibrary& sprites, bool needsPlacement) {
    CityContent::Monument m;
    m.name = {r.text("name"), r.text("nameEng")};
    m.sprite = sprites.get(r.text("sprite"));
    m.position = r.vec3("monumentPosition");
    m.namePosition = r.vec3("locationNamePosition");
    m.scale = r.number("monumentScale", 1, 0.01f, 100);
    m.gap = r.vec3("locationGap");
    m.padding = r.vec3("ParticlePadding");
    if (needsPlacement) {
        m.placement = r.integer("PlacementType");
        if (m.placement < 0 || m.placement > 3) {
            r.fault("\"PlacementType\" must be 0 to 3");
        }
    }
    return m;
}

} // namespace

CityContent CityContent::load(const std::filesystem::path& citiesFile,
                              const std::filesystem::path& destinationsFile, SpriteLibrary& sprites,
                              ContentErrors& errors) {
    CityContent content;
    const std::string citiesName = contentFileName(citiesFile);
    const json cities = readContentFile(citiesFile, errors);
    if (!cities.is_null()) {
        EntryReader top(cities, citiesName, "file", errors);
        for (const std::string& name : top.textList("locationSprites")) {
            content.locationSprites.push_back(sprites.get(name));
        }
        content.locationIndex = top.intList("Location_Index");
        for (int index : content.locationIndex) {
            if (index < 0 || static_cast<std::size_t>(index) >= content.locationSprites.size()) {
                top.fault("\"Location_Index\" entry " + std::to_string(index) + " names no location sprite");
            }
        }
        content.monuments.resize(11);
        const json& list = top.child("cities");
        if (!list.is_array() || list.size() != 10) {
            top.fault("\"cities\" must list the ten cities");
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                EntryReader r(list[i], citiesName, "city " + std::to_string(i), errors);
                r.checkIndex(i);
                if (r.text("CityName") != kCityNames[i]) {
                    r.fault(std::string("\"CityName\" should be ") + kCityNames[i]);
                }
                content.names.push_back({r.text("displayName"), r.text("displayNameEng")});
                const std::vector<std::string> places = r.textList("locations");
                const std::vector<std::string> placesEng = r.textList("locationsEng");
                if (places.size() != content.locationIndex.size()) {
                    r.fault("\"locations\" holds " + std::to_string(places.size()) +
                            " names but \"Location_Index\" " + std::to_string(content.locationIndex.size()));
                }
                if (placesEng.size() != places.size()) {
                    r.fault("\"locationsEng\" holds " + std::to_string(placesEng.size()) +
                            " names but \"locations\" " + std::to_string(places.size()));
                }
                std::vector<Phrase>& city = content.locations.emplace_back();
                for (std::size_t p = 0; p < places.size(); ++p) {
                    city.push_back({places[p], p < placesEng.size() ? placesEng[p] : std::string()});
                }
                EntryReader m(r.child("monument"), citiesName, r.name() + " monument", errors);
                m.checkIndex(i);
                content.monuments[i] = readMonument(m, sprites, true);
            }
        }
        bool second = false;
        if (top.has("secondMonuments")) {
            for (const json& entry : top.child("secondMonuments")) {
                EntryReader m(entry, citiesName, "second monument", errors);
                if (m.has("city") && m.integer("city", -1) != 0) {
                    m.fault("\"city\" must be 0: only New York has a second monument");
                }
                if (m.integer("index") == 10) {
                    content.monuments[10] = readMonument(m, sprites, false);
                    content.monuments[10].placement = content.monuments[0].placement;
                    second = true;
                }
            }
        }
        if (!second) {
            top.fault("New York's second monument (index 10) is missing");
        }
    }

    const std::string destinationsName = contentFileName(destinationsFile);
    const json destinations = readContentFile(destinationsFile, errors);
    if (!destinations.is_null()) {
        EntryReader top(destinations, destinationsName, "file", errors);
        const json& list = top.child("destinations");
        if (!list.is_array() || list.size() < 2) {
            top.fault("\"destinations\" must list at least the post office and the workplace");
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                EntryReader r(list[i], destinationsName, "destination " + std::to_string(i), errors);
                r.checkIndex(i);
                Destination d;
                d.name = {r.text("NormalMonumentName"), r.text("NormalMonumentNameEng")};
                d.kind = {r.text("NormalLocatioinGeneralTypes"), r.text("NormalLocatioinGeneralTypesEng")};
                d.placement = r.integer("NormalPlacementType");
                if (d.placement < 0 || d.placement > 3) {
                    r.fault("\"NormalPlacementType\" must be 0 to 3");
                }
                d.sprite = sprites.get(r.text("NormalMonumentSprite"));
                d.position = r.vec3("NormalMonumentPosition");
                d.namePosition = r.vec3("NormalLocationNamePosition");
                d.scale = r.number("NormalMonumentScale", 1, 0.01f, 100);
                d.gap = r.vec3("NormalLocationGap");
                content.destinations.push_back(d);
            }
        }
    }
    return content;
}

void CityContent::applyTo(LocationGenerator& generator) const {
    generator.locationSprite = locationSprites;
    generator.Location_Index = locationIndex;
    std::vector<std::string>* lists[] = {&generator.NewYorkLocations,      &generator.LondonLocations,
                                         &generator.CairoLocations,        &generator.PisaLocations,
                                         &generator.Paris_Locations,       &generator.SydneyLocations,
                                         &generator.MoscowLocations,       &generator.AgraLocations,
                                         &generator.SanFranciscoLocqtions, &generator.BrazilLocations};
    const LangMgr& words = LangMgr::Instance();
    for (std::size_t i = 0; i < locations.size() && i < std::size(lists); ++i) {
        lists[i]->clear();
        for (const Phrase& place : locations[i]) {
            lists[i]->push_back(words.shown(place));
        }
    }
}

void CityContent::applyTo(LastDestinationControl& d) const {
    const std::size_t n = monuments.size();
    d.monumentPosition.resize(n);
    d.locationNamePosition.resize(n);
    d.monumentScale.resize(n);
    d.locationGap.resize(n);
    d.monumentSprite.resize(n);
    d.ParticlePadding.resize(n);
    d.PlacementType.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Monument& m = monuments[i];
        d.monumentPosition[i] = m.position;
        d.locationNamePosition[i] = m.namePosition;
        d.monumentScale[i] = m.scale;
        d.locationGap[i] = m.gap;
        d.monumentSprite[i] = m.sprite;
        d.ParticlePadding[i] = m.padding;
        d.PlacementType[i] = m.placement;
    }
    d.NormalMonumentPosition.clear();
    d.NormalLocationNamePosition.clear();
    d.NormalMonumentScale.clear();
    d.NormalLocationGap.clear();
    d.NormalMonumentSprite.clear();
    d.NormalMonumentName.clear();
    d.NormalPlacementType.clear();
    d.NormalLocatioinGeneralTypes.clear();
    for (const Destination& x : destinations) {
        d.NormalMonumentPosition.push_back(x.position);
        d.NormalLocationNamePosition.push_back(x.namePosition);
        d.NormalMonumentScale.push_back(x.scale);
        d.NormalLocationGap.push_back(x.gap);
        d.NormalMonumentSprite.push_back(x.sprite);
        d.NormalMonumentName.push_back(LangMgr::Instance().shown(x.name));
        d.NormalPlacementType.push_back(x.placement);
        d.NormalLocatioinGeneralTypes.push_back(LangMgr::Instance().shown(x.kind));
    }
}
