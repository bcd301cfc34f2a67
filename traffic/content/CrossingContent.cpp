/*
 * Reads the crossings file into layouts and builds game objects from them. load() runs the field
 * tables to get plain entries, then Parser turns each entry into a Layout with lane ends, area
 * distances, headings and drawings. buildCrossing() later creates the objects of one Layout,
 * either through a numbered template or on a carrier through buildOwnCrossing(). Positions stay in
 * world-aligned axes around the crossing's origin until an object is created, when the carrier's
 * rotation is taken out. Faults are collected in ContentErrors and parsing goes on, so one load
 * can report several.
 */
#include "traffic/content/CrossingContent.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
#include "shared/ContentFields.h"
#include "shared/FollowPath.h"
#include "shared/NodePath.h"
#include "shared/RoadTypes.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/RailwayLights.h"
#include "traffic/TrainSpwaner.h"
#include "traffic/content/TrafficCarContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

using engine::Vec3;
using nlohmann::json;

namespace {

// Valid template numbers are 0 to 42. load() sizes its tables by this, while the fault text and
// the field description spell out 42, so they have to change with it.
constexpr int kTemplates = 43;
/// Half the taxi's road, kerb to kerb, and the length of a train.
constexpr float kRoadHalf = 1.5f;
constexpr float kTrainLength = 5.0f;
/// Where a train turns solid, before the crossing's centre, and where it passes through again,
/// after it: by then its tail has left the road.
constexpr float kTrainSolidBefore = 3.5f;
// 1.5 + 5 + 0.3 = 6.8 units past the crossing point; a track that runs on for less is reported by
// railway().
constexpr float kTrainSolidAfter = kRoadHalf + kTrainLength + 0.3f;
/// Bounds of the lengths along a lane, its speeds (units a second) and spawn gaps (seconds).
constexpr float kMinLength = 0.1f;
constexpr float kMaxLength = 100;
constexpr std::pair<float, float> kSpeeds{0.1f, 100};
// The lower bound is above zero, which also keeps the division by the shortest gap in gapScale()
// defined for gaps read from the file.
constexpr std::pair<float, float> kGaps{0.1f, 1000};
/// How deep a cross street's end mound is: it covers the street's last stretch, up to its end.
constexpr float kEndDepth = 2.2f;
/// The sign sprite of a railway's warning lights.
constexpr const char* kWarningLights = "crossings/warning_lights";

/// A drawing placed in the crossing's axes.
struct Prop {
    engine::Sprite sprite;
    Vec3 at;
    float rotation = 0;
    int order = 0;
    // Becomes the object's name. RailwayLights finds its lamps by the name "Warning Lights", so
    // this is more than a label.
    std::string name = "Prop";
};

// All that buildCrossing() needs for one crossing. `pools` runs parallel to `crossing.lanes`, one
// entry per lane, null for a railway or an unknown pool. The pool and train pointers are borrowed
// from the TrafficCarContent given to load(), so they must stay valid for as long as crossings are
// built.
struct Layout {
    CrossingContent::Crossing crossing;
    std::vector<Prop> art;
    std::vector<Prop> sign;
    /// Per lane: its car models, the truck last.
    std::vector<const std::vector<const engine::Template*>*> pools;
    const engine::Template* train = nullptr;
    float railMinGap = 5, railMaxGap = 8;
    /// The gaps stay as they are at every level, or shrink no lower than `gapsFloor` seconds (negative:
    /// the file's floor).
    bool keepGaps = false;
    float gapsFloor = -1;
};

// File-wide values, shared by all layouts. The initial values here are also what gapScale() and
// the parser work with when the file could not be read.
struct Settings {
    float laneWidth = 1.5f;
    /// Enabler areas sit this far before the taxi's road, disabler areas this far past it.
    float enablerBefore = 0.6f;
    float disablerAfter = 2.8f;
    float areaDepth = 0.6f;
    int streetOrder = -9;
    int signOrder = -8;
    int bridgeOrder = 10;
    /// The gaps of every lane and train line shrink linearly with the saved level from `gapsFrom` to
    /// `gapsTo`, where they are `gapsScale` times their own, and stay so after; a shortest gap shrinks
    /// no lower than `gapsFloor` seconds.
    int gapsFrom = 10, gapsTo = 60;
    float gapsScale = 1, gapsFloor = 0;

