/*
 * Turns the two JSON content files into game data and hands it to the level's components. The
 * static field tables bind each JSON key to a member of an entry struct and carry the text for the
 * schema. load reads the files through these tables into the entry structs, checks what the tables
 * don't, and converts the entries into sprites, phrases and monuments. The applyTo overloads then
 * copy the result into the generator and the last destination, choosing the language at that
 * moment. List position is the identity throughout: city i, its places and monument i belong
 * together.
 */
#include "level/content/CityContent.h"

#include "level/LastDestinationControl.h"
#include "level/LocationGenerator.h"

using nlohmann::json;

namespace {

// The position here is the city index. load checks the file's order against it, and the list of
// generator members in applyTo must follow the same order.
constexpr const char* kCityNames[] = {"NewYorkCity", "London", "Egypt", "Italy",        "Paris",
                                      "Sydney",      "Moscow", "India", "SanFrancisco", "Brazil"};

using C = CityContent;

/// The fields every monument has; a city's own also has its placement.
template <class Table> Table& monumentRows(Table& table) {
    using M = C::MonumentEntry;
    // Returns the table it was given, so a caller can chain further rows onto the shared ones, as
    // monumentFields does with the placement.
    return table.text("name", &M::name, "the HUD's `lastLocation[index]`, Chinese")
        .text("nameEng", &M::nameEng, "the same in English")
        .text("sprite", &M::sprite, "`monumentSprite`: the monument's art")
        .unread("spriteSize", "vector", "world units at scale 1, pivot at the sprite's centre")
        .position("monumentPosition", &M::monumentPosition, "`monumentPosition`")
        .position("locationNamePosition", &M::locationNamePosition, "`locationNamePosition`")
        .number("monumentScale", &M::monumentScale, 0.01f, 100, "`monumentScale`")
        .position("locationGap", &M::locationGap,
                  "`locationGap`: offset of the last destination's object from the last drop-off point's "
                  "`DropPoint`")
        .position("ParticlePadding", &M::ParticlePadding, "`ParticlePadding`");
}

const FieldTable<C::MonumentEntry>& monumentFields() {
    using M = C::MonumentEntry;
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The other tables work the same way.
    static const auto table = [] {
        FieldTable<M> t("cities.json monument");
        // The table needs a name here because monumentRows takes a non-const reference, which a
        // temporary can't bind to. The index may be left out; load accepts the struct's default of
        // -1 as "not written".
        t.integer("index", &M::index, "the monument index: the city's own", FieldTable<M>::Optional);
        monumentRows(t).integer("PlacementType", &M::PlacementType, 0, 3,
                                "`PlacementType`: how the road ends");
        return t;
    }();
    return table;
}

const FieldTable<C::MonumentEntry>& secondMonumentFields() {
    using M = C::MonumentEntry;
    static const auto table = [] {
        FieldTable<M> t("cities.json second monument");
        t.integer("city", &M::city, "the city: 0, only New York has one", FieldTable<M>::Optional)
            .integer("index", &M::index, "the monument index, 10; it takes New York's `PlacementType`");
        // No placement row follows, since load gives this monument the placement of the city's
        // first one.
        monumentRows(t);
        return t;
    }();
    return table;
}

const FieldTable<C::CityEntry>& cityFields() {
    using E = C::CityEntry;
    static const auto table =
        FieldTable<E>("cities.json city")
            .listIndex()
            .text("CityName", &E::CityName, "the `CityName` of city index i (0 `NewYorkCity` ... 9 `Brazil`)")
            .text("displayName", &E::displayName, "the city's name as the player reads it, Chinese")
            .text("displayNameEng", &E::displayNameEng, "the same in English")
            .texts("locations", &E::locations,
                   "place names, as long as `Location_Index`; name k is of kind "
                   "`locationKinds[Location_Index[k]]`")
            .texts("locationsEng", &E::locationsEng, "the same places in English, in the same order")
            .object("monument", &E::monument, monumentFields(), "the city's monument");
    return table;
}

const FieldTable<C::CitiesFile>& citiesFields() {
    using F = C::CitiesFile;
    static const auto table =
        FieldTable<F>("cities.json")
            .unread("version", "integer", "format version, 1")
            .unread("locationKinds", "list of texts",
                    "park, museum, shop, hotel, cafe, hospital, school, bank")
            .texts("locationSprites", &F::locationSprites,
                   "`LocationGenerator.locationSprite`: 8 marker sprites, in the order of `locationKinds`")
            .integers("Location_Index", &F::Location_Index,
                      "shared by all cities: the sprite index of the name at position k of a city's list")
            .list("cities", &F::cities, cityFields(), "city", "the ten cities, by city index")
            .list("secondMonuments", &F::secondMonuments, secondMonumentFields(), "second monument",
                  "New York's second monument (index 10)", FieldTable<F>::Optional);
    return table;
}

const FieldTable<C::DestinationEntry>& destinationFields() {
    using D = C::DestinationEntry;
    static const auto table =
        FieldTable<D>("destinations.json destination")
            .listIndex()
            .text("NormalMonumentName", &D::NormalMonumentName, "`NormalMonumentName`, Chinese")
            .text("NormalMonumentNameEng", &D::NormalMonumentNameEng, "the same in English")
            .text("NormalLocatioinGeneralTypes", &D::NormalLocatioinGeneralTypes,
                  "`NormalLocatioinGeneralTypes`: the kind, \"Office\", \"Work\", \"School\", \"Home\" or a "
                  "place "
                  "word used in the built phrases")
            .text("NormalLocatioinGeneralTypesEng", &D::NormalLocatioinGeneralTypesEng,
                  "the same in English, a place word in lower case (\"hospital\")")
            .integer("NormalPlacementType", &D::NormalPlacementType, 0, 3, "`NormalPlacementType`")
            .text("NormalMonumentSprite", &D::NormalMonumentSprite, "`NormalMonumentSprite`")
            .unread("spriteSize", "vector", "world units at scale 1")
            .position("NormalMonumentPosition", &D::NormalMonumentPosition, "`NormalMonumentPosition`")
            .position("NormalLocationNamePosition", &D::NormalLocationNamePosition,
                      "`NormalLocationNamePosition`")
            .number("NormalMonumentScale", &D::NormalMonumentScale, 0.01f, 100, "`NormalMonumentScale`")
            .position("NormalLocationGap", &D::NormalLocationGap, "`NormalLocationGap`");
    return table;
}

const FieldTable<C::DestinationsFile>& destinationsFields() {
    using F = C::DestinationsFile;
    static const auto table =
        FieldTable<F>("destinations.json")
            .unread("version", "integer", "format version, 1")
            .list("destinations", &F::destinations, destinationFields(), "destination",
                  "entry c is the destination \"NormalLocationCount\" c selects; 0 is the "
                  "post office, 1 a workplace (their phrases are fixed)");
    return table;
}

// The values are matched to Monument's members by position. Position, name position, gap and
// padding share one type, so swapping two of them, here or in the struct, would still compile and
// misplace things without an error.
CityContent::Monument monument(const CityContent::MonumentEntry& m, SpriteLibrary& sprites) {
    return {{m.name, m.nameEng}, sprites.get(m.sprite), m.monumentPosition, m.locationNamePosition,
            m.locationGap,       m.ParticlePadding,     m.monumentScale,    m.PlacementType};
}

} // namespace

