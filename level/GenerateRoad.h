#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "shared/RoadSegments.h"

#include <cstdint>
#include <vector>

class CrossingControl;
class DropLineControl;
class GameCanvasControl;
class LastDestinationControl;
class LevelGenerator;
class LocationGenerator;
class ManSpawner;
class PathPoints;
class TargetWalker;

/// Lays out the current level in one pass: road pieces as its own children in driving order,
/// crossings, pick-up and drop-off points, decorations, location markers and the last destination.
/// Also groups the crossings into traffic segments and switches them on and off.
class GenerateRoad : public RoadSegments {
public:
    GenerateRoad();

    /// The level generator.
    engine::Ref<LevelGenerator> LG;
    /// Vertical lift of the first level piece.
    float initialGapY = 6.5f;
    /// Road templates by road type.
    std::vector<const engine::Template*> Roads;
    /// Crossing templates by crossing template number.
    std::vector<const engine::Template*> crossings;
    /// The last road piece placed.
    engine::Ref<engine::GameObject> previousRoad;
    /// The build's copy of the road-type list.
    std::vector<std::int32_t> RoadTypes;
    /// The build's copy of the crossing-code list.
    std::vector<std::int32_t> crossingIndex;
    /// Joint of the previous piece.
    engine::Vec3 previousPlaceGap;
    /// `placeGap` of the piece being placed.
    engine::Vec3 currentRoadPlaceGap;
    /// Pick-up point templates.
    std::vector<const engine::Template*> pickUpLines;
    /// Drop-off point templates.
    std::vector<const engine::Template*> DropLines;
    /// Decoration templates; entry 4 carries its own crossing.
    std::vector<const engine::Template*> Decos;
    /// Containers created by the build.
    engine::Ref<engine::GameObject> PickUpPoints;
    engine::Ref<engine::GameObject> DropOffPoints;
    engine::Ref<engine::GameObject> Crossings;
    engine::Ref<engine::GameObject> Decorations;
    /// Parent of every traffic car and train.
    engine::Ref<engine::GameObject> EnemyCarsContainer;
    /// Seconds after the build before the first segment's traffic starts: the level is first shown
    /// then (the splash covers the first load), so its traffic meets the taxi as on every later load.
    float TrafficDelay = 0;
    /// The HUD.
    engine::Ref<GameCanvasControl> GCC;
    /// The passenger spawner.
    engine::Ref<ManSpawner> MS;
    /// The last destination.
    engine::Ref<LastDestinationControl> LDC;
    /// The location marker template.
    const engine::Template* LocationPoint = nullptr;
    /// The location generator; markers are created under its object.
    engine::Ref<LocationGenerator> LoGe;
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// Crossings of traffic segments 0 to 4.
    std::vector<engine::Ref<CrossingControl>> FirstCrossings;
    std::vector<engine::Ref<CrossingControl>> SeccondCrossings;
    std::vector<engine::Ref<CrossingControl>> ThirdCrossings;
    std::vector<engine::Ref<CrossingControl>> FourthCrossings;
    std::vector<engine::Ref<CrossingControl>> FifthCrossings;
    /// The traffic segment being filled during the build.
    std::int32_t RoadSegment = 0;

    /// Builds the whole level from the level generator's two lists.
    void DrawRoad();
    /// City of the current level, 0 to 9 in `CityName` order.
    int GetCityInfoIndex() const;
    /// 1 when the current level ends at its city's monument, 0 at an ordinary destination.
    int GetLastLoctionIndex() const;
    /// Registers the crossing object with the segment `RoadSegment` names.
    void AssignCrosssings(engine::GameObject& crossing);
    /// Switches on every crossing of a segment.
    void SpawnCarForSegment(std::int32_t segmentNumber) override;
    /// Switches off every crossing of a segment.
    void StopSpawnCarForSegment(std::int32_t segmentNumber) override;