    /// What the gaps of a line whose shortest gap is `shortest` are multiplied by on `level`, shrinking no
    /// lower than `floor` (negative: `gapsFloor`).
    float gapScale(int level, float shortest, float floor) const {
        // Progress through the shrinking, 0 to 1: with 10 and 60, level 35 gives 25 / 50 = 0.5,
        // and levels up to 10 give 0. The divisor is at least 1, so equal or swapped levels in the
        // file cannot divide by zero or turn the sign.
        const float along = std::clamp(static_cast<float>(level - gapsFrom) /
                                           static_cast<float>(std::max(gapsTo - gapsFrom, 1)),
                                       0.0f, 1.0f);
        // Linear from 1 to `gapsScale`: halfway to a scale of 0.5 this is 0.75.
        const float scale = 1 + (gapsScale - 1) * along;
        // The floor is turned into a factor: a shortest gap of 1.6 with a floor of 1.4 gives
        // 0.875, which beats a scale of 0.75 and leaves exactly 1.4 seconds. A floor above the gap
        // itself would give more than 1, and the outer minimum then keeps the gap as written
        // instead of lengthening it.
        return std::min(1.0f, std::max(scale, (floor < 0 ? gapsFloor : floor) / shortest));
    }
};

/// Heading of the spawn point for a direction of travel (degrees from up, anticlockwise), written
/// the way the cars read it back: right -90, left 90, down -180, up 0.
float headingFor(Vec3 direction) {
    // Near-axis directions snap to exact constants, because EnemyCarControl::directionFor compares
    // for equality and a rounding error from the arctangent would send the car up. Travel down is
    // written -180, the one spelling it recognises.
    if (std::abs(direction.y) < 1e-4f) {
        return direction.x > 0 ? -90.0f : 90.0f;
    }
    if (std::abs(direction.x) < 1e-4f) {
        return direction.y > 0 ? 0.0f : -180.0f;
    }
    // Only slanted directions get here: (1, 1, 0) gives -45, a turn clockwise from up.
    return std::atan2(-direction.x, direction.y) * engine::kRadToDeg;
}

// Turns a world-aligned offset back by the carrier's rotation, so that the parent's turn restores
// it. Under a carrier at 90 degrees the offset (1, 0, 0) is stored as (0, -1, 0) and ends up at
// (1, 0, 0) again.
Vec3 placeIn(Vec3 world, float carrierRotation) {
    return engine::rotateZ(world, -carrierRotation);
}

// Creates an object under `parent` whose position offset and rotation are given in world axes.
// This holds only if `parent` really is turned by `carrierRotation`; with 0 the values are used as
// they are.
engine::GameObject& child(engine::GameObject& parent, const std::string& name, Vec3 at, float rotation,
                          float carrierRotation) {
    engine::GameObject& object = parent.world().createObject(name, &parent.transform());
    object.transform().setLocalPosition(placeIn(at, carrierRotation));
    object.transform().setLocalRotation(rotation - carrierRotation);
    return object;
}

// `size` is in the area's own axes: x across the lane and y along it, since `rotation` is the
// lane's heading measured from up. EnemyCarControl tells the areas apart by `tag` alone; `name`
// plays no part there.
void addArea(engine::GameObject& root, const std::string& name, const std::string& tag, Vec3 at,
             float rotation, Vec3 size, float carrierRotation) {
    engine::GameObject& area = child(root, name, at, rotation, carrierRotation);
    area.setTag(tag);
    area.addComponent<engine::BoxCollider>(size).setTrigger(true);
}

void addProp(engine::GameObject& parent, const Prop& prop, float carrierRotation) {
    engine::GameObject& object = child(parent, prop.name, prop.at, prop.rotation, carrierRotation);
    object.addComponent<engine::SpriteRenderer>(prop.sprite, prop.order);
}

/// Lays out the crossing objects: sign, drawings, lanes with their spawners and areas, or the train line.
void buildCrossing(engine::GameObject& root, const Layout& layout, const Settings& settings) {
    const CrossingContent::Crossing& crossing = layout.crossing;
    const float carrier = crossing.carrierRotation;
    engine::World& world = root.world();
    // A carrier may already have a CrossingControl. It is reused, so that lookups by type on this
    // object find the one that is filled in below.
    CrossingControl* existing = root.getComponent<CrossingControl>();
    CrossingControl& control = existing ? *existing : root.addComponent<CrossingControl>();
    // The saved level is read when the crossing is built, so a later change of level does not
    // reach crossings already standing. Level 0 stands for unscaled gaps, which holds while
    // `gapsFrom` is not negative.
    const int level = layout.keepGaps ? 0 : engine::prefs().getInt("CurrentLevel");
    // The sign is not corrected for the carrier: it is a plain child of the root and its parts are
    // placed with a rotation of 0, in the sign's own axes. CrossingControl can then turn the sign
    // as a whole.
    engine::GameObject& sign = world.createObject("Sign", &root.transform());
    control.Sign = sign;
    for (const Prop& prop : layout.sign) {
        addProp(sign, prop, 0);
    }
    for (const Prop& prop : layout.art) {
        addProp(root, prop, carrier);
    }
    // Drops the empty slot the list starts with, which would otherwise stay as a null lane before
    // the real ones.
    control.CarSpawners.clear();
    for (std::size_t k = 0; k < crossing.lanes.size(); ++k) {
        const CrossingContent::Lane& lane = crossing.lanes[k];
        const std::string n = std::to_string(k);
        const Vec3 along = (lane.end - lane.start).normalized();
        // The straight distance from start to end, on a bend lane as well. placeAreas() clamps to
        // the same length, so the areas it places stay between the two ends.
        const float length = engine::distance(lane.start, lane.end);
        auto at = [&](float distance) { return lane.start + along * distance; };
        // A flyover lane gets no enabler or disabler, so nothing on its own lane switches the
        // colliders of its cars.
        if (lane.areas) {
            const float areaRotation = headingFor(along);
            // Lanes with a path get areas half a unit wider than straight ones.
            const Vec3 size{lane.path ? settings.laneWidth + 0.5f : settings.laneWidth, settings.areaDepth,
                            0};
            addArea(root, "Enabler " + n, "TrainCollisionEnabler", at(lane.enablerAt), areaRotation, size,
                    carrier);
            addArea(root, "Disabler " + n, "TrainCollisionDisabler", at(lane.disablerAt), areaRotation, size,
                    carrier);
        }
        const Vec3 destroyerSize =
            lane.path ? Vec3{1.6f, 1.6f, 0} : Vec3{settings.laneWidth, settings.areaDepth, 0};
        // Lanes of every kind end in a destroyer, flyovers and railways included. It is what takes
        // a vehicle off the road; without it the vehicle would drive on past the end of the lane.
        addArea(root, "Destroyer " + n, "EnemyCarDestroyer", at(length), headingFor(along), destroyerSize,
                carrier);

        // The spawn point takes `lane.rotation`, which on a bend differs from the heading of the
        // areas: it looks at the middle node, not at the lane's end.
        engine::GameObject& spawnPoint =
            child(root, crossing.railway ? "Trains" : "Lane " + n, lane.start, lane.rotation, carrier);
        if (crossing.railway) {
            auto& trains = spawnPoint.addComponent<TrainSpwaner>();
            trains.train = layout.train;
            trains.rotation = crossing.trainRotation;
            trains.MinCarSpeed = lane.minSpeed;
            trains.MaxCarSpeed = lane.maxSpeed;
            // One factor, derived from the shortest gap, scales both bounds, which keeps them in
            // order and in proportion: 5 to 8 seconds at 0.8 become 4 to 6.4.
            const float gaps = settings.gapScale(level, layout.railMinGap, layout.gapsFloor);
            trains.spawnRateMin = layout.railMinGap * gaps;
            trains.SpawnRateMax = layout.railMaxGap * gaps;
            control.TS = trains;
            // Has to sit on the same object as the CrossingControl, because RailwayLights looks
            // there for the sign that holds its lamps.
            root.addComponent<RailwayLights>().trains = trains;
            // The rest of the loop is for car lanes; a railway has no pool and no CarSpawner.
            continue;
        }
        auto& spawner = spawnPoint.addComponent<CarSpawner>();
        // An unknown pool was reported at load time and leaves the lane with an empty list of
        // models.
        spawner.EnemmyCars = layout.pools[k] ? *layout.pools[k] : std::vector<const engine::Template*>{};
        spawner.spawnTruck = lane.truck;
        spawner.MinCarSpeed = lane.minSpeed;
        spawner.MaxCarSpeed = lane.maxSpeed;
        spawner.fixedSpwanRate = lane.fixedGap;
        // Lanes with gaps of their own are scaled here, because `fixedSpwanRate` turns off the
        // spawner's level scaling. For the others the factor is 1, or the level would count twice.
        // At 0.75, a gap of 2 to 3 seconds becomes 1.5 to 2.25.
        const float gaps = lane.fixedGap ? settings.gapScale(level, lane.minGap, layout.gapsFloor) : 1;
        spawner.spawnRateMin = lane.minGap * gaps;
        spawner.SpawnRateMax = lane.maxGap * gaps;
        spawner.isFlyOver = lane.flyOver;
        if (lane.path) {
            engine::GameObject& pathObject = world.createObject("Path " + n, &root.transform());
            // Undoes the carrier's turn once for the whole path, so the nodes below can use their
            // world-aligned positions directly, without placeIn().
            pathObject.transform().setLocalRotation(-carrier);
            auto& path = pathObject.addComponent<FollowPath>();
            // The path is open: cars run from the first node to the last and meet the destroyer
            // there.
            path.loop(false);
            for (std::size_t j = 0; j < lane.nodes.size(); ++j) {
                engine::GameObject& node = world.createObject("Node", &pathObject.transform());
                node.transform().setLocalPosition(lane.nodes[j]);
                auto& handles = node.addComponent<NodePath>();
                // The handles are points in the same coordinates as the nodes, not offsets from
                // their node. `nodes`, `handlesIn` and `handlesOut` must have equal lengths, which
                // bendLanes() ensures.
                handles.handler1 = lane.handlesIn[j];
                handles.handler2 = lane.handlesOut[j];
                path.points.emplace_back(node.transform());
            }
            spawner.followPath = true;
            spawner.m_pathController = path;
        }
        control.CarSpawners.emplace_back(spawner);
    }
}

} // namespace

