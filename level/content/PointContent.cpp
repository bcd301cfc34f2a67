#include "level/content/PointContent.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "level/DropLineControl.h"
#include "level/LocationControl.h"
#include "level/PickUpLineControl.h"
#include "level/StartLineControl.h"
#include "shared/IndexControl.h"
#include "text/LangMgr.h"
#include "traffic/CrossingControl.h"

#include <functional>

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

/// Sizes of drawings and trigger areas, in world units.
constexpr float kMinSize = 0.01f;
constexpr float kMaxSize = 100;
// A trigger lies on or beside the road piece its part stands on (the pieces are about 12 units across).
constexpr float kMaxTriggerOffset = 20;

/// A drawn, tagged or trigger part of a template, as read from the file.
struct Part {
    std::string name, tag, sprite;
    Vec3 position, size, triggerCentre, triggerSize;
    float rotation = 0;
    int sortingOrder = 0;
    bool trigger = false;
    bool indexControl = false;
    bool right = false, middle = false;
    engine::Sprite art;
};

Part readPart(const json& entry, EntryReader& owner, SpriteLibrary& sprites) {
    EntryReader r(entry, owner.file(), owner.name() + " child", owner.errors());
    Part part;
    part.name = r.text("name");
    EntryReader named(entry, owner.file(), owner.name() + " child \"" + part.name + "\"", owner.errors());
    if (named.has("tag")) {
        part.tag = named.text("tag");
    }
    if (named.has("position")) {
        part.position = named.vec3("position");
    }
    if (named.has("rotation")) {
        part.rotation = named.number("rotation");
    }
    if (named.has("sprite")) {
        part.sprite = named.text("sprite");
        part.size = named.size("size", kMinSize, kMaxSize);
        part.sortingOrder = named.has("sortingOrder") ? named.integer("sortingOrder") : 0;
        part.art = sprites.get(part.sprite);
    }
    if (named.has("trigger")) {
        EntryReader t(named.child("trigger"), owner.file(), named.name() + " trigger", owner.errors());
        part.trigger = true;
        part.triggerCentre = t.vec3("centre", kMaxTriggerOffset);
        part.triggerSize = t.size("size", kMinSize, kMaxSize);
    }
    if (named.has("component")) {
        if (named.text("component") != "IndexControl") {
            named.fault("unknown component");
        }
        part.indexControl = true;
        part.right = named.boolean("right");
        part.middle = named.boolean("middle");
    }
    return part;
}

/// Draws `art` on the object. Objects without children are scaled to `size`; a root keeps the art's
/// own size so its children are not stretched.
void addSprite(GameObject& object, const engine::Sprite& art, Vec3 size, int order) {
    if (!art) {
        return;
    }
    object.addComponent<engine::SpriteRenderer>(art, order);
    if (object.transform().childCount() == 0) {
        const engine::Vec2 natural = art.size();
        object.transform().setLocalScale({size.x / natural.x, size.y / natural.y, 1});
    }
}

GameObject& buildPart(GameObject& root, const Part& part) {
    GameObject& object = root.world().createObject(part.name, &root.transform());
    object.transform().setLocalPosition(part.position);
    object.transform().setLocalRotation(part.rotation);
    if (!part.tag.empty()) {
        object.setTag(part.tag);
    }
    addSprite(object, part.art, part.size, part.sortingOrder);
    if (part.trigger) {
        // The collider follows the object's scale: give it its size before scaling.
        const Vec3 scale = object.transform().localScale();
        auto& box = object.addComponent<engine::BoxCollider>(
            Vec3{part.triggerSize.x / scale.x, part.triggerSize.y / scale.y, 0});
        box.setTrigger(true);
        box.setOffset({part.triggerCentre.x / scale.x, part.triggerCentre.y / scale.y, 0});
    }
    if (part.indexControl) {
        auto& control = object.addComponent<IndexControl>();
        control.right = part.right;
        control.middle = part.middle;
    }
    return object;
}

/// Reads a template entry: root rotation and its parts.
struct PointEntry {
    float rotation = 0;
    std::vector<Part> parts;
    std::vector<engine::Sprite> shadeSprites;
    bool crossing = false;
};

