/*
 * Reads points.json and turns its pick-up, drop-off and decoration entries, location marker, start
 * line and finish into templates. One field table per kind of JSON object drives both the reading
 * and the description returned by schema(). load() reads the file into plain structs, looks up the
 * art and wraps the values in build functions, which run later, when a template is instantiated.
 * Those functions hold copies or a shared entry, so they outlive the structs they came from.
 * Faults are collected while loading goes on, and controls find their parts by child name, so
 * names in the file matter.
 */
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

/// A box trigger: its centre local to its object, and its size.
struct Trigger {
    Vec3 centre, size;
};

/// A drawn, tagged or trigger part of a template, as read from the file.
struct Part {
    // An empty tag, sprite or component means the file gave none, and buildPart() then leaves that
    // step out.
    std::string name, tag, sprite, component;
    Vec3 position, size;
    float rotation = 0;
    int sortingOrder = 0;
    bool trigger = false;
    // Holds data only when `trigger` is true.
    Trigger triggerBox;
    // Settings for the IndexControl, read only when a component is named.
    bool right = false, middle = false;
    // Looked up from `sprite` while loading. A part without a sprite name keeps the default value,
    // for which addSprite() draws nothing.
    engine::Sprite art;
};

// The table is made on the first call and shared from then on, as in the other table functions
// here. Parts, the start line and the finish all read their trigger through it, so a changed limit
// applies to all three.
const FieldTable<Trigger>& triggerFields() {
    static const auto table =
        FieldTable<Trigger>("points.json trigger")
            .position("centre", &Trigger::centre, "the box collider's centre, local to its object",
                      FieldTable<Trigger>::Required, kMaxTriggerOffset)
            .size("size", &Trigger::size, kMinSize, kMaxSize, "the box's width and height");
    return table;
}

const FieldTable<Part>& partFields() {
    static const auto table =
        FieldTable<Part>("points.json child")
            .text("name", &Part::name,
                  "the child object's name; the templates' controls find their parts by it")
            .text("tag", &Part::tag, "the object's tag", FieldTable<Part>::Optional)
            .position("position", &Part::position, "local position", FieldTable<Part>::Optional)
            .number("rotation", &Part::rotation, "local rotation", FieldTable<Part>::Optional)
            .text("sprite", &Part::sprite, "art drawn on the object", FieldTable<Part>::Optional)
            .custom({"size", "vector", schemaValue(kMinSize) + " to " + schemaValue(kMaxSize),
                     "required with a sprite", "the drawing's width and height in world units"},
                    [](EntryReader& r, Part& part) {
                        // The size is asked for only next to a sprite, so a part that is a bare
                        // position or trigger can leave it out without a fault.
                        if (r.has("sprite")) {
                            part.size = r.size("size", kMinSize, kMaxSize);
                        }
                    })
            .integer("sortingOrder", &Part::sortingOrder, "the drawing's order", FieldTable<Part>::Optional)
            .custom({"trigger", "object: points.json trigger", "", "none",
                     "a trigger box collider on the object"},
                    [](EntryReader& r, Part& part) {
                        if (r.has("trigger")) {
                            // The nested reader has its own name but the same error list, so a
                            // fault inside the box is reported under the part's name followed by
                            // "trigger".
                            EntryReader t(r.child("trigger"), r.file(), r.name() + " trigger", r.errors());
                            part.trigger = true;
                            triggerFields().read(t, part.triggerBox);
                        }
                    })
            .custom({"component", "text", "", "none",
                     "`IndexControl`, with `right` and `middle` (true or false, both required with it)"},
                    [](EntryReader& r, Part& part) {
                        if (r.has("component")) {
                            part.component = r.text("component");
                            // An unknown name is recorded as a fault and reading goes on, so
                            // faults in the two flags show up in the same run.
                            if (part.component != "IndexControl") {
                                r.fault("unknown component");
                            }
                            part.right = r.boolean("right");
                            part.middle = r.boolean("middle");
                        }
                    })
            .unread("note", "text", "a note for the reader");
    return table;
}

/// A template entry: root rotation and its parts.
struct PointEntry {
    float rotation = 0;
    std::vector<Part> parts;
    // Names as written; makeTemplates() fills `shadeSprites` from them in the same order.
    std::vector<std::string> shadeSpriteNames;
    std::vector<engine::Sprite> shadeSprites;
    // Set by the mere presence of the "crossing" key, whose contents are not read here.
    bool crossing = false;
};