// Everything a CrossingContent holds, kept behind a shared pointer so that its address stays the
// same when the content is moved or copied. The template builders keep a plain pointer to it, so a
// CrossingContent that shares this data must outlive the use of its templates. `layouts`,
// `crossings` and `templates` are all indexed by template number.
struct CrossingContent::Data {
    Settings settings;
    std::vector<Layout> layouts;
    std::vector<Crossing> crossings;
    std::vector<engine::Template> templates;
    std::vector<std::pair<std::string, Layout>> own;
};

namespace {

/// A pair of increasing numbers within `limits` under `key`; false (and a fault) otherwise.
bool readPair(EntryReader& r, const char* key, std::pair<float, float> limits, float& low, float& high) {
    const json& list = r.child(key);
    if (!list.is_array()) {
        return false;
    }
    std::vector<float> pair;
    for (const json& v : list) {
        if (!v.is_number()) {
            r.fault(std::string("\"") + key + "\" holds something other than numbers");
            return false;
        }
        pair.push_back(v.get<float>());
    }
    if (pair.size() != 2) {
        r.fault(std::string("\"") + key + "\" needs two numbers");
        return false;
    }
    // Equal numbers pass, so 2 and 2 give a constant value, while 3 and 2 are refused.
    if (!(pair[0] >= limits.first && pair[1] >= pair[0] && pair[1] <= limits.second)) {
        std::ostringstream fault;
        fault << '"' << key << "\" must be two increasing numbers from " << limits.first << " to "
              << limits.second;
        r.fault(fault.str());
        return false;
    }
    // The results are written only once all checks have passed, so after a failure the caller's
    // defaults are still in place.
    low = pair[0];
    high = pair[1];
    return true;
}

// Describes a field read by readPair(). Pass the same limits to both, so that the documented range
// is the one enforced.
FieldDoc pairDoc(const char* key, std::pair<float, float> limits, const char* fallback, const char* meaning) {
    return {key, "two increasing numbers", schemaValue(limits.first) + " to " + schemaValue(limits.second),
            fallback, meaning};
}

/// One drawing of a sign layout, in the sign's axes.
struct SignPart {
    std::string sprite;
    Vec3 at;
    float rotation = 0;
};
// `layout` is a key of `signLayouts`, resolved later by Parser::sign(); `rotation` turns that
// layout as a whole.
struct SignEntry {
    std::string layout;
    float rotation = 0;
};
/// A lane as written; its ends and areas follow from its crossing's kind.
struct LaneEntry {
    float offset = 0, bow = 0;
    bool reverse = false, truck = false;
    std::string pool;
    float minSpeed = 4, maxSpeed = 6;
    // Set only when a valid "gap" was read; otherwise the two gaps below are just defaults.
    bool fixedGap = false;
    float minGap = 1.6f, maxGap = 2.6f;
};
/// A crossing as written.
struct CrossingEntry {
    // Stays -1 for an own crossing, which is found by its key instead.
    int index = -1;
    std::string kind, axis;
    bool keepGaps = false;
    float gapsFloor = -1;
    std::vector<int> roadTypes;
    Vec3 at;
    // The -1 is a placeholder: the reader replaces it with `halfLength` when the field is absent.
    float halfLength = 1, halfLengthAfter = -1, roadSpan = kRoadHalf, angle = 0;
    // Empty, or exactly two numbers; their values are checked in Parser::streetArtName().
    std::vector<float> roadGaps;
    // A railway's track.
    bool reverse = false;
    float minSpeed = 4, maxSpeed = 6, minGap = 5, maxGap = 8;
    bool hasSign = false;
    SignEntry sign;
    std::vector<LaneEntry> lanes;
    float carrierRotation = 0;
};
/// The file as written.
struct CrossingsFile {
    Settings settings;
    std::map<std::string, std::vector<SignPart>> signLayouts;
    std::vector<CrossingEntry> templates;
    std::vector<std::pair<std::string, CrossingEntry>> own;
};

// The table is built on the first call and shared afterwards. Like the other tables here it has
// two uses: load() reads with it and the schema takes its descriptions from it, so a new row
// changes both.
const FieldTable<Settings>& settingsFields() {
    using S = Settings;
    static const auto table =
        FieldTable<S>("crossings.json settings")
            .number("laneWidth", &S::laneWidth, 0.1f, 20,
                    "width of a lane's enabler, disabler and destroyer areas")
            .number("enablerBefore", &S::enablerBefore, 0, kMaxLength,
                    "enabler areas sit this far before the taxi's road")
            .number("disablerAfter", &S::disablerAfter, 0, kMaxLength, "disabler areas this far past it")
            .number("areaDepth", &S::areaDepth, 0.05f, 20, "depth of those areas along the lane")
            .integer("streetOrder", &S::streetOrder, "drawing order of cross streets and tracks")
            .integer("signOrder", &S::signOrder, "drawing order of the signs")
            .integer("bridgeOrder", &S::bridgeOrder, "drawing order of flyover bridges and street ends")
            .integer("gapsShrinkFrom", &S::gapsFrom, "the level from which the spawn gaps shrink")
            .integer("gapsShrinkTo", &S::gapsTo, "the level where they reach `gapsAtShrinkTo`, and stay")
            .number("gapsAtShrinkTo", &S::gapsScale, 0.1f, 1, "the gaps' scale there")
            .number("gapsFloor", &S::gapsFloor, 0, kGaps.second,
                    "the shortest gap shrinks no lower, in seconds");
    return table;
}

const FieldTable<SignPart>& signPartFields() {
    static const auto table =
        FieldTable<SignPart>("crossings.json sign part")
            .text("sprite", &SignPart::sprite, "the drawing's art")
            .position("at", &SignPart::at, "its position in the sign's axes")
            .number("rotation", &SignPart::rotation, "its own rotation", FieldTable<SignPart>::Optional);
    return table;
}

const FieldTable<SignEntry>& signFields() {
    static const auto table = FieldTable<SignEntry>("crossings.json sign")
                                  .text("layout", &SignEntry::layout, "a name in `signLayouts`")
                                  .number("rotation", &SignEntry::rotation, "the layout's rotation");
    return table;
}

const FieldTable<LaneEntry>& laneFields() {
    using L = LaneEntry;
    static const auto table =
        FieldTable<L>("crossings.json lane")
            .number("offset", &L::offset, "the lane's distance to the side of the crossing's axis")
            .number("bow", &L::bow, "bend lanes (required there): how far both ends bow to the side",
                    FieldTable<L>::Optional)
            .boolean("reverse", &L::reverse, "the cars run the other way along the axis")
            .text("pool", &L::pool, "the lane pool of traffic_cars.json its cars come from")
            .boolean("truck", &L::truck, "`spawnTruck`: the pool's truck comes too")
            .custom(
                pairDoc("speed", kSpeeds, "required", "`MinCarSpeed` and `MaxCarSpeed`"),
                [](EntryReader& r, L& lane) { readPair(r, "speed", kSpeeds, lane.minSpeed, lane.maxSpeed); })
            .custom(
                pairDoc("gap", kGaps, "none",
                        "`spawnRateMin` and `SpawnRateMax` in seconds, with `fixedSpwanRate`; they shrink "
                        "with the level"),
                [](EntryReader& r, L& lane) {
                    // Without the field, or with a faulty pair, `fixedGap` is false and the
                    // spawner treats the lane as one without gaps of its own.
                    if (r.has("gap")) {
                        lane.fixedGap = readPair(r, "gap", kGaps, lane.minGap, lane.maxGap);
                    }
                });
    return table;
}

/// The rows of a crossing entry; an own crossing also has its carrier's rotation.
FieldTable<CrossingEntry> crossingRows(const char* name) {
    using E = CrossingEntry;
    using T = FieldTable<E>;
    // Needs `entry.kind`, so the "kind" row has to be read before this one. Railways have their
    // single track in the crossing entry itself, and an unknown kind is reported by
    // Parser::entry().
    auto lanes = [](EntryReader& r, E& entry) {
        if (entry.kind != "street" && entry.kind != "flyover" && entry.kind != "bend") {
            return;
        }
        const json& list = r.child("lanes");
        if (!list.is_array() || list.empty()) {
            r.fault("needs at least one lane");
            return;
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            // A lane gets its own reader, so that its faults name the place, as in "template 5
            // lane 0".
            EntryReader l(list[k], r.file(), r.name() + " lane " + std::to_string(k), r.errors());
            entry.lanes.push_back(laneFields().read(l));
            // The lane table has to leave "bow" optional, as it does not know the kind of
            // crossing; the demand for bends is made here.
            if (entry.kind == "bend" && !l.has("bow")) {
                l.fault("missing field \"bow\"");
            }
        }
    };
    T table(name);
    table.unread("note", "text", "a note for the reader")
        .text("kind", &E::kind, "`street`, `bend`, `flyover` or `railway`")
        .boolean("keepGaps", &E::keepGaps, "the gaps stay as they are at every level", T::Optional)
        .number("gapsFloor", &E::gapsFloor, 0, kGaps.second,
                "its gaps shrink no lower than this (default: the file's `gapsFloor`)", T::Optional)
        .integers("roadTypes", &E::roadTypes, 0, kRoadTypes - 1, "the road types it is placed on",
                  T::Optional)
        .position("at", &E::at, "the crossing point, from its road piece's origin")
        .number("halfLength", &E::halfLength, kMinLength, kMaxLength, "how far its lanes start before it")
        .custom({"halfLengthAfter", "number", schemaValue(kMinLength) + " to " + schemaValue(kMaxLength),
                 "`halfLength`", "how far they run on past it"},
                [](EntryReader& r, E& entry) {
                    // Falls back to the `halfLength` read just before, so this row must stay below
                    // that one.
                    entry.halfLengthAfter =
                        r.has("halfLengthAfter")
                            ? r.number("halfLengthAfter", entry.halfLength, kMinLength, kMaxLength)
                            : entry.halfLength;
                })
        .number("roadSpan", &E::roadSpan, kMinLength, kMaxLength,
                "how far either side of the crossing point the taxi's road lies along the lanes", T::Optional)
        .custom({"axis", "text", "", "required but on a bend", "`x` for lanes along x, else along y"},
                [](EntryReader& r, E& entry) {
                    // A bend has an angle instead. On the other kinds a text other than "x" counts
                    // as along y.
                    if (entry.kind != "bend") {
                        entry.axis = r.text("axis");
                    }
                })
        .custom({"roadGaps", "two numbers", "", "none",
                 "on a hairpin, where its two legs cross the street: -g and g, g inside `roadSpan`"},
                [](EntryReader& r, E& entry) {
                    if (!r.has("roadGaps")) {
                        return;
                    }
                    const json& gaps = r.child("roadGaps");
                    // Only the form is checked here, two numbers. That they are -g and g within
                    // the road span is checked in streetArtName(), once the whole entry is known.
                    bool numbers = gaps.is_array() && gaps.size() == 2;
                    for (std::size_t k = 0; numbers && k < 2; ++k) {
                        numbers = gaps[k].is_number();
                    }
                    if (numbers) {
                        entry.roadGaps = {gaps[0].get<float>(), gaps[1].get<float>()};
                    } else {
                        r.fault("\"roadGaps\" must be -g and g, with g inside \"roadSpan\"");
                    }
                })
        .custom({"angle", "number", "", "required on a bend", "a bend's street direction (degrees)"},
                [](EntryReader& r, E& entry) {
                    if (entry.kind == "bend") {
                        entry.angle = r.number("angle");
                    }
                })
        .custom({"reverse", "true or false", "", "required on a railway", "the trains run the other way"},
                [](EntryReader& r, E& entry) {
                    if (entry.kind == "railway") {
                        entry.reverse = r.boolean("reverse");
                    }
                })
        .custom(pairDoc("speed", kSpeeds, "required on a railway", "the trains' speeds"),
                [](EntryReader& r, E& entry) {
                    // A railway's speeds and gaps belong to the crossing; on other kinds they are
                    // ignored here, since each lane brings its own.
                    if (entry.kind == "railway") {
                        readPair(r, "speed", kSpeeds, entry.minSpeed, entry.maxSpeed);
                    }
                })
        .custom(pairDoc("gap", kGaps, "required on a railway", "the gaps between trains in seconds"),
                [](EntryReader& r, E& entry) {
                    if (entry.kind == "railway") {
                        readPair(r, "gap", kGaps, entry.minGap, entry.maxGap);
                    }
                })
        .custom({"lanes", "list of crossings.json lane", "", "required but on a railway",
                 "the lanes of cross traffic"},
                lanes)
        .custom({"sign", "object: crossings.json sign", "", "none", "the sign drawn at the crossing"},
                [](EntryReader& r, E& entry) {
                    if (r.has("sign")) {
                        EntryReader s(r.child("sign"), r.file(), r.name() + " sign", r.errors());
                        entry.hasSign = true;
                        signFields().read(s, entry.sign);
                    }
                });
    return table;
}

const FieldTable<CrossingEntry>& templateFields() {
    static const auto table = crossingRows("crossings.json template")
                                  .integer("index", &CrossingEntry::index, 0, kTemplates - 1,
                                           "the template number: each of 0 to 42 once");
    return table;
}

// Own crossings have no index but a carrier rotation, because they are built onto an object that
// may already be turned.
const FieldTable<CrossingEntry>& ownFields() {
    static const auto table =
        crossingRows("crossings.json own crossing")
            .number("carrierRotation", &CrossingEntry::carrierRotation,
                    "rotation of the object that carries it; children are placed in world axes");
    return table;
}

const FieldTable<CrossingsFile>& fileFields() {
    using F = CrossingsFile;
    static const auto table =
        FieldTable<F>("crossings.json")
            .unread("version", "integer", "format version, 1")
            .unread("kinds", "object", "a note on each kind")
            .inlined(&F::settings, settingsFields())
            .custom({"signLayouts", "object of lists of crossings.json sign part", "", "required",
                     "the signs, by name: each a list of drawings"},
                    [](EntryReader& r, F& file) {
                        const json& layouts = r.child("signLayouts");
                        if (!layouts.is_object()) {
                            return;
                        }
                        for (const auto& [name, parts] : layouts.items()) {
                            if (!parts.is_array()) {
                                continue; // an unknown layout to the signs that name it
                            }
                            // The entry is created even for an empty list, so such a layout is
                            // known and simply draws nothing.
                            std::vector<SignPart>& out = file.signLayouts[name];
                            for (std::size_t k = 0; k < parts.size(); ++k) {
                                EntryReader part(parts[k], r.file(),
                                                 "sign layout " + name + " " + std::to_string(k), r.errors());
                                out.push_back(signPartFields().read(part));
                            }
                        }
                    })
            .custom({"templates", "list of crossings.json template", "", "required",
                     "crossing templates 0 to 43, each once, in any order"},
                    [](EntryReader& r, F& file) {
                        const json& list = r.child("templates");
                        for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
                            const json& item = list[i];
                            // The index is examined before the entry is read, because load() uses
                            // it as a subscript without a further check. Missing, non-integer and
                            // out-of-range values are reported and the entry is skipped, so its
                            // number may also be reported as missing.
                            const int index = item.is_object() && item.contains("index") &&
                                                      item["index"].is_number_integer()
                                                  ? item["index"].get<int>()
                                                  : -1;
                            if (index < 0 || index >= kTemplates) {
                                r.errors().add(r.file(), "template entry " + std::to_string(i),
                                               "\"index\" must be 0 to 42");
                                continue;
                            }
                            EntryReader entry(item, r.file(), "template " + std::to_string(index),
                                              r.errors());
                            file.templates.push_back(templateFields().read(entry));
                        }
                    })
            .custom({"ownCrossings", "object of crossings.json own crossing", "", "required",
                     "the crossings that road types 46 to 48 (\"road 46\" ...) and decoration 4 (\"deco 4\") "
                     "carry"},
                    [](EntryReader& r, F& file) {
                        const json& own = r.child("ownCrossings");
                        if (!own.is_object()) {
                            return;
                        }
                        for (const auto& [key, value] : own.items()) {
                            EntryReader entry(value, r.file(), "own crossing " + key, r.errors());
                            // The key is kept letter for letter, such as "road 46"; ownCrossing()
                            // and buildOwnCrossing() compare it exactly.
                            file.own.emplace_back(key, ownFields().read(entry));
                        }
                    });
    return table;
}

