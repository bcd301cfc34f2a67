#include "bot/LevelDump.h"

#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/core/world.h"
#include "engine/render/world_text.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/LevelGenerator.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "level/content/LevelContent.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

float degrees(float rotation) {
    const float wrapped = engine::wrapDegrees(rotation);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

json placed(const engine::GameObject& object) {
    const engine::Transform& t = object.transform();
    return {{"x", t.position().x}, {"y", t.position().y}, {"rotation", degrees(t.rotation())}};
}

} // namespace

std::string dumpLevel(const LevelContent& content, int level, std::uint64_t seed) {
    engine::prefs().setInt("CurrentLevel", level);
    engine::World world(engine::World::Options{.seed = seed});
    GameManager& manager = buildLevelScene(world, content);
    world.step(1.0f / 60.0f);
    const GenerateRoad& road = *manager.RG;
    const GenerateRoad::BuildRecord& record = road.record();

    json out;
    out["level"] = level;
    out["tableLevel"] = LevelGenerator::tableLevel(LevelGenerator::currentLevel());
    out["city"] = road.GetCityInfoIndex();
    out["lastLocation"] = road.GetLastLoctionIndex();
    out["placement"] = record.placement;
    out["finalType"] = record.finalType;
    json pieces = json::array();
    const auto& children = road.transform().children();
    for (std::size_t i = 0; i < children.size() && i < record.pieces.size(); ++i) {
        using Kind = GenerateRoad::BuildRecord::PieceKind;
        const Kind kind = record.pieces[i].kind;
        json piece = placed(children[i]->gameObject());
        piece["type"] = record.pieces[i].type;
        piece["kind"] = kind == Kind::Table ? "table" : kind == Kind::Connector ? "connector" : "last";
        pieces.push_back(piece);
    }
    out["pieces"] = pieces;
    json starts = json::array();
    for (const auto& start : record.startPieces) {
        if (start) {
            json piece = placed(*start);
            piece["name"] = start->name();
            starts.push_back(piece);
        }
    }
    out["startPieces"] = starts;
    json crossings = json::array();
    for (const auto& c : record.crossings) {
        if (!c.object) {
            continue;
        }
        json entry = placed(*c.object);
        entry["template"] = c.templateIndex;
        entry["code"] = c.code;
        entry["angle"] = c.angle;
        entry["segment"] = c.segment;
        const bool onRoad = c.object->transform().parent() == &road.transform();
        entry["carrier"] = c.templateIndex >= 0 ? "crossing" : onRoad ? "road" : "decoration";
        bool railway = false;
        if (onRoad) {
            const std::string& name = c.object->name();
            const int type = std::stoi(name.substr(name.rfind(' ') + 1));
            railway = type >= 0 && static_cast<std::size_t>(type) < content.roads.pieces().size() &&
                      content.roads.pieces()[static_cast<std::size_t>(type)].railway;
        }
        entry["railway"] = railway;
        crossings.push_back(entry);
    }
    out["crossings"] = crossings;
    for (auto [key, list] : {std::pair{"pickUps", &record.pickUps}, {"dropOffs", &record.dropOffs}}) {
        json points = json::array();
        int index = 0;
        for (const auto& p : *list) {
            if (p.object) {
                json entry = placed(*p.object);
                entry["index"] = index;
                entry["template"] = p.templateIndex;
                entry["segment"] = p.segment;
                points.push_back(entry);
            }
            ++index;
        }
        out[key] = points;
    }
    json decorations = json::array();
    for (const auto& d : record.decorations) {
        if (d.object) {
            json entry = placed(*d.object);
            entry["template"] = d.templateIndex;
            decorations.push_back(entry);
        }
    }
    out["decorations"] = decorations;
    json markers = json::array();
    for (engine::Transform* child : manager.LoGe->transform().children()) {
        if (const LocationControl* marker = child->gameObject().getComponent<LocationControl>()) {
            json entry = placed(child->gameObject());
            entry["alignment"] = static_cast<int>(marker->textAllignMent);
            entry["name"] = marker->locationText ? marker->locationText->text : std::string{};
            markers.push_back(entry);
        }
    }
    out["markers"] = markers;
    out["finish"] = record.finish ? placed(*record.finish) : json(nullptr);
    return out.dump();
}