PointEntry readEntry(EntryReader& r, SpriteLibrary& sprites) {
    PointEntry out;
    if (r.has("rotation")) {
        out.rotation = r.number("rotation");
    }
    if (const json& children = r.child("children"); children.is_array()) {
        for (const json& child : children) {
            out.parts.push_back(readPart(child, r, sprites));
        }
    }
    if (r.has("shadeSprites")) {
        for (const std::string& name : r.textList("shadeSprites")) {
            out.shadeSprites.push_back(sprites.get(name));
        }
    }
    out.crossing = r.has("crossing");
    return out;
}

GameObject* partNamed(GameObject& root, const std::string& name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

std::vector<engine::Template> readTemplates(const json& data, const char* key, std::size_t count,
                                            const std::string& file, const std::string& label,
                                            SpriteLibrary& sprites, ContentErrors& errors,
                                            const std::function<void(GameObject&, const PointEntry&)>& finish,
                                            const std::vector<const char*>& requiredParts) {
    std::vector<engine::Template> templates;
    if (!data.contains(key) || !data[key].is_array()) {
        errors.add(file, "file", std::string("missing list \"") + key + "\"");
        return templates;
    }
    const json& list = data[key];
    if (list.size() < count) {
        errors.add(file, key,
                   "holds " + std::to_string(list.size()) + " entries, needs " + std::to_string(count));
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        EntryReader r(list[k], file, std::string(key) + " " + std::to_string(k), errors);
        r.checkIndex(k);
        auto entry = std::make_shared<PointEntry>(readEntry(r, sprites));
        for (const char* required : requiredParts) {
            bool found = false;
            for (const Part& part : entry->parts) {
                found = found || part.name == required;
            }
            if (!found) {
                r.fault(std::string("missing child \"") + required + "\"");
            }
        }
        templates.push_back({label + " " + std::to_string(k), [entry, finish](GameObject& root) {
                                 root.transform().setLocalRotation(entry->rotation);
                                 for (const Part& part : entry->parts) {
                                     buildPart(root, part);
                                 }
                                 finish(root, *entry);
                             }});
    }
    return templates;
}

} // namespace