// Turns written entries into layouts. It holds references to the settings, sign layouts, cars,
// sprites and errors, so it must not outlive the load() call that made it.
struct Parser {
    const TrafficCarContent& cars;
    SpriteLibrary& sprites;
    const Settings& settings;
    const std::map<std::string, std::vector<SignPart>>& signLayouts;
    std::string file;
    ContentErrors& errors;

    Prop prop(const std::string& sprite, Vec3 at, float rotation, int order) {
        return {sprites.get(sprite), at, rotation, order};
    }

    /// The cross street drawn `half` either way of `at` along `rotation`, and the mounds it runs under
    /// at both ends, so that it does not stop in the grass and its cars come out from under them.
    void street(Layout& layout, const std::string& art, Vec3 at, float rotation, float half) {
        layout.art.push_back(prop(art, at, rotation, settings.streetOrder));
        for (const float side : {1.0f, -1.0f}) {
            const Vec3 out = engine::rotateZ({side, 0, 0}, rotation);
            // The mound's centre lies half its depth inside the end: for a street of 12 units
            // either way that is 12 - 1.1 = 10.9, so it covers 9.8 to 12. The one on the far side
            // is turned by 180 degrees to face the other way.
            Prop end = prop("crossings/street_end", at + out * (half - kEndDepth / 2),
                            side > 0 ? rotation : rotation + 180, settings.bridgeOrder);
            end.name = "Street End";
            layout.art.push_back(end);
        }
    }

