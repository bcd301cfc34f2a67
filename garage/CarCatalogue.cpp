#include "garage/CarCatalogue.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "shared/ContentErrors.h"
#include "taxi/CarChanger.h"

using nlohmann::json;

namespace {

/// A "#rrggbb" colour; records a fault for anything else.
engine::Color readColor(EntryReader& r, const char* key, float alpha = 1) {
    return engine::Color::hex(r.rgb(key), alpha);
}

engine::Gradient readGradient(EntryReader& parent, const char* key) {
    const json& field = parent.child(key);
    if (!field.is_object()) {
        return {};
    }
    EntryReader r(field, parent.file(), parent.name() + " " + key, parent.errors());
    const float fromAlpha = r.number("fromAlpha", 1, 0, 1);
    const float toAlpha = r.number("toAlpha", 1, 0, 1);
    return engine::Gradient::between(readColor(r, "from", fromAlpha), readColor(r, "to", toAlpha));
}

engine::Sprite art(EntryReader& r, SpriteLibrary& sprites, const std::string& name) {
    engine::Sprite sprite = sprites.get(name);
    if (!sprite) {
        r.fault("art \"" + name + "\" gives no sprite (missing or unreadable assets/art/" + name + ".svg)");
    }
    return sprite;
}

std::vector<CarCatalogue::Car> readCars(EntryReader& top, const char* family, SpriteLibrary& sprites) {
    std::vector<CarCatalogue::Car> cars;
    const json& list = top.child(family);
    if (!list.is_array()) {
        if (!list.is_null()) {
            top.fault(std::string("\"") + family + "\" is not a list");
        }
        return cars;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        EntryReader r(list[i], top.file(), std::string(family) + "[" + std::to_string(i) + "]", top.errors());
        CarCatalogue::Car car;
        car.id = r.integer("id", -1);
        if (car.id != static_cast<int>(i)) {
            r.fault("\"id\" must be " + std::to_string(i) + " (ids run from 0 in list order)");
        }
        car.name = r.text("name");
        const std::string base = r.text("art");
        if (!base.empty()) {
            car.lightOff = art(r, sprites, base);
            car.lightOn = art(r, sprites, base + "_lit");
            car.shadow = art(r, sprites, base + "_shadow");
        }
        cars.push_back(std::move(car));
    }
    return cars;
}

} // namespace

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
    if (data.is_null()) {
        return catalogue;
    }
    EntryReader top(data, name, "file", errors);
    catalogue->normal = readCars(top, "normal", sprites);
    catalogue->video = readCars(top, "video", sprites);
    catalogue->vip = readCars(top, "vip", sprites);
    catalogue->normalSkidMarkColor = readGradient(top, "NormalSkidMarkColor");
    catalogue->socialCarId = top.integer("socialCar", -1);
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

    const json& vipList = top.child("vip");
    for (std::size_t i = 0; vipList.is_array() && i < vipList.size(); ++i) {
        EntryReader r(vipList[i], name, "vip[" + std::to_string(i) + "]", errors);
        VIPExtras extras;
        extras.bottomLightColor = readColor(r, "bottomLightColor");
        extras.bottomLightPosition = r.number("bottomLightPosition");
        extras.skidMarkColor = readGradient(r, "skidMarkColor");
        extras.decoration = art(r, sprites, r.text("decoration"));
        extras.decorationPosition = r.vec3("decorationPosition");
        extras.decorationOrder = r.integer("decorationOrder", 6);
        catalogue->vipExtras.push_back(std::move(extras));
    }

    const json& pages = top.child("pages");
    if (pages.is_array()) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EntryReader r(pages[i], name, "pages[" + std::to_string(i) + "]", errors);
            Page page;
            const std::string kind = r.text("kind");
            const std::vector<Car>* family = &catalogue->normal;
            if (kind == "video") {
                page.kind = PageKind::Video;
                family = &catalogue->video;
            } else if (kind == "vip") {
                page.kind = PageKind::VIP;
                family = &catalogue->vip;
            } else if (kind != "normal") {
                r.fault("\"kind\" must be normal, video or vip");
            }
            page.IndexMin = r.integer("IndexMin");
            page.IndexMax = r.integer("IndexMax");
            if (page.IndexMin < 0 || page.IndexMax <= page.IndexMin ||
                page.IndexMax > static_cast<int>(family->size())) {
                r.fault("ids " + std::to_string(page.IndexMin) + " to " + std::to_string(page.IndexMax - 1) +
                        " are not cars of the page's kind");
            }
            catalogue->pages.push_back(page);
        }
    }
    const auto& p = catalogue->pages;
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

void CarCatalogue::dress(CarChanger& changer, engine::GameObject& taxi) const {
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
    for (std::size_t i = 0; i < vipExtras.size(); ++i) {
        const VIPExtras& extras = vipExtras[i];
        changer.VIPSkidMarkColors.push_back(extras.skidMarkColor);
        changer.VIPCarBottomLightColors.push_back(extras.bottomLightColor);
        changer.VIPCarBottomLightPosition.push_back(extras.bottomLightPosition);
        engine::GameObject& decoration =
            world.createObject("VIP Decoration " + std::to_string(i), &taxi.transform());
        decoration.transform().setLocalPosition(extras.decorationPosition);
        decoration.addComponent<engine::SpriteRenderer>(extras.decoration, extras.decorationOrder);
        decoration.setActive(false);
        changer.VIPOObjectToActivate.emplace_back(decoration);
    }
}
