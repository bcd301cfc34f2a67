/*
 * Builds one level in a world of its own, runs it for a single frame and turns the road builder's
 * record into a JSON string. The record says what was placed, and the live objects it points to
 * say where each one stands, so all reading happens while the local world still exists. Road
 * pieces are the exception: their positions come from the road's child transforms, matched to the
 * record by index. A second pass walks the same objects and their children to collect the sprites
 * and texts they draw, sorted into one back-to-front list under "drawn".
 */
#include "bot/LevelDump.h"

#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/LastDestinationControl.h"
#include "level/LevelGenerator.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "level/content/LevelContent.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>
#include <vector>

using nlohmann::json;

namespace {

// Moves the upper half of the circle to negative angles: a wrapped 270 becomes -90, while a
// wrapped 180 stays 180.
float degrees(float rotation) {
    const float wrapped = engine::wrapDegrees(rotation);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

json placed(const engine::GameObject& object) {
    const engine::Transform& t = object.transform();
    return {{"x", t.position().x}, {"y", t.position().y}, {"rotation", degrees(t.rotation())}};
}

// Clamping first keeps each channel within two hex digits, so the text is always seven characters
// and a terminator, which is exactly what the buffer holds. A channel of 0.5 gives 127.5, rounds
// to 128 and prints as 80. Alpha is not part of the result.
std::string hexColour(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

/// What the level's objects draw, as sprites by art name and texts, in the renderer's order.
class DrawnList {
public:
    explicit DrawnList(const SpriteLibrary& sprites) : sprites_(sprites) {}

    /// Adds what `object` and everything under it draws, each object once.
    void add(const engine::GameObject& object) {
        // The walk can reach an object twice, once from a list and once as a child of something
        // already added; the set stops the second visit. An inactive object ends the walk here, so
        // its children are left out with it.
        if (!seen_.insert(&object).second || !object.activeInHierarchy()) {
            return;
        }
        if (const auto* r = object.getComponent<engine::SpriteRenderer>(); r && r->enabled()) {
            // A sprite the library has no name for adds no entry, but the object's text and
            // children are still looked at.
            if (const std::string name = sprites_.nameOf(r->sprite); !name.empty()) {
                addSprite(object, *r, name);
            }
        }
        if (const auto* text = object.getComponent<engine::WorldText>(); text && text->enabled()) {
            if (!text->text.empty()) {
                addText(object, *text);
            }
        }
        for (const engine::Transform* child : object.transform().children()) {
            add(child->gameObject());
        }
    }

    // Moves the entries out, so this is meant to be called once, after the last add.
    json take() {
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            // Serial settles equal sorting orders. Without it, objects on the same layer would
            // come out in the order they were added here, not the order they are drawn.
            return std::tie(a.order, a.serial) < std::tie(b.order, b.serial);
        });
        json out = json::array();
        for (Item& item : items_) {
            out.push_back(std::move(item.entry));
        }
        return out;
    }

private:
    // The sort keys stay beside the entry, so they don't appear in the JSON.
    struct Item {
        int order;
        std::uint64_t serial;
        json entry;
    };

    void addSprite(const engine::GameObject& object, const engine::SpriteRenderer& r,
                   const std::string& name) {
        const engine::Vec3 scale = object.transform().lossyScale();
        const engine::Vec2 size = r.sprite.size();
        json entry = placed(object);
        entry["sprite"] = name;
        entry["width"] = size.x * std::fabs(scale.x);
        entry["height"] = size.y * std::fabs(scale.y);
        entry["pivot"] = {r.sprite.pivot().x, r.sprite.pivot().y};
        // A negative scale mirrors the sprite just as the flip flag does, so two mirrorings cancel
        // out. With flipX set and a scale.x of -2, the entry has flipX false and twice the
        // sprite's width.
        entry["flipX"] = r.flipX != (scale.x < 0);
        entry["flipY"] = r.flipY != (scale.y < 0);
        entry["alpha"] = r.color.a;
        items_.push_back({r.sortingOrder(), r.serial(), std::move(entry)});
    }

    // Size follows the vertical scale alone: fontSize 25 under a scale.y of -2 gives 5.
    void addText(const engine::GameObject& object, const engine::WorldText& text) {
        const engine::Vec3 scale = object.transform().lossyScale();
        json entry = placed(object);
        entry["text"] = text.text;
        // fontSize 10 is one world unit of em height.
        entry["size"] = text.fontSize / 10.0f * std::fabs(scale.y);
        entry["align"] = text.alignment == engine::HorizontalAlign::Left    ? "left"
                         : text.alignment == engine::HorizontalAlign::Right ? "right"
                                                                            : "centre";
        entry["bold"] = text.bold;
        entry["colour"] = hexColour(text.color);
        // A fully transparent outline is written as null, so a reader can tell "no outline" from a
        // black one.
        entry["outline"] = text.outline.a > 0 ? json(hexColour(text.outline)) : json(nullptr);
        items_.push_back({text.sortingOrder(), text.serial(), std::move(entry)});
    }

    const SpriteLibrary& sprites_;
    std::set<const engine::GameObject*> seen_;
    std::vector<Item> items_;
};

} // namespace