    void laneCommon(const LaneEntry& written, CrossingContent::Lane& lane, Layout& layout,
                    const std::string& laneName) {
        lane.pool = written.pool;
        const auto* pool = cars.pool(lane.pool);
        if (!pool) {
            errors.add(file, laneName, "names the unknown lane pool \"" + lane.pool + "\"");
        }
        // Pushed even when null, so that `pools` keeps one entry per lane and buildCrossing() can
        // use the same index for both.
        layout.pools.push_back(pool);
        lane.truck = written.truck;
        lane.minSpeed = written.minSpeed;
        lane.maxSpeed = written.maxSpeed;
        lane.fixedGap = written.fixedGap;
        lane.minGap = written.minGap;
        lane.maxGap = written.maxGap;
    }

    /// Distances along a lane from its start to its enabler and disabler areas: around the stretch
    /// `span` either side of the crossing point where the taxi's road lies, within the lane.
    void placeAreas(CrossingContent::Lane& lane, float before, float span) {
        const float length = engine::distance(lane.start, lane.end);
        // With 10 units before the crossing point, a span of 1.5 and the default settings, the
        // enabler sits at 10 - 1.5 - 0.6 = 7.9 and the disabler at 10 + 1.5 + 2.8 = 14.3. On a
        // short lane the values are held at its ends.
        lane.enablerAt = std::clamp(before - span - settings.enablerBefore, 0.0f, length);
        lane.disablerAt = std::clamp(before + span + settings.disablerAfter, 0.0f, length);
    }

