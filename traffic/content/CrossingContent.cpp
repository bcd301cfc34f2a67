#include "traffic/content/CrossingContent.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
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
#include <sstream>
#include <utility>

using engine::Vec3;
using nlohmann::json;

namespace {

constexpr int kTemplates = 43;
/// Half the taxi's road, kerb to kerb, and the length of a train.
constexpr float kRoadHalf = 1.5f;
constexpr float kTrainLength = 5.0f;
/// Where a train turns solid, before the crossing's centre, and where it passes through again,
/// after it: by then its tail has left the road.
constexpr float kTrainSolidBefore = 3.5f;
constexpr float kTrainSolidAfter = kRoadHalf + kTrainLength + 0.3f;
/// Bounds of the lengths along a lane, its speeds (units a second) and spawn gaps (seconds).
constexpr float kMinLength = 0.1f;
constexpr float kMaxLength = 100;
constexpr std::pair<float, float> kSpeeds{0.1f, 100};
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
    std::string name = "Prop";
};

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
        const float along = std::clamp(static_cast<float>(level - gapsFrom) /
                                           static_cast<float>(std::max(gapsTo - gapsFrom, 1)),
                                       0.0f, 1.0f);
        const float scale = 1 + (gapsScale - 1) * along;
        return std::min(1.0f, std::max(scale, (floor < 0 ? gapsFloor : floor) / shortest));
    }
};

/// Heading of the spawn point for a direction of travel (degrees from up, anticlockwise), written
/// the way the cars read it back: right -90, left 90, down -180, up 0.
float headingFor(Vec3 direction) {
    if (std::abs(direction.y) < 1e-4f) {
        return direction.x > 0 ? -90.0f : 90.0f;
    }
    if (std::abs(direction.x) < 1e-4f) {
        return direction.y > 0 ? 0.0f : -180.0f;
    }
    return std::atan2(-direction.x, direction.y) * engine::kRadToDeg;
}

Vec3 placeIn(Vec3 world, float carrierRotation) {
    return engine::rotateZ(world, -carrierRotation);
}