const FieldTable<PointEntry>& entryFields() {
    static const auto table =
        FieldTable<PointEntry>("points.json template")
            .listIndex()
            .unread("use", "text", "what the template is for")
            .number("rotation", &PointEntry::rotation, "the root's rotation, turning it to its road",
                    FieldTable<PointEntry>::Optional)
            .custom({"children", "list of points.json child", "", "required",
                     "the template's parts; faults name each by its `name`"},
                    [](EntryReader& r, PointEntry& entry) {
                        const json& children = r.child("children");
                        // Anything but an array gives no parts at all, because the type is tested
                        // before the size is used.
                        for (std::size_t k = 0; children.is_array() && k < children.size(); ++k) {
                            // Each child is opened twice. The first reader knows no name yet and
                            // serves only to fetch it; the second carries the name in its label,
                            // so a fault in a child called Shade is reported as child "Shade" and
                            // not just as a child.
                            EntryReader unnamed(children[k], r.file(), r.name() + " child", r.errors());
                            const std::string name = unnamed.text("name");
                            EntryReader named(children[k], r.file(), r.name() + " child \"" + name + "\"",
                                              r.errors());
                            // The reference is good only until the next emplace_back, so the part
                            // is read completely before the loop moves on.
                            Part& part = entry.parts.emplace_back();
                            part.name = name;
                            partFields().read(named, part);
                        }
                    })
            .texts("shadeSprites", &PointEntry::shadeSpriteNames,
                   "drop-off templates: the 4 `shadeSprites` of `DropLineControl`",
                   FieldTable<PointEntry>::Optional)
            .custom({"crossing", "object", "", "none",
                     "`Decos[4]` carries a street crossing (a `CrossingControl`; the traffic comes from "
                     "crossings.json "
                     "`ownCrossings`); its fields are drawing data"},
                    [](EntryReader& r, PointEntry& entry) { entry.crossing = r.has("crossing"); });
    return table;
}

/// Draws `art` on the object. Objects without children are scaled to `size`; a root keeps the art's
/// own size so its children are not stretched.
void addSprite(GameObject& object, const engine::Sprite& art, Vec3 size, int order) {
    // Without art the object gets neither a renderer nor a new scale.
    if (!art) {
        return;
    }
    object.addComponent<engine::SpriteRenderer>(art, order);
    // The child count is taken at the moment of the call, so the order of steps in a build
    // function decides whether an object is scaled: children added later would inherit the scale.
    if (object.transform().childCount() == 0) {
        // Scale is the wanted size over the art's own size. Art of 2 by 4 units that should appear
        // as 1 by 1 gets the scale 0.5 by 0.25.
        const engine::Vec2 natural = art.size();
        object.transform().setLocalScale({size.x / natural.x, size.y / natural.y, 1});
    }
}

// Creates one child of the root from its entry. The sprite has to come before the trigger, because
// addSprite() sets the scale that the trigger's numbers are divided by.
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
        // Dividing by the scale cancels it out again. A 4 by 2 trigger on an object scaled 0.5 by
        // 0.25 gets an 8 by 8 box, which the scale brings back to 4 by 2.
        auto& box = object.addComponent<engine::BoxCollider>(
            Vec3{part.triggerBox.size.x / scale.x, part.triggerBox.size.y / scale.y, 0});
        box.setTrigger(true);
        // The centre is divided in the same way, or the box would shift towards the object's
        // origin on art that is scaled down.
        box.setOffset({part.triggerBox.centre.x / scale.x, part.triggerBox.centre.y / scale.y, 0});
    }
    // IndexControl is the only component name that partFields() accepts without a fault, so the
    // name is not compared again here.
    if (!part.component.empty()) {
        auto& control = object.addComponent<IndexControl>();
        control.right = part.right;
        control.middle = part.middle;
    }
    return object;
}