    /// Street and flyover lanes: axis-aligned, `offset` to the side of the axis through `at`, from
    /// `half` before the crossing point to `after` past it.
    void straightLanes(const CrossingEntry& written, const std::string& name, Layout& layout, Vec3 at,
                       bool alongX, float half, float after, float span, bool flyOver) {
        for (std::size_t k = 0; k < written.lanes.size(); ++k) {
            const LaneEntry& l = written.lanes[k];
            CrossingContent::Lane lane;
            const Vec3 axis = alongX ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            const Vec3 side = alongX ? Vec3{0, l.offset, 0} : Vec3{l.offset, 0, 0};
            const Vec3 direction = l.reverse ? -axis : axis;
            // `half` is measured against the direction of travel and `after` along it, so a
            // reversed lane has its longer part on the opposite side. Along x with offset 0.75,
            // half 10 and after 12, a lane runs from x = -10 to 12, reversed from 10 to -12, at y
            // = 0.75 both times: reversing does not mirror the offset.
            lane.start = at + side - direction * half;
            lane.end = at + side + direction * after;
            lane.rotation = headingFor(direction);
            lane.flyOver = flyOver;
            lane.areas = !flyOver;
            placeAreas(lane, half, span);
            laneCommon(l, lane, layout, name + " lane " + std::to_string(k));
            layout.crossing.lanes.push_back(lane);
        }
    }