engine::GameObject& child(engine::GameObject& parent, const std::string& name, Vec3 at, float rotation,
                          float carrierRotation) {
    engine::GameObject& object = parent.world().createObject(name, &parent.transform());
    object.transform().setLocalPosition(placeIn(at, carrierRotation));
    object.transform().setLocalRotation(rotation - carrierRotation);
    return object;
}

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
    CrossingControl* existing = root.getComponent<CrossingControl>();
    CrossingControl& control = existing ? *existing : root.addComponent<CrossingControl>();
    const int level = layout.keepGaps ? 0 : engine::prefs().getInt("CurrentLevel");
    engine::GameObject& sign = world.createObject("Sign", &root.transform());
    control.Sign = sign;
    for (const Prop& prop : layout.sign) {
        addProp(sign, prop, 0);
    }
    for (const Prop& prop : layout.art) {
        addProp(root, prop, carrier);
    }
    control.CarSpawners.clear();
    for (std::size_t k = 0; k < crossing.lanes.size(); ++k) {
        const CrossingContent::Lane& lane = crossing.lanes[k];
        const std::string n = std::to_string(k);
        const Vec3 along = (lane.end - lane.start).normalized();
        const float length = engine::distance(lane.start, lane.end);
        auto at = [&](float distance) { return lane.start + along * distance; };
        if (lane.areas) {
            const float areaRotation = headingFor(along);
            const Vec3 size{lane.path ? settings.laneWidth + 0.5f : settings.laneWidth, settings.areaDepth,
                            0};
            addArea(root, "Enabler " + n, "TrainCollisionEnabler", at(lane.enablerAt), areaRotation, size,
                    carrier);
            addArea(root, "Disabler " + n, "TrainCollisionDisabler", at(lane.disablerAt), areaRotation, size,
                    carrier);
        }
        const Vec3 destroyerSize =
            lane.path ? Vec3{1.6f, 1.6f, 0} : Vec3{settings.laneWidth, settings.areaDepth, 0};
        addArea(root, "Destroyer " + n, "EnemyCarDestroyer", at(length), headingFor(along), destroyerSize,
                carrier);

        engine::GameObject& spawnPoint =
            child(root, crossing.railway ? "Trains" : "Lane " + n, lane.start, lane.rotation, carrier);
        if (crossing.railway) {
            auto& trains = spawnPoint.addComponent<TrainSpwaner>();
            trains.train = layout.train;
            trains.rotation = crossing.trainRotation;
            trains.MinCarSpeed = lane.minSpeed;
            trains.MaxCarSpeed = lane.maxSpeed;
            const float gaps = settings.gapScale(level, layout.railMinGap, layout.gapsFloor);
            trains.spawnRateMin = layout.railMinGap * gaps;
            trains.SpawnRateMax = layout.railMaxGap * gaps;
            control.TS = trains;
            root.addComponent<RailwayLights>().trains = trains;
            continue;
        }
        auto& spawner = spawnPoint.addComponent<CarSpawner>();
        spawner.EnemmyCars = layout.pools[k] ? *layout.pools[k] : std::vector<const engine::Template*>{};
        spawner.spawnTruck = lane.truck;
        spawner.MinCarSpeed = lane.minSpeed;
        spawner.MaxCarSpeed = lane.maxSpeed;
        spawner.fixedSpwanRate = lane.fixedGap;
        const float gaps = lane.fixedGap ? settings.gapScale(level, lane.minGap, layout.gapsFloor) : 1;
        spawner.spawnRateMin = lane.minGap * gaps;
        spawner.SpawnRateMax = lane.maxGap * gaps;
        spawner.isFlyOver = lane.flyOver;
        if (lane.path) {
            engine::GameObject& pathObject = world.createObject("Path " + n, &root.transform());
            pathObject.transform().setLocalRotation(-carrier);
            auto& path = pathObject.addComponent<FollowPath>();
            path.loop(false);
            for (std::size_t j = 0; j < lane.nodes.size(); ++j) {
                engine::GameObject& node = world.createObject("Node", &pathObject.transform());
                node.transform().setLocalPosition(lane.nodes[j]);
                auto& handles = node.addComponent<NodePath>();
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

struct CrossingContent::Data {
    Settings settings;
    std::vector<Layout> layouts;
    std::vector<Crossing> crossings;
    std::vector<engine::Template> templates;
    std::vector<std::pair<std::string, Layout>> own;
};

namespace {

struct Parser {
    const TrafficCarContent& cars;
    SpriteLibrary& sprites;
    const Settings& settings;
    const json& signLayouts;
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
            Prop end = prop("crossings/street_end", at + out * (half - kEndDepth / 2),
                            side > 0 ? rotation : rotation + 180, settings.bridgeOrder);
            end.name = "Street End";
            layout.art.push_back(end);
        }
    }

    void readLaneCommon(EntryReader& l, CrossingContent::Lane& lane, Layout& layout) {
        lane.pool = l.text("pool");
        const auto* pool = cars.pool(lane.pool);
        if (!pool) {
            l.fault("names the unknown lane pool \"" + lane.pool + "\"");
        }
        layout.pools.push_back(pool);
        lane.truck = l.boolean("truck");
        range(l, "speed", kSpeeds, lane.minSpeed, lane.maxSpeed);
        if (l.has("gap")) {
            lane.fixedGap = range(l, "gap", kGaps, lane.minGap, lane.maxGap);
        }
    }

    /// A pair of increasing numbers within `limits` under `key`; false (and a fault) otherwise.
    bool range(EntryReader& r, const char* key, std::pair<float, float> limits, float& low, float& high) {
        const std::vector<float> pair = numbers(r, key);
        if (pair.size() != 2) {
            return false;
        }
        if (!(pair[0] >= limits.first && pair[1] >= pair[0] && pair[1] <= limits.second)) {
            std::ostringstream fault;
            fault << '"' << key << "\" must be two increasing numbers from " << limits.first << " to "
                  << limits.second;
            r.fault(fault.str());
            return false;
        }
        low = pair[0];
        high = pair[1];
        return true;
    }

    std::vector<float> numbers(EntryReader& r, const char* key) {
        std::vector<float> out;
        const json& list = r.child(key);
        if (!list.is_array()) {
            return out;
        }
        for (const json& v : list) {
            if (!v.is_number()) {
                r.fault(std::string("\"") + key + "\" holds something other than numbers");
                return {};
            }
            out.push_back(v.get<float>());
        }
        if (out.size() != 2) {
            r.fault(std::string("\"") + key + "\" needs two numbers");
        }
        return out;
    }

    /// Distances along a lane from its start to its enabler and disabler areas: around the stretch
    /// `span` either side of the crossing point where the taxi's road lies, within the lane.
    void placeAreas(CrossingContent::Lane& lane, float before, float span) {
        const float length = engine::distance(lane.start, lane.end);
        lane.enablerAt = std::clamp(before - span - settings.enablerBefore, 0.0f, length);
        lane.disablerAt = std::clamp(before + span + settings.disablerAfter, 0.0f, length);
    }

    /// Street and flyover lanes: axis-aligned, `offset` to the side of the axis through `at`, from
    /// `half` before the crossing point to `after` past it.
    void straightLanes(EntryReader& r, Layout& layout, Vec3 at, bool alongX, float half, float after,
                       float span, bool flyOver) {
        const json& lanes = r.child("lanes");
        if (!lanes.is_array() || lanes.empty()) {
            r.fault("needs at least one lane");
            return;
        }
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            EntryReader l(lanes[k], file, r.name() + " lane " + std::to_string(k), errors);
            CrossingContent::Lane lane;
            const float offset = l.number("offset");
            const bool reverse = l.boolean("reverse");
            const Vec3 axis = alongX ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            const Vec3 side = alongX ? Vec3{0, offset, 0} : Vec3{offset, 0, 0};
            const Vec3 direction = reverse ? -axis : axis;
            lane.start = at + side - direction * half;
            lane.end = at + side + direction * after;
            lane.rotation = headingFor(direction);
            lane.flyOver = flyOver;
            lane.areas = !flyOver;
            placeAreas(lane, half, span);
            readLaneCommon(l, lane, layout);
            layout.crossing.lanes.push_back(lane);
        }
    }

    /// Bend lanes: a path through the crossing point, bowed to the side by `bow` at both ends.
    void bendLanes(EntryReader& r, Layout& layout, Vec3 at, float angle, float half, float after,
                   float span) {
        const json& lanes = r.child("lanes");
        if (!lanes.is_array() || lanes.empty()) {
            r.fault("needs at least one lane");
            return;
        }
        const Vec3 axis = engine::rotateZ({1, 0, 0}, angle);
        const Vec3 normal = engine::rotateZ(axis, 90);
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            EntryReader l(lanes[k], file, r.name() + " lane " + std::to_string(k), errors);
            CrossingContent::Lane lane;
            const float offset = l.number("offset");
            const float bow = l.number("bow");
            const Vec3 direction = l.boolean("reverse") ? -axis : axis;
            const Vec3 middle = at + normal * offset;
            lane.start = middle - direction * half + normal * bow;
            lane.end = middle + direction * after + normal * bow;
            lane.path = true;
            lane.nodes = {lane.start, middle, lane.end};
            const float handle = std::min(half, after) / 3;
            for (const Vec3& node : lane.nodes) {
                Vec3 tangent = direction;
                if (node == lane.start) {
                    tangent = (middle - lane.start).normalized();
                } else if (node == lane.end) {
                    tangent = (lane.end - middle).normalized();
                }
                lane.handlesIn.push_back(node - tangent * handle);
                lane.handlesOut.push_back(node + tangent * handle);
            }
            lane.rotation = headingFor((middle - lane.start).normalized());
            placeAreas(lane, engine::distance(lane.start, middle), span);
            readLaneCommon(l, lane, layout);
            layout.crossing.lanes.push_back(lane);
        }
    }

    void railway(EntryReader& r, Layout& layout, Vec3 at, bool alongX, float half, float after) {
        CrossingContent::Lane lane;
        const Vec3 axis = alongX ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 direction = r.boolean("reverse") ? -axis : axis;
        lane.start = at - direction * half;
        lane.end = at + direction * after;
        lane.rotation = headingFor(direction);
        lane.enablerAt = half - kTrainSolidBefore;
        lane.disablerAt = half + kTrainSolidAfter;
        if (lane.disablerAt > half + after + 1e-4f) {
            r.fault("the track is too short: a train must pass its disabler area before the track ends");
        }
        range(r, "speed", kSpeeds, lane.minSpeed, lane.maxSpeed);
        range(r, "gap", kGaps, layout.railMinGap, layout.railMaxGap);
        layout.crossing.railway = true;
        layout.crossing.trainRotation =
            static_cast<std::int32_t>(std::lround(lane.rotation == -180.0f ? 180.0f : lane.rotation));
        layout.crossing.lanes.push_back(lane);
        layout.train = &cars.train();
        layout.pools.push_back(nullptr);
    }

    void sign(EntryReader& r, Layout& layout) {
        if (!r.has("sign")) {
            return;
        }
        EntryReader s(r.child("sign"), file, r.name() + " sign", errors);
        const std::string name = s.text("layout");
        const float rotation = s.number("rotation");
        if (!signLayouts.is_object() || !signLayouts.contains(name) || !signLayouts[name].is_array()) {
            s.fault("names the unknown sign layout \"" + name + "\"");
            return;
        }
        for (std::size_t k = 0; k < signLayouts[name].size(); ++k) {
            EntryReader item(signLayouts[name][k], file, "sign layout " + name + " " + std::to_string(k),
                             errors);
            const Vec3 at = item.vec3("at");
            const float own = item.has("rotation") ? item.number("rotation") : 0.0f;
            const std::string sprite = item.text("sprite");
            Prop p = prop(sprite, engine::rotateZ(at, rotation), rotation + own, settings.signOrder);
            if (sprite == kWarningLights) {
                p.name = "Warning Lights"; // flashed by RailwayLights while a train comes
            }
            layout.sign.push_back(p);
        }
    }

    /// The cross street's drawing, as long as the longer side of its lanes both ways: "street_<length>",
    /// or on a hairpin, whose two legs cross it at `roadGaps` (-g and g), "street_<length>_hairpin_<10 g>_
    /// <10 span>" (the art opens the street where each leg crosses).
    std::string streetArtName(EntryReader& r, float half, float after, float span) {
        const std::string length = std::to_string(std::lround(2 * std::max(half, after)));
        if (!r.has("roadGaps")) {
            return "crossings/street_" + length;
        }
        const std::vector<float> gaps = numbers(r, "roadGaps");
        if (gaps.size() != 2 || std::abs(gaps[0] + gaps[1]) > 1e-4f || gaps[1] <= 0 || gaps[1] >= span) {
            r.fault("\"roadGaps\" must be -g and g, with g inside \"roadSpan\"");
            return "crossings/street_" + length;
        }
        return "crossings/street_" + length + "_hairpin_" + std::to_string(std::lround(10 * gaps[1])) + "_" +
               std::to_string(std::lround(10 * span));
    }

    /// One entry of any kind; `withArt` draws the cross street, bridge or track.
    Layout entry(const json& data, const std::string& entryName, bool withArt) {
        EntryReader r(data, file, entryName, errors);
        Layout layout;
        layout.crossing.entry = entryName;
        layout.crossing.kind = r.text("kind");
        layout.keepGaps = r.has("keepGaps") && r.boolean("keepGaps");
        layout.gapsFloor = r.has("gapsFloor") ? r.number("gapsFloor", 0, 0, kGaps.second) : -1;
        if (r.has("roadTypes")) {
            layout.crossing.roadTypes = r.intList("roadTypes");
            for (int type : layout.crossing.roadTypes) {
                r.inRange("roadTypes", type, 0, kRoadTypes - 1);
            }
        }
        const Vec3 at = r.vec3("at");
        const float half = r.number("halfLength", 1, kMinLength, kMaxLength);
        // The lanes may run on farther past the crossing point than they start before it.
        const float after =
            r.has("halfLengthAfter") ? r.number("halfLengthAfter", half, kMinLength, kMaxLength) : half;
        // How far either side of the crossing point the taxi's road lies along the lanes.
        const float span =
            r.has("roadSpan") ? r.number("roadSpan", kRoadHalf, kMinLength, kMaxLength) : kRoadHalf;
        const std::string& kind = layout.crossing.kind;
        const bool alongX = kind == "bend" || r.text("axis") == "x";
        const std::string streetArt = streetArtName(r, half, after, span);
        const float artRotation = alongX ? 0.0f : 90.0f;
        const float artHalf = std::max(half, after);
        if (kind == "street") {
            straightLanes(r, layout, at, alongX, half, after, span, false);
            if (withArt) {
                street(layout, streetArt, at, artRotation, artHalf);
            }
        } else if (kind == "flyover") {
            straightLanes(r, layout, at, alongX, half, after, span, true);
            if (withArt) {
                street(layout, streetArt, at, artRotation, artHalf);
                layout.art.push_back(prop("crossings/bridge_12", at, artRotation, settings.bridgeOrder));
            }
        } else if (kind == "bend") {
            const float angle = r.number("angle");
            bendLanes(r, layout, at, angle, half, after, span);
            if (withArt) {
                street(layout, streetArt, at, angle, artHalf);
            }
        } else if (kind == "railway") {
            railway(r, layout, at, alongX, half, after);
            if (withArt && !layout.crossing.lanes.empty()) {
                const CrossingContent::Lane& track = layout.crossing.lanes.front();
                const int trackLength =
                    static_cast<int>(std::lround(engine::distance(track.start, track.end)));
                layout.art.push_back(prop("crossings/track_" + std::to_string(trackLength),
                                          (track.start + track.end) * 0.5f, artRotation,
                                          settings.streetOrder));
            }
        } else {
            r.fault("unknown kind \"" + kind + "\" (street, bend, flyover or railway)");
        }
        sign(r, layout);
        return layout;
    }
};

} // namespace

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
    Settings& s = data.settings;
    s.laneWidth = top.number("laneWidth", s.laneWidth, 0.1f, 20);
    s.enablerBefore = top.number("enablerBefore", s.enablerBefore, 0, kMaxLength);
    s.disablerAfter = top.number("disablerAfter", s.disablerAfter, 0, kMaxLength);
    s.areaDepth = top.number("areaDepth", s.areaDepth, 0.05f, 20);
    s.streetOrder = top.integer("streetOrder", s.streetOrder);
    s.signOrder = top.integer("signOrder", s.signOrder);
    s.bridgeOrder = top.integer("bridgeOrder", s.bridgeOrder);
    s.gapsFrom = top.integer("gapsShrinkFrom", s.gapsFrom);
    s.gapsTo = top.integer("gapsShrinkTo", s.gapsTo);
    s.gapsScale = top.number("gapsAtShrinkTo", s.gapsScale, 0.1f, 1);
    s.gapsFloor = top.number("gapsFloor", s.gapsFloor, 0, kGaps.second);
    const json& layouts = top.child("signLayouts");
    Parser parser{cars, sprites, s, layouts, name, errors};

    const json& list = top.child("templates");
    data.layouts.resize(kTemplates);
    std::vector<bool> seen(kTemplates, false);
    if (list.is_array()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int index =
                list[i].is_object() && list[i].contains("index") && list[i]["index"].is_number_integer()
                    ? list[i]["index"].get<int>()
                    : -1;
            const std::string entryName = "template " + std::to_string(index);
            if (index < 0 || index >= kTemplates) {
                errors.add(name, "template entry " + std::to_string(i), "\"index\" must be 0 to 42");
                continue;
            }
            if (seen[static_cast<std::size_t>(index)]) {
                errors.add(name, entryName, "is given twice");
            }
            seen[static_cast<std::size_t>(index)] = true;
            data.layouts[static_cast<std::size_t>(index)] = parser.entry(list[i], entryName, true);
        }
    }
    for (int k = 0; k < kTemplates; ++k) {
        if (!seen[static_cast<std::size_t>(k)]) {
            errors.add(name, "template " + std::to_string(k), "is missing");
        }
    }
    if (const json& own = top.child("ownCrossings"); own.is_object()) {
        for (const auto& [key, value] : own.items()) {
            Layout layout = parser.entry(value, "own crossing " + key, false);
            EntryReader r(value, name, "own crossing " + key, errors);
            layout.crossing.carrierRotation = r.number("carrierRotation");
            data.own.emplace_back(key, std::move(layout));
        }
    }
    for (int k = 0; k < kTemplates; ++k) {
        data.crossings.push_back(data.layouts[static_cast<std::size_t>(k)].crossing);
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

const CrossingContent::Crossing* CrossingContent::ownCrossing(const std::string& key) const {
    for (const auto& [name, layout] : data_->own) {
        if (name == key) {
            return &layout.crossing;
        }
    }
    return nullptr;
}

bool CrossingContent::buildOwnCrossing(const std::string& key, engine::GameObject& carrier) const {
    for (const auto& [name, layout] : data_->own) {
        if (name == key) {
            buildCrossing(carrier, layout, data_->settings);
            return true;
        }
    }
    return false;
}