PointContent PointContent::load(const std::filesystem::path& file, SpriteLibrary& sprites,
                                ContentErrors& errors) {
    PointContent content;
    const std::string name = contentFileName(file);
    const json data = readContentFile(file, errors);
    if (data.is_null()) {
        return content;
    }
    content.pickUpLines = readTemplates(data, "pickUpLines", 5, name, "Pick Up Point", sprites, errors,
                                        [](GameObject& root, const PointEntry&) {
                                            auto& control = root.addComponent<PickUpLineControl>();
                                            if (GameObject* stand = partNamed(root, "IC")) {
                                                control.IC = stand->getComponent<IndexControl>();
                                            }
                                        },
                                        {"PickUpLine", "StopMarker", "IC"});
    content.DropLines = readTemplates(
        data, "DropLines", 5, name, "Drop Off Point", sprites, errors,
        [](GameObject& root, const PointEntry& entry) {
            // Added last, after its parts exist, so that it draws the shade and platform side on them.
            auto& control = root.addComponent<DropLineControl>();
            control.shadeSprites = entry.shadeSprites;
            control.Shade = partNamed(root, "Shade");
            control.Platfrom = partNamed(root, "Platfrom");
            control.joiningPath = partNamed(root, "joiningPath");
            control.DropPoint = partNamed(root, "DropPoint");
            if (GameObject* target = partNamed(root, "IG")) {
                control.IG = target->getComponent<IndexControl>();
            }
        },
        {"DropLine", "StopMarker", "Shade", "Platfrom", "joiningPath", "IG", "DropPoint", "ManDropDetector"});
    content.Decos = readTemplates(data, "Decos", 5, name, "Deco", sprites, errors,
                                  [](GameObject& root, const PointEntry& entry) {
                                      if (entry.crossing) {
                                          root.addComponent<CrossingControl>();
                                      }
                                  },
                                  {});

    if (data.contains("LocationPoint")) {
        EntryReader r(data["LocationPoint"], name, "LocationPoint", errors);
        const Vec3 badge = r.vec3("badgeCentre");
        const Vec3 badgeSize = r.size("badgeSize", kMinSize, kMaxSize);
        const float textSize = r.number("textSize", 0.4f, 0.01f, 10);
        const int order = r.has("sortingOrder") ? r.integer("sortingOrder") : 0;
        const unsigned rgb = r.rgb("textColour");
        content.LocationPoint = {"Location Marker", [=](GameObject& root) {
                                     auto& marker = root.addComponent<LocationControl>();
                                     GameObject& icon =
                                         root.world().createObject("Indicator", &root.transform());
                                     icon.transform().setLocalPosition(badge);
                                     auto& sprite = icon.addComponent<engine::SpriteRenderer>();
                                     sprite.setSortingOrder(order);
                                     icon.transform().setLocalScale({badgeSize.x, badgeSize.y, 1});
                                     marker.LocationIndiator = sprite;
                                     GameObject& label = root.world().createObject("Name", &root.transform());
                                     auto& text = label.addComponent<engine::WorldText>("", textSize * 10);
                                     text.color = engine::Color::hex(rgb);
                                     text.setSortingOrder(order + 1);
                                     marker.locationText = text;
                                 }};
    } else {
        errors.add(name, "file", "missing \"LocationPoint\"");
    }

    if (data.contains("StartLine")) {
        EntryReader r(data["StartLine"], name, "StartLine", errors);
        Part line;
        line.name = "Start Line";
        line.tag = "Start";
        line.position = r.vec3("position");
        line.art = sprites.get(r.text("sprite"));
        line.size = r.size("size", kMinSize, kMaxSize);
        EntryReader t(r.child("trigger"), name, "StartLine trigger", errors);
        line.trigger = true;
        line.triggerCentre = t.vec3("centre", kMaxTriggerOffset);
        line.triggerSize = t.size("size", kMinSize, kMaxSize);
        EntryReader f(r.child("FadeObject"), name, "StartLine FadeObject", errors);
        Part fade;
        fade.name = "Fade";
        fade.position = f.vec3("position");
        fade.art = sprites.get(f.text("sprite"));
        fade.size = f.size("size", kMinSize, kMaxSize);
        const Phrase caption{r.text("text"), r.text("textEng")};
        const float time = r.number("TimeToAnimate", 0.5f, 0.01f, 60);
        content.StartLine = {"Start Line", [=](GameObject& root) {
                                 root.setTag("Start");
                                 root.transform().setPosition(line.position);
                                 // The caption sits on the banner, over it.
                                 GameObject& label = root.world().createObject("Text", &root.transform());
                                 label.transform().setLocalPosition(fade.position);
                                 label.addComponent<engine::WorldText>(LangMgr::Instance().shown(caption), 4)
                                     .setSortingOrder(5);
                                 addSprite(root, line.art, line.size, 3);
                                 auto& box = root.addComponent<engine::BoxCollider>(line.triggerSize);
                                 box.setTrigger(true);
                                 box.setOffset(line.triggerCentre);
                                 GameObject& fadeObject =
                                     root.world().createObject("Fade", &root.transform());
                                 fadeObject.transform().setLocalPosition(fade.position);
                                 addSprite(fadeObject, fade.art, fade.size, 4);
                                 auto& control = root.addComponent<StartLineControl>();
                                 control.TimeToAnimate = time;
                                 control.FadeObject = fadeObject;
                             }};
    } else {
        errors.add(name, "file", "missing \"StartLine\"");
    }

    if (data.contains("Finish")) {
        EntryReader r(data["Finish"], name, "Finish", errors);
        const engine::Sprite art = sprites.get(r.text("sprite"));
        const Vec3 size = r.size("size", kMinSize, kMaxSize);
        EntryReader t(r.child("trigger"), name, "Finish trigger", errors);
        const Vec3 centre = t.vec3("centre", kMaxTriggerOffset);
        const Vec3 zoneSize = t.size("size", kMinSize, kMaxSize);
        content.Finish = {"Finish", [=](GameObject& root) {
                              root.setTag("Finish");
                              auto& box = root.addComponent<engine::BoxCollider>(zoneSize);
                              box.setTrigger(true);
                              box.setOffset(centre);
                              addSprite(root, art, size, 3);
                          }};
    } else {
        errors.add(name, "file", "missing \"Finish\"");
    }
    return content;
}