    /// Bend lanes: a path through the crossing point, bowed to the side by `bow` at both ends.
    void bendLanes(const CrossingEntry& written, const std::string& name, Layout& layout, Vec3 at, float half,
                   float after, float span) {
        const Vec3 axis = engine::rotateZ({1, 0, 0}, written.angle);
        // The side is taken from the axis and not from the direction of travel, so offset and bow
        // mean the same side for lanes running either way.
        const Vec3 normal = engine::rotateZ(axis, 90);
        for (std::size_t k = 0; k < written.lanes.size(); ++k) {
            const LaneEntry& l = written.lanes[k];
            CrossingContent::Lane lane;
            const Vec3 direction = l.reverse ? -axis : axis;
            const Vec3 middle = at + normal * l.offset;
            // Both ends move to the same side while the middle stays, which makes the curve. With
            // angle 0, offset 0, bow 2 and 9 units either way the nodes are (-9, 2), (0, 0) and
            // (9, 2).
            lane.start = middle - direction * half + normal * l.bow;
            lane.end = middle + direction * after + normal * l.bow;
            lane.path = true;
            lane.nodes = {lane.start, middle, lane.end};
            // A third of the shorter half; in a lane of 9 units either way the handles reach 3
            // units from their node.
            const float handle = std::min(half, after) / 3;
            for (const Vec3& node : lane.nodes) {
                // The middle node is passed parallel to the street. The first node aims at the
                // middle and the last one points away from it, so the path leaves and arrives
                // along those straight lines.
                Vec3 tangent = direction;
                if (node == lane.start) {
                    tangent = (middle - lane.start).normalized();
                } else if (node == lane.end) {
                    tangent = (lane.end - middle).normalized();
                }
                lane.handlesIn.push_back(node - tangent * handle);
                lane.handlesOut.push_back(node + tangent * handle);
            }
            // Cars start out facing the middle node, so this is normally a slanted heading and not
            // one of the four exact ones.
            lane.rotation = headingFor((middle - lane.start).normalized());
            // With a bow the start lies farther from the middle than `half`: for 9 units and a bow
            // of 2 it is about 9.22, and the areas are measured from that.
            placeAreas(lane, engine::distance(lane.start, middle), span);
            laneCommon(l, lane, layout, name + " lane " + std::to_string(k));
            layout.crossing.lanes.push_back(lane);
        }
    }

    void railway(const CrossingEntry& written, const std::string& name, Layout& layout, Vec3 at, bool alongX,
                 float half, float after) {
        CrossingContent::Lane lane;
        const Vec3 axis = alongX ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 direction = written.reverse ? -axis : axis;
        lane.start = at - direction * half;
        lane.end = at + direction * after;
        lane.rotation = headingFor(direction);
        // Trains use their own distances instead of placeAreas(): with 15 units before the
        // crossing point they turn solid at 11.5 and pass through again at 21.8.
        lane.enablerAt = half - kTrainSolidBefore;
        lane.disablerAt = half + kTrainSolidAfter;
        // In effect `after` must be at least 6.8; the small margin lets a track of exactly that
        // length pass despite rounding. The entry is reported but still laid out.
        if (lane.disablerAt > half + after + 1e-4f) {
            errors.add(file, name,
                       "the track is too short: a train must pass its disabler area before the track ends");
        }
        lane.minSpeed = written.minSpeed;
        lane.maxSpeed = written.maxSpeed;
        layout.railMinGap = written.minGap;
        layout.railMaxGap = written.maxGap;
        layout.crossing.railway = true;
        // TrainSpwaner knows 180 but not -180 and would take its fallback start for it, so travel
        // down is rewritten. The setting is a whole number, hence the rounding.
        layout.crossing.trainRotation =
            static_cast<std::int32_t>(std::lround(lane.rotation == -180.0f ? 180.0f : lane.rotation));
        layout.crossing.lanes.push_back(lane);
        layout.train = &cars.train();
        // A railway has no car pool; the null keeps `pools` in step with the lanes.
        layout.pools.push_back(nullptr);
    }

    void sign(const CrossingEntry& written, const std::string& name, Layout& layout) {
        if (!written.hasSign) {
            return;
        }
        const auto parts = signLayouts.find(written.sign.layout);
        if (parts == signLayouts.end()) {
            errors.add(file, name + " sign", "names the unknown sign layout \"" + written.sign.layout + "\"");
            return;
        }
        const float rotation = written.sign.rotation;
        for (const SignPart& part : parts->second) {
            // The layout's rotation turns a part's position as well as its picture: a part at (1,
            // 0, 0) in a layout turned by 90 goes to (0, 1, 0) and is itself turned by 90.
            Prop p = prop(part.sprite, engine::rotateZ(part.at, rotation), rotation + part.rotation,
                          settings.signOrder);
            if (part.sprite == kWarningLights) {
                p.name = "Warning Lights"; // flashed by RailwayLights while a train comes
            }
            layout.sign.push_back(p);
        }
    }

    /// The cross street's drawing, as long as the longer side of its lanes both ways: "street_<length>",
    /// or on a hairpin, whose two legs cross it at `roadGaps` (-g and g), "street_<length>_hairpin_<10 g>_
    /// <10 span>" (the art opens the street where each leg crosses).
    std::string streetArtName(const CrossingEntry& written, const std::string& name, float half, float after,
                              float span) {
        // The picture is centred on the crossing point, so it must cover the longer side twice: 10
        // before and 12 after give "crossings/street_24".
        const std::string length = std::to_string(std::lround(2 * std::max(half, after)));
        const std::vector<float>& gaps = written.roadGaps;
        if (gaps.empty()) {
            return "crossings/street_" + length;
        }
        // The two gaps must cancel out, with the second one positive and inside the span.
        // Otherwise the fault is noted and the plain street is used, so a name is returned in any
        // case.
        if (std::abs(gaps[0] + gaps[1]) > 1e-4f || gaps[1] <= 0 || gaps[1] >= span) {
            errors.add(file, name, "\"roadGaps\" must be -g and g, with g inside \"roadSpan\"");
            return "crossings/street_" + length;
        }
        // Tenths of a unit avoid a decimal point in the name: a gap of 1.5 with a span of 3 adds
        // "_hairpin_15_30".
        return "crossings/street_" + length + "_hairpin_" + std::to_string(std::lround(10 * gaps[1])) + "_" +
               std::to_string(std::lround(10 * span));
    }

