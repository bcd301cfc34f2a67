#pragma once

#include "engine/core/math.h"
#include "engine/core/template.h"
#include "level/GenerateRoad.h"
#include "shared/ContentErrors.h"
#include "shared/RoadTypes.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The road templates 0 to 48 read from content/roads.json, with the data the checks need.
class RoadContent {
public:
    struct Node {
        engine::Vec3 position, in, out;
    };
    struct Piece {
        int type = 0;
        std::string entry, exit;
        engine::Vec3 templatePosition;
        float rotation = 0;
        engine::Vec3 placeGap, nextPlaceGap;
        engine::Vec3 pointerLeft, pointerRight, pointerLeftCrossing, pointerRightCrossing;
        bool fixedPointers = false;
        std::vector<engine::Vec3> fixedPoints;
        std::vector<int> fixedPointTypes;
        int segmentsForCurve = 10;
        std::vector<Node> nodes;
        std::string artSprite;
        float bounds[4] = {0, 0, 0, 0}; // xmin, ymin, xmax, ymax in world axes
        int sortingOrder = -10;
        bool crossing = false;
        bool railway = false;
    };

    /// Reads the file; faults go to `errors`, and the pieces hold what could be read.
    static RoadContent load(const std::filesystem::path& file, SpriteLibrary& sprites, ContentErrors& errors);

    const std::vector<Piece>& pieces() const { return *pieces_; }
    /// How far the first table piece is lifted above its template position.
    float initialGapY() const { return initialGapY_; }
    /// The bridges where a level's road runs over itself, each with its deck template.
    const std::vector<GenerateRoad::Bridge>& bridges() const { return bridges_; }
    /// One template per road type, in type order.
    const std::vector<engine::Template>& templates() const { return templates_; }

private:
    std::shared_ptr<std::vector<Piece>> pieces_ = std::make_shared<std::vector<Piece>>();
    std::vector<engine::Template> templates_;
    float initialGapY_ = 6.5f;
    std::vector<GenerateRoad::Bridge> bridges_;
    /// Deck templates, one per bridge; a deque keeps the bridges' pointers to them valid.
    std::shared_ptr<std::deque<engine::Template>> decks_ = std::make_shared<std::deque<engine::Template>>();
};