std::vector<SchemaSection> CityContent::schema() {
    // Every table used for reading is listed, each file's top level before the entries nested in
    // it. A new table has to be added here to appear in the schema.
    return {citiesFields().section(),         cityFields().section(),         monumentFields().section(),
            secondMonumentFields().section(), destinationsFields().section(), destinationFields().section()};
}

CityContent CityContent::load(const std::filesystem::path& citiesFile,
                              const std::filesystem::path& destinationsFile, SpriteLibrary& sprites,
                              ContentErrors& errors) {
    // Problems found below are added to errors and reading goes on, so one run can report several.
    // The content returned may therefore be incomplete, and a caller has to look at errors before
    // relying on it.
    CityContent content;
    const std::string citiesName = contentFileName(citiesFile);
    const json cities = readContentFile(citiesFile, errors);
    // A null document skips the whole block, which leaves the sprites, names, places and monuments
    // empty; the destinations are still read afterwards.
    if (!cities.is_null()) {
        EntryReader top(cities, citiesName, "file", errors);
        const CitiesFile written = citiesFields().read(top);
        // The file's order is kept, because the entries of Location_Index are positions in this
        // list.
        for (const std::string& name : written.locationSprites) {
            content.locationSprites.push_back(sprites.get(name));
        }
        content.locationIndex = written.Location_Index;
        for (int index : content.locationIndex) {
            // With eight sprites 0 to 7 pass, while -1 or 8 is reported. The sign is tested first
            // because the cast would turn a negative number into a huge one.
            if (index < 0 || static_cast<std::size_t>(index) >= content.locationSprites.size()) {
                top.fault("\"Location_Index\" entry " + std::to_string(index) + " names no location sprite");
            }
        }
        // Slots 0 to 9 are for the cities and 10 is for the second monument. Sizing comes before
        // the city count is checked, so slots 0 and 10 exist below even when the city list is
        // refused.
        content.monuments.resize(11);
        // The exact count keeps i within both kCityNames and the city slots of the monuments in
        // the loop below. With any other count no city is taken over.
        if (written.cities.size() != std::size(kCityNames)) {
            top.fault("\"cities\" must list the ten cities");
        } else {
            for (std::size_t i = 0; i < written.cities.size(); ++i) {
                const CityEntry& city = written.cities[i];
                const std::string entry = "city " + std::to_string(i);
                // A wrong name is reported, but the entry is still stored under its list position,
                // not under the city it names.
                if (city.CityName != kCityNames[i]) {
                    errors.add(citiesName, entry, std::string("\"CityName\" should be ") + kCityNames[i]);
                }
                content.names.push_back({city.displayName, city.displayNameEng});
                // All cities share one index list, so name k of every city takes the sprite at
                // Location_Index[k]. A longer or shorter list would leave names without a sprite
                // index, or indices without a name.
                if (city.locations.size() != content.locationIndex.size()) {
                    errors.add(citiesName, entry,
                               "\"locations\" holds " + std::to_string(city.locations.size()) +
                                   " names but \"Location_Index\" " +
                                   std::to_string(content.locationIndex.size()));
                }
                if (city.locationsEng.size() != city.locations.size()) {
                    errors.add(citiesName, entry,
                               "\"locationsEng\" holds " + std::to_string(city.locationsEng.size()) +
                                   " names but \"locations\" " + std::to_string(city.locations.size()));
                }
                // The list is added for every city, even one without places, so that locations[i]
                // stays the list of city i.
                std::vector<Phrase>& places = content.locations.emplace_back();
                for (std::size_t p = 0; p < city.locations.size(); ++p) {
                    // The bound check covers an English list that is too short, which was reported
                    // above: with 3 names and 2 translations, the third phrase gets an empty
                    // English text.
                    places.push_back({city.locations[p],
                                      p < city.locationsEng.size() ? city.locationsEng[p] : std::string()});
                }
                // For the city at position 4, an index of 4 or the default -1 passes, and 3 is
                // reported. The number is only a cross-check; the slot comes from the list
                // position.
                if (city.monument.index != -1 && city.monument.index != static_cast<int>(i)) {
                    errors.add(citiesName, entry + " monument",
                               "\"index\" must be " + std::to_string(i) +
                                   " (entries run from 0 in list order)");
                }
                content.monuments[i] = monument(city.monument, sprites);
            }
        }
        bool second = false;
        for (std::size_t k = 0; k < written.secondMonuments.size(); ++k) {
            const MonumentEntry& entry = written.secondMonuments[k];
            if (entry.city != 0) {
                errors.add(citiesName, "second monument " + std::to_string(k),
                           "\"city\" must be 0: only New York has a second monument");
            }
            // Only an entry with index 10 is stored. Should several have it, the last one wins.
            if (entry.index == 10) {
                content.monuments[10] = monument(entry, sprites);
                // Must come after the city loop, which fills slot 0. Run earlier, it would copy
                // the default placement 0 in place of the one written for New York.
                content.monuments[10].placement = content.monuments[0].placement;
                second = true;
            }
        }
        // Covers both an empty list and a list in which no entry has index 10; the table marks the
        // list as optional, so its absence is caught here.
        if (!second) {
            top.fault("New York's second monument (index 10) is missing");
        }
    }

    const std::string destinationsName = contentFileName(destinationsFile);
    const json destinations = readContentFile(destinationsFile, errors);
    if (!destinations.is_null()) {
        EntryReader top(destinations, destinationsName, "file", errors);
        const DestinationsFile written = destinationsFields().read(top);
        // Entries 0 and 1 have fixed meanings, so the list can't be shorter than two. New
        // destinations belong at the end, since an insertion would shift the numbers of those
        // after it.
        if (written.destinations.size() < 2) {
            top.fault("\"destinations\" must list at least the post office and the workplace");
        }
        for (const DestinationEntry& d : written.destinations) {
            // Filled by position like a monument, but with the kind as second member and no
            // padding, so the order must follow the Destination struct.
            content.destinations.push_back({{d.NormalMonumentName, d.NormalMonumentNameEng},
                                            {d.NormalLocatioinGeneralTypes, d.NormalLocatioinGeneralTypesEng},
                                            sprites.get(d.NormalMonumentSprite),
                                            d.NormalMonumentPosition,
                                            d.NormalLocationNamePosition,
                                            d.NormalLocationGap,
                                            d.NormalMonumentScale,
                                            d.NormalPlacementType});
        }
    }
    return content;
}