    /// One entry of any kind; `withArt` draws the cross street, bridge or track.
    Layout entry(const CrossingEntry& written, const std::string& name, bool withArt) {
        Layout layout;
        layout.crossing.entry = name;
        layout.crossing.kind = written.kind;
        layout.keepGaps = written.keepGaps;
        layout.gapsFloor = written.gapsFloor;
        layout.crossing.roadTypes = written.roadTypes;
        const Vec3 at = written.at;
        const float half = written.halfLength;
        // The lanes may run on farther past the crossing point than they start before it.
        const float after = written.halfLengthAfter;
        // How far either side of the crossing point the taxi's road lies along the lanes.
        const float span = written.roadSpan;
        const std::string& kind = layout.crossing.kind;
        const bool alongX = kind == "bend" || written.axis == "x";
        // Worked out for all kinds, so faulty `roadGaps` are reported on a railway too, though the
        // name is used only where a street is drawn.
        const std::string streetArt = streetArtName(written, name, half, after, span);
        const float artRotation = alongX ? 0.0f : 90.0f;
        const float artHalf = std::max(half, after);
        if (kind == "street") {
            straightLanes(written, name, layout, at, alongX, half, after, span, false);
            // load() passes true for the numbered templates and false for own crossings, which
            // therefore get their lanes and sign from here but no drawn street, bridge or track.
            if (withArt) {
                street(layout, streetArt, at, artRotation, artHalf);
            }
        } else if (kind == "flyover") {
            straightLanes(written, name, layout, at, alongX, half, after, span, true);
            if (withArt) {
                street(layout, streetArt, at, artRotation, artHalf);
                layout.art.push_back(prop("crossings/bridge_12", at, artRotation, settings.bridgeOrder));
            }
        } else if (kind == "bend") {
            bendLanes(written, name, layout, at, half, after, span);
            if (withArt) {
                street(layout, streetArt, at, written.angle, artHalf);
            }
        } else if (kind == "railway") {
            railway(written, name, layout, at, alongX, half, after);
            if (withArt && !layout.crossing.lanes.empty()) {
                const CrossingContent::Lane& track = layout.crossing.lanes.front();
                // The track's picture follows the real ends of the line and not the crossing
                // point: from -15 to 10 it is "track_25", centred on -2.5.
                const int trackLength =
                    static_cast<int>(std::lround(engine::distance(track.start, track.end)));
                layout.art.push_back(prop("crossings/track_" + std::to_string(trackLength),
                                          (track.start + track.end) * 0.5f, artRotation,
                                          settings.streetOrder));
            }
        } else {
            // The layout is returned without lanes, though its sign is still read and added below.
            errors.add(file, name, "unknown kind \"" + kind + "\" (street, bend, flyover or railway)");
        }
        sign(written, name, layout);
        return layout;
    }
};

} // namespace

std::vector<SchemaSection> CrossingContent::schema() {
    return {fileFields().section(), signPartFields().section(), templateFields().section(),
            ownFields().section(),  signFields().section(),     laneFields().section()};
}

// The data exists from the start, so the accessors also work on a content whose file could not be
// read; they then return empty lists.
CrossingContent::CrossingContent() : data_(std::make_shared<Data>()) {}

CrossingContent CrossingContent::load(const std::filesystem::path& file, const TrafficCarContent& cars,
                                      SpriteLibrary& sprites, ContentErrors& errors) {
    CrossingContent content;
    Data& data = *content.data_;
    const std::string name = contentFileName(file);
    const json root = readContentFile(file, errors);
    if (root.is_null()) {
        return content;
    }
    EntryReader top(root, name, "file", errors);
    const CrossingsFile written = fileFields().read(top);
    // Copied into the data first, because the parser refers to this copy and the builders use it
    // long after `written` is gone.
    data.settings = written.settings;
    Parser parser{cars, sprites, data.settings, written.signLayouts, name, errors};

    data.layouts.resize(kTemplates);
    std::vector<bool> seen(kTemplates, false);
    for (const CrossingEntry& entry : written.templates) {
        const auto index = static_cast<std::size_t>(entry.index);
        const std::string entryName = "template " + std::to_string(entry.index);
        // The repetition is reported, and the later entry replaces the earlier one.
        if (seen[index]) {
            errors.add(name, entryName, "is given twice");
        }
        seen[index] = true;
        data.layouts[index] = parser.entry(entry, entryName, true);
    }
    for (int k = 0; k < kTemplates; ++k) {
        // A missing number keeps its default layout, so the lists still have 43 entries and the
        // numbering does not shift.
        if (!seen[static_cast<std::size_t>(k)]) {
            errors.add(name, "template " + std::to_string(k), "is missing");
        }
    }
    for (const auto& [key, entry] : written.own) {
        Layout layout = parser.entry(entry, "own crossing " + key, false);
        // Parser::entry() leaves this at its default; buildCrossing() needs it to cancel the turn
        // of the carrier.
        layout.crossing.carrierRotation = entry.carrierRotation;
        data.own.emplace_back(key, std::move(layout));
    }
    for (int k = 0; k < kTemplates; ++k) {
        data.crossings.push_back(data.layouts[static_cast<std::size_t>(k)].crossing);
        // A plain pointer on purpose matters here: the builder is stored inside the same data, and
        // a shared pointer would make the data own itself and never be freed.
        const Data* source = content.data_.get();
        data.templates.push_back({"Crossing " + std::to_string(k), [source, k](engine::GameObject& object) {
                                      buildCrossing(object, source->layouts[static_cast<std::size_t>(k)],
                                                    source->settings);
                                  }});
    }
    return content;
}

const std::vector<engine::Template>& CrossingContent::templates() const {
    return data_->templates;
}

const std::vector<CrossingContent::Crossing>& CrossingContent::crossings() const {
    return data_->crossings;
}

// Returns null for an unknown key. The pointer leads into the shared data, so it is valid only
// while a content holding that data exists.
const CrossingContent::Crossing* CrossingContent::ownCrossing(const std::string& key) const {
    for (const auto& [name, layout] : data_->own) {
        if (name == key) {
            return &layout.crossing;
        }
    }
    return nullptr;
}

// Builds onto an object that already exists and must be turned by the entry's `carrierRotation`.
// With an unknown key it returns false and leaves the carrier untouched.
bool CrossingContent::buildOwnCrossing(const std::string& key, engine::GameObject& carrier) const {
    for (const auto& [name, layout] : data_->own) {
        if (name == key) {
            buildCrossing(carrier, layout, data_->settings);
            return true;
        }
    }
    return false;
}
