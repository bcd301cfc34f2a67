/*
 * Turns the road data file into a template per piece entry, plus a deck template per bridge. The
 * field tables in the unnamed namespace describe the JSON once and serve two callers: `schema`
 * lists them as documentation, and `load` reads through them. `load` checks the rules a single
 * field cannot express, adds faults to the error list and carries on with what it has. It fetches
 * sprites while loading, but objects are built only when a template runs and calls `buildPiece`.
 * The templates share ownership of the piece list with the `RoadContent` that made them, so that
 * list must not change after loading.
 */
#include "level/content/RoadContent.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "level/BridgeDeck.h"
#include "shared/FollowPath.h"
#include "shared/NodePath.h"
#include "shared/PathPoints.h"
#include "traffic/CrossingControl.h"

#include <cmath>

using engine::Vec3;
using nlohmann::json;

namespace {

// Runs each time a road template is instantiated, filling the empty `root`. The root takes the
// piece's rotation, while its path nodes and drawing are described in unturned axes, so each child
// offset is turned back by the same angle. With a rotation of 180, a node at (0, 3) gets the local
// position (0, -3), which the root's turn brings back to (0, 3).
void buildPiece(engine::GameObject& root, const RoadContent::Piece& piece, const engine::Sprite& art) {
    engine::World& world = root.world();
    root.transform().setPosition(piece.templatePosition);
    root.transform().setLocalRotation(piece.rotation);
    auto& points = root.addComponent<PathPoints>();
    // Assigns only the data part of the component, so members that belong to `PathPoints` itself
    // are not overwritten; the link to the path is set separately below.
    static_cast<PathPointsData&>(points) = piece.points;

    // The path and the art are given in world axes: undo the root's turn for them.
    engine::GameObject& pathObject = world.createObject("Path", &root.transform());
    auto& path = pathObject.addComponent<FollowPath>();
    path.segmentsForCurve = piece.path.segmentsForCurve;
    // A road path is built open whatever the file says; `load` reports an entry that asks for a
    // loop.
    path.loop(false);
    for (const RoadContent::Node& node : piece.path.nodes) {
        engine::GameObject& nodeObject = world.createObject("Node", &pathObject.transform());
        nodeObject.transform().setLocalPosition(engine::rotateZ(node.position, -piece.rotation));
        auto& handles = nodeObject.addComponent<NodePath>();
        handles.handler1 = node.in;
        handles.handler2 = node.out;
        // Nodes are appended in file order, which is the driving order, so sorting or regrouping
        // them would change the route.
        path.points.emplace_back(nodeObject.transform());
    }
    // Gives the piece's points the path that was just built, since the copied data carries no link
    // to a scene object.
    points.m_pathController = path;

    // An empty sprite means the piece names no art: it keeps its path and points but gets no art
    // object.
    if (art) {
        engine::GameObject& artObject = world.createObject("Art", &root.transform());
        const auto& bounds = piece.art.bounds;
        // The art object is placed at the middle of the bounds, which need not be the piece's
        // origin. Bounds of -1, -2, 3, 4 give the centre (1, 1).
        const Vec3 centre{(bounds[0] + bounds[2]) / 2, (bounds[1] + bounds[3]) / 2, 0};
        artObject.transform().setLocalPosition(engine::rotateZ(centre, -piece.rotation));
        // Cancels the root's turn, so the width and height scaled below run along the same axes as
        // the bounds.
        artObject.transform().setLocalRotation(-piece.rotation);
        const engine::Vec2 size = art.size();
        // Stretches the sprite to fill the bounds exactly, each axis on its own. Bounds 4 wide and
        // 6 high with a sprite of size 2 by 2 give the scale (2, 3), so the proportions follow the
        // file and not the image.
        artObject.transform().setLocalScale(
            {(bounds[2] - bounds[0]) / size.x, (bounds[3] - bounds[1]) / size.y, 1});
        artObject.addComponent<engine::SpriteRenderer>(art, piece.art.sortingOrder);
    }
    // Only the presence of a crossing counts here; a railway and a street get the same component,
    // and `railway` is left for readers of `pieces()`.
    if (piece.crossing) {
        root.addComponent<CrossingControl>();
    }
}

using R = RoadContent;

// Like the other tables, it is built on the first call and kept as a function-local static, so the
// returned reference stays valid for later tables, `schema` and `load`.
const FieldTable<R::Node>& nodeFields() {
    static const auto table =
        FieldTable<R::Node>("roads.json node")
            .position("position", &R::Node::position,
                      "offset from the piece's origin in world axes; the node's world "
                      "position is the piece's position plus this")
            .position("in", &R::Node::in, "`NodePath.handler1`, relative to the node")
            .position("out", &R::Node::out, "`NodePath.handler2`, relative to the node");
    return table;
}

// The table describes the rules for `loop` and the number of nodes only in words; `load` enforces
// both once the whole file has been read.
const FieldTable<R::Path>& pathFields() {
    static const auto table =
        FieldTable<R::Path>("roads.json path")
            .integer(
                "segmentsForCurve", &R::Path::segmentsForCurve, 1, 100,
                "`FollowPath.segmentsForCurve`: sample points per curve (4 on straight pieces, 10 on bends)")
            .boolean("loop", &R::Path::loop, "must be false: a road path is open",
                     FieldTable<R::Path>::Optional)
            .list("nodes", &R::Path::nodes, nodeFields(), "node",
                  "the `FollowPath` nodes in driving order, at least two; the first at -`placeGap`, the last "
                  "at "
                  "`nextPlaceGap`");
    return table;
}

// Entries declared with `unread` name no member: they document keys meant for other tools, and
// changing their values does not alter the road that is built. `bounds` needs a custom reader
// because its four numbers are checked together.
const FieldTable<R::Art>& artFields() {
    static const auto table =
        FieldTable<R::Art>("roads.json art")
            .unread("svg", "text", "the drawing's SVG file, for the design tools")
            .text("sprite", &R::Art::sprite,
                  "art under `assets/art/`: asphalt, kerbs, pavement, verge, lane marks")
            .custom(
                {"bounds", "list of 4 numbers", "-1000 to 1000", "required",
                 "left, bottom, right, top of the drawing from the piece's origin in world axes, with a "
                 "width "
                 "and height above 0; neighbouring pieces overlap by 0.03 at each joint"},
                [](EntryReader& r, R::Art& art) {
                    const nlohmann::json& bounds = r.child("bounds");
                    bool numbers = bounds.is_array() && bounds.size() == 4;
                    // Stops at the first bad entry, writing 0 there and leaving later slots at
                    // their initial 0. The list 1, "x", 3, 4 therefore ends as 1, 0, 0, 0 along
                    // with a fault. The range test is done on the double, before the value is
                    // narrowed to float.
                    for (std::size_t k = 0; numbers && k < 4; ++k) {
                        numbers = bounds[k].is_number() && std::abs(bounds[k].get<double>()) <= 1000;
                        art.bounds[k] = numbers ? bounds[k].get<float>() : 0.0f;
                    }
                    // The size test is reached only with four good numbers, so a malformed list
                    // yields one fault here, not two. Width and height must each be at least 0.01,
                    // which also catches swapped sides: left 2 and right -2 give a width of -4,
                    // which would mirror the drawing in `buildPiece`.
                    if (!numbers) {
                        r.fault("\"bounds\" is not a list of four numbers from -1000 to 1000");
                    } else if (const float w = art.bounds[2] - art.bounds[0],
                               h = art.bounds[3] - art.bounds[1];
                               !(w >= 0.01f && h >= 0.01f)) {
                        r.fault(
                            "\"bounds\" must be left, bottom, right, top with a width and height above 0");
                    }
                })
            .unread("pivot", "vector", "the piece's origin as a fraction of the drawing from its lower left")
            .integer("sortingOrder", &R::Art::sortingOrder, "drawing order", FieldTable<R::Art>::Optional);
    return table;
}

// Only `kind` is stored, and `pieceFields` boils it down to the `railway` flag; the other keys are
// there for the schema.
const FieldTable<R::Crossing>& crossingFields() {
    static const auto table =
        FieldTable<R::Crossing>("roads.json crossing")
            .text("kind", &R::Crossing::kind, "`railway` (46 and 47) or `street` (48)")
            .unread("position", "vector", "the crossing's centre (the piece's origin)")
            .unread("axis", "vector", "unit direction of the cross traffic")
            .unread("halfLength", "number", "half the length of the cross street or track")
            .unread("width", "number", "width of the cross street or track bed")
            .unread("lanes", "list",
                    "start and end of each lane (a railway has one track); the traffic itself "
                    "comes from crossings.json `ownCrossings`");
    return table;
}

// The `PathPointsData` fields are inlined, so they stand directly in the piece's JSON object,
// whereas `path` and `art` are nested objects with tables of their own.
const FieldTable<R::Piece>& pieceFields() {
    using P = R::Piece;
    static const auto table =
        FieldTable<P>("roads.json piece")
            .integer("type", &P::type, 0, kRoadTypes - 1,
                     "road type (index in `Roads`), the entry's position")
            .unread("kind", "text", "`straight`, `connector`, `turn`, `hairpin` or `crossing` (46, 47, 48)")
            .text("entry", &P::entry, "heading when the taxi enters the piece: `U`, `D`, `R` or `L`")
            .text("exit", &P::exit, "heading when it leaves")
            .unread("unused", "true or false",
                    "true for the spare variants no table level uses (18, 30, 35, 36, "
                    "39, 45)")
            .position("templatePosition", &P::templatePosition,
                      "the template's own world position; only `Roads[0]` has one, (0, 1.82)")
            .number("rotation", &P::rotation,
                    "rotation of the piece's root: 180 for down, -90 for right, 90 for left straights and "
                    "connectors "
                    "and 46/47, else 0; the path and the art are in world axes and do not turn with it")
            .inlined(&P::points, PathPointsData::fields())
            .object("path", &P::path, pathFields(), "the piece's `FollowPath`")
            .unread("length", "number", "path length")
            .unread("params", "object", "the design parameters the piece was made from")
            .object("art", &P::art, artFields(), "the road drawing")
            .custom({"crossing", "object: roads.json crossing", "", "null",
                     "for 46 to 48 only: the crossing the piece carries (a `CrossingControl` on its root)"},
                    [](EntryReader& r, P& piece) {
                        // Without the key both flags keep their default of false, and the piece is
                        // built without a `CrossingControl`.
                        if (r.has("crossing")) {
                            // The nested reader extends the piece's name with "crossing" and uses
                            // the same error list, so a fault inside the object can be traced to
                            // its piece.
                            EntryReader c(r.child("crossing"), r.file(), r.name() + " crossing", r.errors());
                            piece.crossing = true;
                            // The comparison is exact: any kind other than "railway" leaves the
                            // flag false, while `crossing` is already true.
                            piece.railway = crossingFields().read(c).kind == "railway";
                        }
                    });
    return table;
}

// Covers the part of a bridge that the road builder needs. The `deck` pointer has no entry because
// `load` fills it in, and the order of `under` and `over` is checked there too.
const FieldTable<GenerateRoad::Bridge>& bridgeDataFields() {
    using B = GenerateRoad::Bridge;
    static const auto table =
        FieldTable<B>("GenerateRoad.Bridge")
            .integer("level", &B::tableLevel, 1, 60,
                     "the table level it happens in (also in the levels that "
                     "repeat it: 90, 130, ...)")
            .integers("placements", &B::placements, "the endings it happens with")
            .integer("under", &B::under,
                     "the piece below: index in the builder's child order, start pieces not "
                     "counted")
            .integer("over", &B::over, "the piece over it, after `under`")
            .position("position", &B::position, "the deck's world position")
            .number("rotation", &B::rotation, "the deck's world rotation (0: heading up)");
    return table;
}

// Adds the deck's drawing to the inlined builder data, so all of it sits in one JSON object. When
// left out, `sortingOrder` stays at -9, one above the default of -10 for road art.
const FieldTable<R::BridgeEntry>& bridgeFields() {
    using B = R::BridgeEntry;
    static const auto table =
        FieldTable<B>("roads.json bridge")
            .inlined(&B::bridge, bridgeDataFields())
            .text("sprite", &B::sprite,
                  "the deck's art, drawn over the road while the taxi is on the stretch "
                  "over it, and over the traffic of the stretch below before that")
            .integer("sortingOrder", &B::sortingOrder, "the deck's drawing order", FieldTable<B>::Optional);
    return table;
}

const FieldTable<R::File>& fileFields() {
    using F = R::File;
    static const auto table =
        FieldTable<F>("roads.json")
            .unread("version", "integer", "format version, 1")
            .unread("roadWidth", "number", "asphalt width, kerb to kerb (3)")
            .unread("kerbWidth", "number", "kerb line width")
            .unread("pavementWidth", "number", "pavement width each side")
            .unread("vergeWidth", "number", "verge (grass) width beyond the pavement")
            .unread("clearance", "number",
                    "the smallest distance kept between the centrelines of two stretches "
                    "of road that are not neighbours")
            .number("initialGapY", &F::initialGapY, 0, 100,
                    "the lift of the first level piece (`initialGapY`)")
            .unread("lanes", "object",
                    "lane marks: dashed centre line (`dash`, `period`, `width`), solid edge "
                    "lines `edgeInset` inside the kerb (`edgeWidth`)")
            .list("bridges", &F::bridges, bridgeFields(), "bridge",
                  "places where a level's road runs over itself")
            .list("pieces", &F::pieces, pieceFields(), "piece",
                  "the 49 road templates, entry n is road type n");
    return table;
}

} // namespace