// The scene builder is handed only the world and the content, so the level number goes through the
// preference store and must be written before the build. It is still there after this returns.
std::string dumpLevel(const LevelContent& content, int level, std::uint64_t seed) {
    engine::prefs().setInt("CurrentLevel", level);
    engine::World world(engine::World::Options{.seed = seed});
    GameManager& manager = buildLevelScene(world, content);
    // GameManager asks for the road map in start, not in awake, so a frame has to run before the
    // record is read.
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
    // Child i of the road belongs to record i. The road can have further children, such as
    // crossings parented to it, and stopping at the shorter list leaves them out: five children
    // and three records give three pieces.
    for (std::size_t i = 0; i < children.size() && i < record.pieces.size(); ++i) {
        using Kind = GenerateRoad::BuildRecord::PieceKind;
        const Kind kind = record.pieces[i].kind;
        json piece = placed(children[i]->gameObject());
        piece["type"] = record.pieces[i].type;
        piece["kind"] = kind == Kind::Table ? "table" : kind == Kind::Connector ? "connector" : "last";
        // The centreline the taxi drives, sampled, in world coordinates.
        json path = json::array();
        // A piece without path points or without a path controller keeps an empty array, so the
        // "path" key is there for each piece.
        if (const auto* points = children[i]->gameObject().getComponent<PathPoints>()) {
            if (const FollowPath* follow = points->m_pathController.get()) {
                for (const engine::Vec3& p : follow->samplePoints()) {
                    path.push_back({p.x, p.y});
                }
            }
        }
        piece["path"] = path;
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
        // The template index is tested first, so a crossing made from a template is a "crossing"
        // even when it hangs under the road. Only those with a negative index are told apart by
        // their parent.
        entry["carrier"] = c.templateIndex >= 0 ? "crossing" : onRoad ? "road" : "decoration";
        bool railway = false;
        if (onRoad) {
            const std::string& name = c.object->name();
            // The piece type is read from the object's name, as the number after its last space:
            // "Road 12" gives 12. Without a space, rfind returns npos, npos + 1 wraps to 0 and the
            // whole name is parsed. Renaming road pieces therefore affects this.
            const int type = std::stoi(name.substr(name.rfind(' ') + 1));
            // A type outside the piece table counts as no railway; the range test has to come
            // before the lookup.
            railway = type >= 0 && static_cast<std::size_t>(type) < content.roads.pieces().size() &&
                      content.roads.pieces()[static_cast<std::size_t>(type)].railway;
        }
        entry["railway"] = railway;
        crossings.push_back(entry);
    }
    out["crossings"] = crossings;
    // Both lists have the same shape, so one loop writes them under their two keys.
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
            // Empty slots are counted too, so "index" is the place in the builder's list. If slot
            // 1 of three is empty, the entries carry 0 and 2.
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
            // A marker without a text object is still listed, with an empty name.
            entry["name"] = marker->locationText ? marker->locationText->text : std::string{};
            markers.push_back(entry);
        }
    }
    out["markers"] = markers;
    out["finish"] = record.finish ? placed(*record.finish) : json(nullptr);
    // What the built level draws (not the traffic, the taxi or the interface).
    DrawnList drawn(content.sprites());
    drawn.add(road.gameObject());
    // Bridges have no list of their own in the JSON and show up only through what they draw.
    for (const auto* list : {&record.startPieces, &record.bridges}) {
        for (const auto& object : *list) {
            if (object) {
                drawn.add(*object);
            }
        }
    }
    // Several of these may be missing, including the start line, which is looked up by name; null
    // ones are skipped.
    for (const engine::GameObject* object :
         {road.Crossings.get(), road.Decorations.get(), road.PickUpPoints.get(), road.DropOffPoints.get(),
          record.finish.get(), world.find(content.points.StartLine.name)}) {
        if (object) {
            drawn.add(*object);
        }
    }
    drawn.add(manager.LoGe->gameObject());
    if (manager.LDC) {
        drawn.add(manager.LDC->gameObject());
    }
    out["drawn"] = drawn.take();
    return out.dump();
}