void CityContent::applyTo(LocationGenerator& generator) const {
    generator.locationSprite = locationSprites;
    generator.Location_Index = locationIndex;
    // Follows the city index, not the order in which the generator declares its lists: index 2,
    // Egypt, goes to the Cairo list, 3, Italy, to Pisa, 4 to Paris and 7, India, to Agra.
    std::vector<std::string>* lists[] = {&generator.NewYorkLocations,      &generator.LondonLocations,
                                         &generator.CairoLocations,        &generator.PisaLocations,
                                         &generator.Paris_Locations,       &generator.SydneyLocations,
                                         &generator.MoscowLocations,       &generator.AgraLocations,
                                         &generator.SanFranciscoLocqtions, &generator.BrazilLocations};
    const LangMgr& words = LangMgr::Instance();
    // Stops at the shorter of the two. If no cities were loaded, the generator's place lists keep
    // what they held, while its sprites and indices have already been replaced.
    for (std::size_t i = 0; i < locations.size() && i < std::size(lists); ++i) {
        // Clearing first lets the call be repeated, for example after a language change, without
        // doubling the names.
        lists[i]->clear();
        for (const Phrase& place : locations[i]) {
            // Stores a plain string in the language chosen now. A later change of language reaches
            // the generator only through another call.
            lists[i]->push_back(words.shown(place));
        }
    }
}

void CityContent::applyTo(LastDestinationControl& d) const {
    // The seven arrays below are parallel: one monument index selects the same row in each, so
    // they must share this length. It is 11 once the cities file has been read and 0 otherwise,
    // which empties them.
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
    // These eight arrays are parallel too. All are emptied before the loop and each destination
    // adds one element to each, so entry c describes the same destination everywhere. A new array
    // needs both its clear and its push_back.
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
        // The name and the kind are stored as text in the current language, so they too need
        // another call after a change.
        d.NormalMonumentName.push_back(LangMgr::Instance().shown(x.name));
        d.NormalPlacementType.push_back(x.placement);
        d.NormalLocatioinGeneralTypes.push_back(LangMgr::Instance().shown(x.kind));
    }
}
