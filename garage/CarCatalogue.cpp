/*
 * Reads the car list from JSON, checks it and copies it into a CarChanger. The field tables
 * describe each kind of entry once and serve both reading and the schema. load() first reads the
 * file into a plain File, then builds cars, VIP extras and pages from it; it records faults and
 * carries on, so one run can report many. Throughout, a car's id is its position in its own
 * family's list, and dress() passes the lists on in that order.
 */
#include "garage/CarCatalogue.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "shared/ContentErrors.h"
#include "shared/ContentFields.h"
#include "taxi/CarChanger.h"

using nlohmann::json;

namespace {

using CC = CarCatalogue;

// Each table is a function-local static, built on first use and handed out by reference. That lets
// the tables below refer to one another without depending on the order in which globals are
// initialised.
const FieldTable<CC::GradientEntry>& gradientFields() {
    using G = CC::GradientEntry;
    static const auto table = FieldTable<G>("cars.json gradient")
                                  .colour("from", &G::from, "the colour at the start of the skid mark")
                                  .colour("to", &G::to, "the colour at its end")
                                  .number("fromAlpha", &G::fromAlpha, 0, 1, "the start's alpha")
                                  .number("toAlpha", &G::toAlpha, 0, 1, "the end's alpha");
    return table;
}

// Shared by the normal and video lists and, through `inlined`, by the VIP entries, so a field
// added here appears in all three.
const FieldTable<CC::CarEntry>& carFields() {
    using E = CC::CarEntry;
    static const auto table = FieldTable<E>("cars.json car")
                                  .integer("id", &E::id, "the car's id: its position in its list (0, 1, ...)")
                                  .text("name", &E::name, "the car's name")
                                  .text("art", &E::art,
                                        "the art's base name: `<art>` with the lights off, `<art>_lit` on "
                                        "and `<art>_shadow` under it");
    return table;
}

const FieldTable<CC::VIPEntry>& vipFields() {
    using V = CC::VIPEntry;
    static const auto table =
        FieldTable<V>("cars.json VIP car")
            .inlined(&V::car, carFields())
            .colour("bottomLightColor", &V::bottomLightColor,
                    "`VIPCarBottomLightColors`: the light under the car")
            .number("bottomLightPosition", &V::bottomLightPosition, "`VIPCarBottomLightPosition`")
            .object("skidMarkColor", &V::skidMarkColor, gradientFields(), "`VIPSkidMarkColors`")
            .text("decoration", &V::decoration, "the art of the decoration the car shows on the taxi")
            .position("decorationPosition", &V::decorationPosition, "where the decoration sits on the taxi")
            .integer("decorationOrder", &V::decorationOrder, "its drawing order");
    return table;
}

// The table takes any text as `kind` and any whole numbers as bounds; load() checks the kind and
// tests the range against the size of the family.
const FieldTable<CC::PageEntry>& pageFields() {
    using P = CC::PageEntry;
    static const auto table = FieldTable<P>("cars.json page")
                                  .text("kind", &P::kind, "`normal`, `video` or `vip`")
                                  .integer("IndexMin", &P::IndexMin, "`IndexMin`: the page's first id")
                                  .integer("IndexMax", &P::IndexMax, "`IndexMax`: one past its last id");
    return table;
}

// The counts in these descriptions are text for the reader. The checks that enforce them stand in
// load(), so change both together.
const FieldTable<CC::File>& fileFields() {
    using F = CC::File;
    static const auto table =
        FieldTable<F>("cars.json")
            .list("normal", &F::normal, carFields(), "normal", "the 18 normal cars, ids 0 to 17")
            .list("video", &F::video, carFields(), "video", "the video cars, at least four")
            .list("vip", &F::vip, vipFields(), "vip", "the three VIP cars")
            .object("NormalSkidMarkColor", &F::NormalSkidMarkColor, gradientFields(),
                    "`NormalSkidMarkColor`: skid colour of the normal and video cars")
            .integer("socialCar", &F::socialCar, "the normal car that the social page unlocks (not 0)")
            .list(
                "pages", &F::pages, pageFields(), "page",
                "the garage pages: two normal pages splitting every normal id, the video page, the VIP page");
    return table;
}

engine::Gradient gradient(const CC::GradientEntry& g) {
    return engine::Gradient::between(engine::Color::hex(g.from, g.fromAlpha),
                                     engine::Color::hex(g.to, g.toAlpha));
}

// A missing picture is recorded as a fault and the empty sprite is returned, so the caller can go
// on to the remaining art.
engine::Sprite art(ContentErrors& errors, const std::string& file, const std::string& entry,
                   SpriteLibrary& sprites, const std::string& name) {
    engine::Sprite sprite = sprites.get(name);
    if (!sprite) {
        errors.add(file, entry,
                   "art \"" + name + "\" gives no sprite (missing or unreadable assets/art/" + name +
                       ".svg)");
    }
    return sprite;
}

// Builds one family and checks that each id equals its place in the list. A third normal car with
// id 5 is reported as "normal 2" with the fault that its id must be 2. It stays in the list with
// the id as written, so the positions of later cars do not shift.
std::vector<CarCatalogue::Car> cars(const std::vector<CC::CarEntry>& list, const char* family,
                                    SpriteLibrary& sprites, const std::string& file, ContentErrors& errors) {
    std::vector<CarCatalogue::Car> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CC::CarEntry& entry = list[i];
        const std::string name = std::string(family) + " " + std::to_string(i);
        CarCatalogue::Car car;
        car.id = entry.id;
        if (car.id != static_cast<int>(i)) {
            errors.add(file, name, "\"id\" must be " + std::to_string(i) + " (ids run from 0 in list order)");
        }
        car.name = entry.name;
        // A car without an art name keeps three empty sprites and adds no sprite faults here. The
        // name "a" asks for "a", "a_lit" and "a_shadow".
        if (!entry.art.empty()) {
            car.lightOff = art(errors, file, name, sprites, entry.art);
            car.lightOn = art(errors, file, name, sprites, entry.art + "_lit");
            car.shadow = art(errors, file, name, sprites, entry.art + "_shadow");
        }
        out.push_back(std::move(car));
    }
    return out;
}

} // namespace