    /// City of a level number, 0 to 9.
    static int cityIndexForLevel(int level);
    /// 1 when a level number ends at its city's monument.
    static int lastLocationIndexForLevel(int level);
    /// The crossing-sign angle of a code-1 or code-2 crossing on a road type.
    static float crossingAngle(int code, int templateIndex, int roadType);
    /// Road types that get a connector in front unless the previous entry is one too.
    static bool isTurnType(int roadType);
    /// The connector road type put in front of a turn type.
    static int connectorFor(int turnType);
    /// Pick-up and drop-off template for a road type; -1 means "0 or 1 at random".
    static int pickUpTemplateFor(int roadType);
    static int dropOffTemplateFor(int roadType);

    /// A bridge where a level's road runs over itself: the deck to lay at `position`, turned by `rotation`,
    /// in table level `tableLevel` when the build ends with one of `placements`; `over` is the index of
    /// the road piece that runs over it.
    struct Bridge {
        int tableLevel = 0;
        std::vector<int> placements;
        const engine::Template* deck = nullptr;
        std::int32_t under = 0, over = 0;
        engine::Vec3 position;
        float rotation = 0;
    };
    /// Every bridge of the table (scene data).
    std::vector<Bridge> Bridges;

    /// What the build placed, for tools and checks.
    struct BuildRecord {
        enum class PieceKind { Table, Connector, Last };
        struct Piece {
            int type = 0;
            PieceKind kind = PieceKind::Table;
        };
        struct Placed {
            engine::Ref<engine::GameObject> object;
            int templateIndex = 0;
            int code = 0;
            int segment = 0;
            float angle = 0;
        };
        /// The builder's children in order, with their road type and role.
        std::vector<Piece> pieces;
        std::vector<engine::Ref<engine::GameObject>> startPieces;
        std::vector<Placed> crossings;
        std::vector<Placed> pickUps;
        std::vector<Placed> dropOffs;
        std::vector<Placed> decorations;
        std::vector<engine::Ref<engine::GameObject>> bridges;
        /// Every location marker, in the order created (the order they are named in).
        std::vector<engine::Ref<engine::GameObject>> markers;
        /// A marker moved off a crossing, and its badge's place before.
        struct MovedMarker {
            engine::Ref<engine::GameObject> marker;
            engine::Vec3 from;
        };
        std::vector<MovedMarker> movedMarkers;
        engine::Ref<engine::GameObject> finish;
        /// The placement used (a 1 replaced by 2 or 3) and the final road type.
        int placement = 0;
        int finalType = 0;
    };
    const BuildRecord& record() const { return record_; }

private:
    /// Local state of one build.
    struct Build {
        bool markerLeft = false;
        int alternation = 0;
        int pickUps = 0;
        int dropOffs = 0;
    };

    std::vector<engine::Ref<CrossingControl>>* segmentList(std::int32_t segmentNumber);
    engine::GameObject& chainPiece(const engine::Template& road, int type, BuildRecord::PieceKind kind);
    void placeCrossing(engine::GameObject& crossing, int templateIndex, int code, float angle);
    void placeCodeCrossing(Build& build, engine::GameObject& piece, int roadType, int code);
    void placeDecoration(engine::GameObject& piece, int roadType, int code);
    void placePickUp(Build& build, engine::GameObject& piece, int roadType);
    void placeDropOff(Build& build, engine::GameObject& piece, int roadType);
    /// A drop-off point of template `templateIndex` at the piece, numbered and handed to the passenger
    /// spawner; null when there is no such template (or it has no DropLineControl).
    DropLineControl* addDropOff(Build& build, int templateIndex, engine::GameObject& piece);
    void placeLastDestination(Build& build);
    void placeInitialMarker(Build& build, engine::GameObject& startPiece);
    void placeEntryMarkers(Build& build, std::size_t i, engine::GameObject& piece);
    void placeFinalMarker(Build& build, engine::GameObject& piece, int finalType);
    /// A marker under the location generator, recorded; `createMarker` also places and aligns it.
    engine::GameObject& newMarker();
    engine::GameObject& createMarker(engine::Vec3 position, int alignment);
    /// Moves each marker whose badge touches a crossing's street or track to the nearest clear spot on
    /// its side of the road, and takes away the standing decorations that would cover a badge.
    void keepMarkersClear();
    /// The road's centre line as the taxi drives it, one polyline per piece.
    std::vector<std::vector<engine::Vec3>> roadLines() const;
    /// Lays the decks of this level's bridges.
    void placeBridges();

    BuildRecord record_;
};
