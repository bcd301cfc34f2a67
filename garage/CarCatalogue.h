#pragma once

#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/render/sprite.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CarChanger;
class ContentErrors;
class SpriteLibrary;
struct SchemaSection;

namespace engine {
class GameObject;
}

/// The car catalogue of content/cars.json: every car's art, the garage pages and the VIP extras.
class CarCatalogue {
public:
    /// One car: its name and its sprites with the lights off and on and its shadow.
    struct Car {
        int id = 0;
        std::string name;
        engine::Sprite lightOff, lightOn, shadow;
    };
    /// What a VIP car adds to the taxi.
    struct VIPExtras {
        engine::Color bottomLightColor;
        float bottomLightPosition = 0;
        engine::Gradient skidMarkColor;
        engine::Sprite decoration;
        /// Where the decoration sits on the taxi and its drawing order.
        engine::Vec3 decorationPosition;
        int decorationOrder = 6;
    };
    enum class PageKind { Normal, Video, VIP };
    /// One garage page: its category and its ids IndexMin up to IndexMax - 1.
    struct Page {
        PageKind kind = PageKind::Normal;
        int IndexMin = 0, IndexMax = 0;
    };

    /// A gradient as written: two "#rrggbb" colours and their alphas.
    struct GradientEntry {
        unsigned from = 0, to = 0;
        float fromAlpha = 1, toAlpha = 1;
    };
    /// A car as written; its art is "<art>", "<art>_lit" and "<art>_shadow".
    struct CarEntry {
        int id = -1;
        std::string name, art;
    };
    struct VIPEntry {
        CarEntry car;
        unsigned bottomLightColor = 0;
        float bottomLightPosition = 0;
        GradientEntry skidMarkColor;
        std::string decoration;
        engine::Vec3 decorationPosition;
        int decorationOrder = 6;
    };
    struct PageEntry {
        std::string kind;
        int IndexMin = 0, IndexMax = 0;
    };
    /// The file as written.
    struct File {
        std::vector<CarEntry> normal, video;
        std::vector<VIPEntry> vip;
        GradientEntry NormalSkidMarkColor;
        int socialCar = -1;
        std::vector<PageEntry> pages;
    };
    /// The file's field tables, for the schema document.
    static std::vector<SchemaSection> schema();

    std::vector<Car> normal, video, vip;
    /// By VIP car id.
    std::vector<VIPExtras> vipExtras;
    std::vector<Page> pages;
    /// The normal car that the social page unlocks.
    int socialCarId = -1;
    /// Skid colour of the normal and video cars.
    engine::Gradient normalSkidMarkColor;

    /// Reads content/cars.json under `rootDir` and its art under assets/art; every fault is recorded
    /// naming the file, the entry and the fault.
    static std::unique_ptr<CarCatalogue> load(const std::filesystem::path& rootDir, ContentErrors& errors);
    /// The same from one file and a sprite library.
    static std::unique_ptr<CarCatalogue> load(const std::filesystem::path& file, SpriteLibrary& sprites,
                                              ContentErrors& errors);

    /// Fills the car changer's sprite, colour and skid tables and gives the taxi one decoration
    /// object per VIP car (inactive).
    void dress(CarChanger& changer, engine::GameObject& taxi) const;
};