std::vector<SchemaSection> CarCatalogue::schema() {
    return {fileFields().section(), carFields().section(), vipFields().section(), gradientFields().section(),
            pageFields().section()};
}

// The sprite library lives only for this call; what outlasts it are the sprites stored in the
// catalogue.
std::unique_ptr<CarCatalogue> CarCatalogue::load(const std::filesystem::path& rootDir,
                                                 ContentErrors& errors) {
    SpriteLibrary sprites(rootDir / "assets" / "art");
    return load(rootDir / "content" / "cars.json", sprites, errors);
}

std::unique_ptr<CarCatalogue> CarCatalogue::load(const std::filesystem::path& file, SpriteLibrary& sprites,
                                                 ContentErrors& errors) {
    auto catalogue = std::make_unique<CarCatalogue>();
    const std::string name = contentFileName(file);
    const json data = readContentFile(file, errors);
    // The result is an empty catalogue, not a null pointer, so the caller has to look at `errors`
    // to learn whether the load worked.
    if (data.is_null()) {
        return catalogue;
    }
    EntryReader top(data, name, "file", errors);
    const File written = fileFields().read(top);
    catalogue->normal = cars(written.normal, "normal", sprites, name, errors);
    catalogue->video = cars(written.video, "video", sprites, name, errors);
    // cars() takes plain car entries, so the car part of each VIP entry is copied out, in order,
    // to pass the same id and art checks.
    std::vector<CarEntry> vipCars;
    for (const VIPEntry& entry : written.vip) {
        vipCars.push_back(entry.car);
    }
    catalogue->vip = cars(vipCars, "vip", sprites, name, errors);
    catalogue->normalSkidMarkColor = gradient(written.NormalSkidMarkColor);
    catalogue->socialCarId = written.socialCar;
    // The range is tested only if the key is present, because the default of -1 would fail it as
    // well. With 18 normal cars, ids 1 to 17 pass.
    if (top.has("socialCar") && (catalogue->socialCarId <= 0 ||
                                 catalogue->socialCarId >= static_cast<int>(catalogue->normal.size()))) {
        top.fault("\"socialCar\" must name a normal car other than 0");
    }
    if (catalogue->normal.size() != 18) {
        top.fault("\"normal\" must list the 18 normal cars (ids 0 to 17)");
    }
    if (catalogue->video.size() < 4) {
        top.fault("\"video\" must list at least four video cars");
    }
    if (catalogue->vip.size() != 3) {
        top.fault("\"vip\" must list the three VIP cars");
    }
    // Runs in the same order as the VIP list above, so vipExtras[i] belongs to vip[i].
    for (std::size_t i = 0; i < written.vip.size(); ++i) {
        const VIPEntry& entry = written.vip[i];
        VIPExtras extras;
        extras.bottomLightColor = engine::Color::hex(entry.bottomLightColor);
        extras.bottomLightPosition = entry.bottomLightPosition;
        extras.skidMarkColor = gradient(entry.skidMarkColor);
        extras.decoration = art(errors, name, "vip " + std::to_string(i), sprites, entry.decoration);
        extras.decorationPosition = entry.decorationPosition;
        extras.decorationOrder = entry.decorationOrder;
        catalogue->vipExtras.push_back(std::move(extras));
    }
    for (std::size_t i = 0; i < written.pages.size(); ++i) {
        const PageEntry& entry = written.pages[i];
        Page page;
        // Normal is the starting choice. A page of unknown kind is reported but stays a normal
        // page, so its ids are still checked, against the normal cars.
        const std::vector<Car>* family = &catalogue->normal;
        if (entry.kind == "video") {
            page.kind = PageKind::Video;
            family = &catalogue->video;
        } else if (entry.kind == "vip") {
            page.kind = PageKind::VIP;
            family = &catalogue->vip;
        } else if (entry.kind != "normal") {
            errors.add(name, "page " + std::to_string(i), "\"kind\" must be normal, video or vip");
        }
        page.IndexMin = entry.IndexMin;
        page.IndexMax = entry.IndexMax;
        // IndexMax is exclusive: with 18 cars, 9 to 18 covers ids 9 to 17 and passes, 18 to 18 is
        // empty and fails, and 0 to 19 runs past the end. The message prints IndexMax - 1, the
        // last id meant.
        if (page.IndexMin < 0 || page.IndexMax <= page.IndexMin ||
            page.IndexMax > static_cast<int>(family->size())) {
            errors.add(name, "page " + std::to_string(i),
                       "ids " + std::to_string(page.IndexMin) + " to " + std::to_string(page.IndexMax - 1) +
                           " are not cars of the page's kind");
        }
        catalogue->pages.push_back(page);
    }
    const auto& p = catalogue->pages;
    // The size test must come first, as it guards the indexing after it. The two normal pages have
    // to meet without gap or overlap, as 0 to 9 and 9 to 18 do. GarageControl's page lookup counts
    // on this order too: normal cars on pages 0 and 1, video cars on 2, VIP cars on the last.
    const bool layout = p.size() == 4 && p[0].kind == PageKind::Normal && p[1].kind == PageKind::Normal &&
                        p[2].kind == PageKind::Video && p[3].kind == PageKind::VIP && p[0].IndexMin == 0 &&
                        p[0].IndexMax == p[1].IndexMin &&
                        p[1].IndexMax == static_cast<int>(catalogue->normal.size()) && p[2].IndexMin == 0 &&
                        p[2].IndexMax == static_cast<int>(catalogue->video.size()) && p[3].IndexMin == 0 &&
                        p[3].IndexMax == static_cast<int>(catalogue->vip.size());
    if (!layout) {
        top.fault("\"pages\" must be: two normal pages splitting every normal id, the video page with every "
                  "video id, the VIP page with every VIP id");
    }
    return catalogue;
}

