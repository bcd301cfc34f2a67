#pragma once

#include "engine/core/math.h"
#include "engine/core/template.h"
#include "shared/ContentErrors.h"
#include "shared/ContentFields.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TrafficCarContent;

/// The crossing templates 0 to 42 and the crossings that road pieces 46 to 48 and decoration 4 carry,
/// read from content/crossings.json. Each entry is one of a few parametrised kinds (a straight street,
/// a diagonal street through a turn with path lanes, a flyover, a railway) that the loader lays out.
class CrossingContent {
public:
    /// One lane of cross traffic (or the track of a railway), in the crossing's axes.
    struct Lane {
        engine::Vec3 start, end;
        /// Rotation of the spawn point: the cars' direction of travel.
        float rotation = 0;
        /// Path lanes: the path's nodes with their in and out handles.
        bool path = false;
        std::vector<engine::Vec3> nodes, handlesIn, handlesOut;
        /// Distances along the lane from its start where the cars turn solid and back.
        float enablerAt = 0, disablerAt = 0;
        bool areas = true;
        std::string pool;
        bool truck = false;
        float minSpeed = 4, maxSpeed = 6;
        bool fixedGap = false;
        float minGap = 1.6f, maxGap = 2.6f;
        bool flyOver = false;
    };
    /// One crossing as laid out.
    struct Crossing {
        std::string entry;
        std::string kind;
        std::vector<int> roadTypes;
        /// Rotation of the object that carries it (a road piece's root); children are placed in world axes.
        float carrierRotation = 0;
        std::vector<Lane> lanes;
        bool railway = false;
        std::int32_t trainRotation = 90;
    };

    /// The file's field tables, for the schema document.
    static std::vector<SchemaSection> schema();

    /// An empty content: no templates.
    CrossingContent();
    /// Reads the file; faults go to `errors`.
    static CrossingContent load(const std::filesystem::path& file, const TrafficCarContent& cars,
                                SpriteLibrary& sprites, ContentErrors& errors);

    /// Crossing templates by template number; they read this content, which must outlive them.
    const std::vector<engine::Template>& templates() const;
    /// The layouts of those templates.
    const std::vector<Crossing>& crossings() const;
    /// Adds the crossing of road type 46 to 48 (`key` "road 46" ...) or decoration 4 ("deco 4") to
    /// the object that carries it; false when there is none of that name.
    bool buildOwnCrossing(const std::string& key, engine::GameObject& carrier) const;
    /// The layout of an own crossing, or null.
    const Crossing* ownCrossing(const std::string& key) const;

private:
    struct Data;
    std::shared_ptr<Data> data_;
};