// Looks at direct children only and returns the first match, or nullptr if there is none. It must
// be called after the parts are built; with two parts of the same name, the earlier one in the
// list wins.
GameObject* partNamed(GameObject& root, const std::string& name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

struct LocationPointEntry {
    Vec3 badgeCentre, badgeSize;
    // In the file's own unit; the marker's build function multiplies it by 10 for the text
    // component.
    float textSize = 0.4f;
    int sortingOrder = 0;
    unsigned textColour = 0;
};
struct FadeEntry {
    Vec3 position, size;
    std::string sprite;
};
struct StartLineEntry {
    Vec3 position, size;
    // `text` and `textEng` are joined into one Phrase in load(), and the language is picked when
    // the start line is built.
    std::string sprite, text, textEng;
    Trigger trigger;
    FadeEntry FadeObject;
    float TimeToAnimate = 0.5f;
};
struct FinishEntry {
    std::string sprite;
    Vec3 size;
    Trigger trigger;
};
/// The file as written.
struct PointsFile {
    // These lists are used up by makeTemplates(), which moves their entries out.
    std::vector<PointEntry> pickUpLines, DropLines, Decos;
    LocationPointEntry LocationPoint;
    StartLineEntry StartLine;
    FinishEntry Finish;
};

const FieldTable<LocationPointEntry>& locationPointFields() {
    using L = LocationPointEntry;
    static const auto table =
        FieldTable<L>("points.json LocationPoint")
            .unread("sprite", "text",
                    "a note: the badge shows one of the 8 marker sprites (`LocationIndiator`)")
            .position("badgeCentre", &L::badgeCentre, "the badge's centre from the marker's origin")
            .size("badgeSize", &L::badgeSize, kMinSize, kMaxSize, "the badge's width and height")
            .number("textSize", &L::textSize, 0.01f, 10, "the name's text size")
            .integer("sortingOrder", &L::sortingOrder, "the badge's drawing order; the name draws one above",
                     FieldTable<L>::Optional)
            .colour("textColour", &L::textColour, "the name's colour");
    return table;
}

const FieldTable<FadeEntry>& fadeFields() {
    static const auto table =
        FieldTable<FadeEntry>("points.json FadeObject")
            .text("sprite", &FadeEntry::sprite, "the banner's art (`FadeObject`)")
            .position("position", &FadeEntry::position, "local position; the caption sits on it")
            .size("size", &FadeEntry::size, kMinSize, kMaxSize, "the banner's width and height");
    return table;
}

const FieldTable<StartLineEntry>& startLineFields() {
    using S = StartLineEntry;
    static const auto table =
        FieldTable<S>("points.json StartLine")
            .position("position", &S::position, "world position of the start line")
            .unread("tag", "text", "\"Start\", which the object always gets")
            .object("trigger", &S::trigger, triggerFields(), "the \"Start\" trigger")
            .text("sprite", &S::sprite, "the line's art")
            .size("size", &S::size, kMinSize, kMaxSize, "the line's width and height")
            .object("FadeObject", &S::FadeObject, fadeFields(), "the banner that fades out (`FadeObject`)")
            .text("text", &S::text, "the banner's caption, Chinese")
            .text("textEng", &S::textEng, "the same in English")
            .number("TimeToAnimate", &S::TimeToAnimate, 0.01f, 60, "`StartLineControl.TimeToAnimate`");
    return table;
}

const FieldTable<FinishEntry>& finishFields() {
    using F = FinishEntry;
    static const auto table =
        FieldTable<F>("points.json Finish")
            .unread("tag", "text", "\"Finish\", which the object always gets")
            .object("trigger", &F::trigger, triggerFields(), "the \"Finish\" trigger across an upward road")
            .text("sprite", &F::sprite, "the finish marker's art")
            .size("size", &F::size, kMinSize, kMaxSize, "its width and height")
            .unread("note", "text", "a note for the reader");
    return table;
}

// Calling the other table functions here completes their tables first. Function statics are
// destroyed in the reverse order of their completion, so those tables also outlast this one.
const FieldTable<PointsFile>& fileFields() {
    using F = PointsFile;
    static const auto table =
        FieldTable<F>("points.json")
            .unread("version", "integer", "format version, 1")
            .unread("frame", "text", "a note on the templates' frame")
            .list("pickUpLines", &F::pickUpLines, entryFields(), "pickUpLines",
                  "pick-up templates 0 to 4 (`PickUpLineControl`)")
            .list("DropLines", &F::DropLines, entryFields(), "DropLines",
                  "drop-off templates 0 to 4 (`DropLineControl`)")
            .list("Decos", &F::Decos, entryFields(), "Decos", "decoration templates 0 to 4")
            .object("LocationPoint", &F::LocationPoint, locationPointFields(),
                    "the location marker (`LocationControl`)")
            .object("StartLine", &F::StartLine, startLineFields(), "the start line (`StartLineControl`)")
            .object("Finish", &F::Finish, finishFields(), "the finish marker");
    return table;
}

/// The templates of one list, each checked for its named parts, with its art.
std::vector<engine::Template> makeTemplates(std::vector<PointEntry>& list, const char* key, std::size_t count,
                                            const std::string& file, const std::string& label,
                                            SpriteLibrary& sprites, ContentErrors& errors,
                                            const std::function<void(GameObject&, const PointEntry&)>& finish,
                                            const std::vector<const char*>& requiredParts) {
    // Faults do not drop an entry: each one yields a template, so a template's index always equals
    // its position in the file's list.
    std::vector<engine::Template> templates;
    // Only too few entries are a fault. Extra ones are accepted and become templates as well.
    if (list.size() < count) {
        errors.add(file, key,
                   "holds " + std::to_string(list.size()) + " entries, needs " + std::to_string(count));
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        // The build function keeps the entry alive through this pointer. Copies of the template
        // share the one entry instead of duplicating its parts and art, so the build function must
        // only read it.
        auto entry = std::make_shared<PointEntry>(std::move(list[k]));
        // Each absent name gives its own error, so an entry that lacks two parts is reported
        // twice. A list without required names passes whatever children it has.
        for (const char* required : requiredParts) {
            bool found = false;
            for (const Part& part : entry->parts) {
                found = found || part.name == required;
            }
            if (!found) {
                errors.add(file, std::string(key) + " " + std::to_string(k),
                           std::string("\"children\": missing child \"") + required + "\"");
            }
        }
        // Art is looked up once, at load time, and kept in the entry, so building an object needs
        // no access to the library.
        for (Part& part : entry->parts) {
            if (!part.sprite.empty()) {
                part.art = sprites.get(part.sprite);
            }
        }
        for (const std::string& name : entry->shadeSpriteNames) {
            entry->shadeSprites.push_back(sprites.get(name));
        }
        // The label and index form the template's name, such as "Pick Up Point 0". On the root,
        // the build turns it, adds the parts in file order and calls `finish` last, because that
        // step searches for the parts by name.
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

// Lists the whole file first and then the objects nested in it. A new field table has to be added
// here by hand to appear in the description.
std::vector<SchemaSection> PointContent::schema() {
    return {fileFields().section(),    entryFields().section(),         partFields().section(),
            triggerFields().section(), locationPointFields().section(), startLineFields().section(),
            fadeFields().section(),    finishFields().section()};
}

PointContent PointContent::load(const std::filesystem::path& file, SpriteLibrary& sprites,
                                ContentErrors& errors) {
    PointContent content;
    const std::string name = contentFileName(file);
    const json data = readContentFile(file, errors);
    // With no data the result has empty lists and default templates. Callers can tell this from a
    // good load by the errors.
    if (data.is_null()) {
        return content;
    }
    EntryReader top(data, name, "file", errors);
    // Local to this call, so the build functions made below must not refer to it.
    PointsFile written = fileFields().read(top);
    content.pickUpLines =
        makeTemplates(written.pickUpLines, "pickUpLines", 5, name, "Pick Up Point", sprites, errors,
                      [](GameObject& root, const PointEntry&) {
                          auto& control = root.addComponent<PickUpLineControl>();
                          // A missing part was already reported while loading. The test lets the
                          // template still be built, with `IC` left as the control set it.
                          if (GameObject* stand = partNamed(root, "IC")) {
                              control.IC = stand->getComponent<IndexControl>();
                          }
                      },
                      {"PickUpLine", "StopMarker", "IC"});
    content.DropLines = makeTemplates(
        written.DropLines, "DropLines", 5, name, "Drop Off Point", sprites, errors,
        [](GameObject& root, const PointEntry& entry) {
            // Added last, after its parts exist, so that it draws the shade and platform side on them.
            auto& control = root.addComponent<DropLineControl>();
            control.shadeSprites = entry.shadeSprites;
            // These four take the child object itself and become null when the part is absent. IG
            // below needs a component of its child instead, hence the test before it is used.
            control.Shade = partNamed(root, "Shade");
            control.Platfrom = partNamed(root, "Platfrom");
            control.joiningPath = partNamed(root, "joiningPath");
            control.DropPoint = partNamed(root, "DropPoint");
            if (GameObject* target = partNamed(root, "IG")) {
                control.IG = target->getComponent<IndexControl>();
            }
        },
        {"DropLine", "StopMarker", "Shade", "Platfrom", "joiningPath", "IG", "DropPoint", "ManDropDetector"});
    content.Decos = makeTemplates(written.Decos, "Decos", 5, name, "Deco", sprites, errors,
                                  [](GameObject& root, const PointEntry& entry) {
                                      if (entry.crossing) {
                                          // The control goes on the root while this template
                                          // builds. For decoration 4, LevelContent wraps the
                                          // template and adds the traffic after this step.
                                          root.addComponent<CrossingControl>();
                                      }
                                  },
                                  {});

    {
        // The values are copied into locals so that [=] captures them by value; the build function
        // runs after `written` is gone.
        const LocationPointEntry& marker = written.LocationPoint;
        const Vec3 badge = marker.badgeCentre;
        const Vec3 badgeSize = marker.badgeSize;
        const float textSize = marker.textSize;
        const int order = marker.sortingOrder;
        const unsigned rgb = marker.textColour;
        content.LocationPoint = {"Location Marker", [=](GameObject& root) {
                                     auto& control = root.addComponent<LocationControl>();
                                     GameObject& icon =
                                         root.world().createObject("Indicator", &root.transform());
                                     icon.transform().setLocalPosition(badge);
                                     auto& sprite = icon.addComponent<engine::SpriteRenderer>();
                                     sprite.setSortingOrder(order);
                                     // No art is set here, so there is no natural size to divide
                                     // by as in addSprite(). The written size is used as the scale
                                     // directly.
                                     icon.transform().setLocalScale({badgeSize.x, badgeSize.y, 1});
                                     // Hands the renderer to the control, as is done with the name
                                     // text below, so it need not search for its children.
                                     control.LocationIndiator = sprite;
                                     GameObject& label = root.world().createObject("Name", &root.transform());
                                     // The default text size of 0.4 becomes 4 here.
                                     auto& text = label.addComponent<engine::WorldText>("", textSize * 10);
                                     text.color = engine::Color::hex(rgb);
                                     // One above the badge, so the name is not hidden behind it.
                                     text.setSortingOrder(order + 1);
                                     control.locationText = text;
                                 }};
    }
    {
        const StartLineEntry& start = written.StartLine;
        // Part serves only as a holder of values here. buildPart() would make a child, while the
        // start line's art and trigger belong on the root itself.
        Part line;
        line.name = "Start Line";
        line.tag = "Start";
        line.position = start.position;
        line.art = sprites.get(start.sprite);
        line.size = start.size;
        line.trigger = true;
        line.triggerBox = start.trigger;
        Part fade;
        fade.name = "Fade";
        fade.position = start.FadeObject.position;
        fade.art = sprites.get(start.FadeObject.sprite);
        fade.size = start.FadeObject.size;
        const Phrase caption{start.text, start.textEng};
        const float time = start.TimeToAnimate;
        content.StartLine = {"Start Line", [=](GameObject& root) {
                                 root.setTag("Start");
                                 root.transform().setPosition(line.position);
                                 // The caption sits on the banner, over it.
                                 GameObject& label = root.world().createObject("Text", &root.transform());
                                 // Caption and banner are both children of the root and share one
                                 // position. The text is not a child of the banner because the
                                 // banner's scale would stretch it.
                                 label.transform().setLocalPosition(fade.position);
                                 // The language is chosen when the object is built, not when the
                                 // file is loaded. Order 5 puts the caption above the banner at 4
                                 // and the line at 3.
                                 label.addComponent<engine::WorldText>(LangMgr::Instance().shown(caption), 4)
                                     .setSortingOrder(5);
                                 // The caption is already a child at this point, so addSprite()
                                 // leaves the root's scale alone. Moving this call above the
                                 // caption would scale the root, and with it the trigger, the
                                 // caption and the banner.
                                 addSprite(root, line.art, line.size, 3);
                                 auto& box = root.addComponent<engine::BoxCollider>(line.triggerBox.size);
                                 box.setTrigger(true);
                                 box.setOffset(line.triggerBox.centre);
                                 GameObject& fadeObject =
                                     root.world().createObject("Fade", &root.transform());
                                 fadeObject.transform().setLocalPosition(fade.position);
                                 // The banner has no children, so it is scaled to its written
                                 // size.
                                 addSprite(fadeObject, fade.art, fade.size, 4);
                                 auto& control = root.addComponent<StartLineControl>();
                                 control.TimeToAnimate = time;
                                 // Gives the control the banner directly, so the banner must be
                                 // created first.
                                 control.FadeObject = fadeObject;
                             }};
    }
    {
        // As above, the values are copied out for the build function. The template sets no
        // position or rotation, so placing the finish is left to the code that creates it.
        const FinishEntry& finish = written.Finish;
        const engine::Sprite art = sprites.get(finish.sprite);
        const Vec3 size = finish.size;
        const Vec3 centre = finish.trigger.centre;
        const Vec3 zoneSize = finish.trigger.size;
        content.Finish = {"Finish", [=](GameObject& root) {
                              root.setTag("Finish");
                              auto& box = root.addComponent<engine::BoxCollider>(zoneSize);
                              box.setTrigger(true);
                              box.setOffset(centre);
                              addSprite(root, art, size, 3);
                          }};
    }
    return content;
}