// The changer's tables are emptied and refilled, but each call also creates a new set of
// decoration objects under the taxi, so dress a taxi once.
void CarCatalogue::dress(CarChanger& changer, engine::GameObject& taxi) const {
    // Keeps the three sprite lists parallel: entry i of each is the car at position i. Cars
    // without art add empty sprites, since skipping them would shift every later car.
    auto fill = [](const std::vector<Car>& cars, std::vector<engine::Sprite>& off,
                   std::vector<engine::Sprite>& on, std::vector<engine::Sprite>& shadow) {
        off.clear();
        on.clear();
        shadow.clear();
        for (const Car& car : cars) {
            off.push_back(car.lightOff);
            on.push_back(car.lightOn);
            shadow.push_back(car.shadow);
        }
    };
    fill(normal, changer.NormalCarLightOffSprites, changer.NormalCarLightOnSprites,
         changer.NormalCarShadowSprites);
    fill(video, changer.VideoCarLightOffSprites, changer.VideoCarLightOnSprites,
         changer.VideoCarShadowSprites);
    fill(vip, changer.VIPCarLightOffSprites, changer.VIPCarLightOnSprites, changer.VIPCarShadowSprites);
    changer.NormalSkidMarkColor = normalSkidMarkColor;
    changer.VIPSkidMarkColors.clear();
    changer.VIPCarBottomLightColors.clear();
    changer.VIPCarBottomLightPosition.clear();
    changer.VIPOObjectToActivate.clear();
    engine::World& world = taxi.world();
    // The four VIP tables grow together, one entry per VIP car, so the same index fits all of
    // them.
    for (std::size_t i = 0; i < vipExtras.size(); ++i) {
        const VIPExtras& extras = vipExtras[i];
        changer.VIPSkidMarkColors.push_back(extras.skidMarkColor);
        changer.VIPCarBottomLightColors.push_back(extras.bottomLightColor);
        changer.VIPCarBottomLightPosition.push_back(extras.bottomLightPosition);
        engine::GameObject& decoration =
            world.createObject("VIP Decoration " + std::to_string(i), &taxi.transform());
        // The position is local to the taxi, its parent, so the decoration moves and turns with
        // it.
        decoration.transform().setLocalPosition(extras.decorationPosition);
        decoration.addComponent<engine::SpriteRenderer>(extras.decoration, extras.decorationOrder);
        // Hidden at first; the changer receives a reference under the VIP car's index.
        decoration.setActive(false);
        changer.VIPOObjectToActivate.emplace_back(decoration);
    }
}