// Sections run from the whole file inwards. The bridge's builder data has no section of its own
// because it is inlined into the bridge section; a new nested table has to be added here to be
// documented.
std::vector<SchemaSection> RoadContent::schema() {
    return {fileFields().section(),    bridgeFields().section(), pieceFields().section(),
            pathFields().section(),    nodeFields().section(),   artFields().section(),
            crossingFields().section()};
}

// Works in stages: read the JSON, make the bridge decks, check the pieces, then make the piece
// templates. Faults in single entries do not drop them, so the caller must look at `errors` before
// relying on the result.
RoadContent RoadContent::load(const std::filesystem::path& file, SpriteLibrary& sprites,
                              ContentErrors& errors) {
    RoadContent content;
    const std::string name = contentFileName(file);
    const json data = readContentFile(file, errors);
    // Nothing could be read: the caller gets no pieces, bridges or templates, and the default gap
    // of 6.5.
    if (data.is_null()) {
        return content;
    }
    // `contains` is also false when the top level is not an object, so such a file ends here too.
    if (!data.contains("pieces") || !data["pieces"].is_array()) {
        errors.add(name, "file", "missing list \"pieces\"");
        return content;
    }
    EntryReader top(data, name, "file", errors);
    File written = fileFields().read(top);
    content.initialGapY_ = written.initialGapY;
    for (std::size_t i = 0; i < written.bridges.size(); ++i) {
        BridgeEntry& entry = written.bridges[i];
        GenerateRoad::Bridge& bridge = entry.bridge;
        // Equal indices are reported as well: `under` 12 with `over` 12 is a fault, 12 with 13 is
        // not. The bridge is kept either way.
        if (bridge.over <= bridge.under) {
            errors.add(name, "bridge " + std::to_string(i),
                       "\"over\" must come after \"under\" along the road");
        }
        const engine::Sprite art = sprites.get(entry.sprite);
        const int order = entry.sortingOrder;
        // The pointer must be set before the bridge is copied into `bridges_` below. Appending to
        // a deque does not move its elements, so earlier pointers hold while decks are added. They
        // do not own the deck: it lives as long as some `RoadContent` shares `decks_`.
        bridge.deck = &content.decks_->emplace_back(
            engine::Template{"Bridge", [art, order](engine::GameObject& root) {
                                 auto& deck = root.addComponent<BridgeDeck>();
                                 deck.OrderUnderTaxi = order;
                                 deck.Deck = root.addComponent<engine::SpriteRenderer>(art, order);
                             }});
        content.bridges_.push_back(bridge);
    }
    if (written.pieces.size() != kRoadTypes) {
        errors.add(name, "pieces",
                   "holds " + std::to_string(written.pieces.size()) + " entries, not " +
                       std::to_string(kRoadTypes));
    }
    // Checks each entry that is present, even when the count is wrong, so one load can report
    // several faults.
    for (std::size_t i = 0; i < written.pieces.size(); ++i) {
        const Piece& piece = written.pieces[i];
        const std::string entry = "piece " + std::to_string(i);
        // Templates are stored by position, so a road type works as an index only if the two
        // agree. Type 5 at position 7 is reported, yet still becomes template 7.
        if (piece.type != static_cast<int>(i)) {
            errors.add(name, entry,
                       "type " + std::to_string(piece.type) + " stands at position " + std::to_string(i));
        }
        if (piece.points.FixedPoints.size() != piece.points.FixedPointTypeIndex.size()) {
            errors.add(name, entry, "\"FixedPoints\" and \"FixedPointTypeIndex\" differ in length");
        }
        if (piece.path.loop) {
            errors.add(name, entry + " path", "a road path must be open (\"loop\" false)");
        }
        if (piece.path.nodes.size() < 2) {
            errors.add(name, entry + " path", "\"nodes\": a road path needs at least two nodes");
        }
    }
    *content.pieces_ = std::move(written.pieces);
    std::vector<Piece>& pieces = *content.pieces_;
    content.templates_.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // An empty name skips the sprite library and yields the empty sprite that `buildPiece`
        // takes to mean no drawing.
        const engine::Sprite art =
            pieces[i].art.sprite.empty() ? engine::Sprite{} : sprites.get(pieces[i].art.sprite);
        // Each template captures the shared list and an index, not a reference into `content`, so
        // it still finds its piece after `content` is returned, moved or destroyed.
        auto shared = content.pieces_;
        content.templates_.push_back(
            {"Road " + std::to_string(i),
             [shared, i, art](engine::GameObject& root) { buildPiece(root, (*shared)[i], art); }});
    }
    return content;
}
