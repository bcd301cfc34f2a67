#pragma once

#include "engine/core/math.h"
#include "engine/core/template.h"
#include "level/GenerateRoad.h"
#include "shared/ContentErrors.h"
#include "shared/ContentFields.h"
#include "shared/PathPoints.h"
#include "shared/RoadTypes.h"

#include <array>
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
    /// What the piece's `FollowPath` holds.
    struct Path {
        int segmentsForCurve = 10;
        bool loop = false;
        std::vector<Node> nodes;
    };
    struct Art {
        std::string sprite;
        std::array<float, 4> bounds{}; // xmin, ymin, xmax, ymax in world axes
        int sortingOrder = -10;
    };
    struct Crossing {
        std::string kind;
    };
    struct Piece {
        int type = 0;
        std::string entry, exit;
        engine::Vec3 templatePosition;
        float rotation = 0;
        /// What the piece's `PathPoints` holds.
        PathPointsData points;
        Path path;
        Art art;
        /// The piece carries its own crossing (46 to 48), a railway or a street.
        bool crossing = false;
        bool railway = false;
    };
    /// A bridge as written: the builder's data and the deck's drawing.
    struct BridgeEntry {
        GenerateRoad::Bridge bridge;
        std::string sprite;
        int sortingOrder = -9;
    };
    /// The file as written.
    struct File {
        float initialGapY = 6.5f;
        std::vector<BridgeEntry> bridges;
        std::vector<Piece> pieces;
    };

    /// The file's field tables, for the schema document.
    static std::vector<SchemaSection> schema();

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
