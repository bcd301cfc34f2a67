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

void buildPiece(engine::GameObject& root, const RoadContent::Piece& piece, const engine::Sprite& art) {
    engine::World& world = root.world();
    root.transform().setPosition(piece.templatePosition);
    root.transform().setLocalRotation(piece.rotation);
    auto& points = root.addComponent<PathPoints>();
    points.placeGap = piece.placeGap;
    points.nextPlaceGap = piece.nextPlaceGap;
    points.PointerPositionLeft = piece.pointerLeft;
    points.PointerPositionRight = piece.pointerRight;
    points.PointerPositionLeftCrossing = piece.pointerLeftCrossing;
    points.PointerPositionRightCrossing = piece.pointerRightCrossing;
    points.FixedLocationPointters = piece.fixedPointers;
    points.FixedPoints = piece.fixedPoints;
    points.FixedPointTypeIndex = piece.fixedPointTypes;

    // The path and the art are given in world axes: undo the root's turn for them.
    engine::GameObject& pathObject = world.createObject("Path", &root.transform());
    auto& path = pathObject.addComponent<FollowPath>();
    path.segmentsForCurve = piece.segmentsForCurve;
    path.loop(false);
    for (const RoadContent::Node& node : piece.nodes) {
        engine::GameObject& nodeObject = world.createObject("Node", &pathObject.transform());
        nodeObject.transform().setLocalPosition(engine::rotateZ(node.position, -piece.rotation));
        auto& handles = nodeObject.addComponent<NodePath>();
        handles.handler1 = node.in;
        handles.handler2 = node.out;
        path.points.emplace_back(nodeObject.transform());
    }
    points.m_pathController = path;

    if (art) {
        engine::GameObject& artObject = world.createObject("Art", &root.transform());
        const Vec3 centre{(piece.bounds[0] + piece.bounds[2]) / 2, (piece.bounds[1] + piece.bounds[3]) / 2,
                          0};
        artObject.transform().setLocalPosition(engine::rotateZ(centre, -piece.rotation));
        artObject.transform().setLocalRotation(-piece.rotation);
        const engine::Vec2 size = art.size();
        artObject.transform().setLocalScale(
            {(piece.bounds[2] - piece.bounds[0]) / size.x, (piece.bounds[3] - piece.bounds[1]) / size.y, 1});
        artObject.addComponent<engine::SpriteRenderer>(art, piece.sortingOrder);
    }
    if (piece.crossing) {
        root.addComponent<CrossingControl>();
    }
}

} // namespace

RoadContent RoadContent::load(const std::filesystem::path& file, SpriteLibrary& sprites,
                              ContentErrors& errors) {
    RoadContent content;
    const std::string name = contentFileName(file);
    const json data = readContentFile(file, errors);
    if (data.is_null()) {
        return content;
    }
    if (!data.contains("pieces") || !data["pieces"].is_array()) {
        errors.add(name, "file", "missing list \"pieces\"");
        return content;
    }
    EntryReader top(data, name, "file", errors);
    content.initialGapY_ = top.number("initialGapY", content.initialGapY_, 0, 100);
    if (const json& bridges = top.child("bridges"); bridges.is_array()) {
        for (std::size_t i = 0; i < bridges.size(); ++i) {
            EntryReader b(bridges[i], name, "bridge " + std::to_string(i), errors);
            GenerateRoad::Bridge bridge;
            bridge.tableLevel = b.integer("level");
            if (bridge.tableLevel < 1 || bridge.tableLevel > 60) {
                b.fault("\"level\" " + std::to_string(bridge.tableLevel) + " is not a table level (1 to 60)");
            }
            bridge.placements = b.intList("placements");
            bridge.under = b.integer("under");
            bridge.over = b.integer("over");
            if (bridge.over <= bridge.under) {
                b.fault("\"over\" must come after \"under\" along the road");
            }
            bridge.position = b.vec3("position");
            bridge.rotation = b.number("rotation");
            const engine::Sprite art = sprites.get(b.text("sprite"));
            const int order = b.has("sortingOrder") ? b.integer("sortingOrder") : -9;
            bridge.deck = &content.decks_->emplace_back(
                engine::Template{"Bridge", [art, order](engine::GameObject& root) {
                                     auto& deck = root.addComponent<BridgeDeck>();
                                     deck.OrderUnderTaxi = order;
                                     deck.Deck = root.addComponent<engine::SpriteRenderer>(art, order);
                                 }});
            content.bridges_.push_back(bridge);
        }
    }
    const json& list = data["pieces"];
    if (list.size() != kRoadTypes) {
        errors.add(name, "pieces",
                   "holds " + std::to_string(list.size()) + " entries, not " + std::to_string(kRoadTypes));
    }
    std::vector<Piece>& pieces = *content.pieces_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EntryReader r(list[i], name, "piece " + std::to_string(i), errors);
        Piece piece;
        piece.type = r.integer("type", static_cast<int>(i));
        if (piece.type != static_cast<int>(i)) {
            r.fault("type " + std::to_string(piece.type) + " stands at position " + std::to_string(i));
        }
        piece.entry = r.text("entry");
        piece.exit = r.text("exit");
        piece.templatePosition = r.vec3("templatePosition");
        piece.rotation = r.number("rotation");
        piece.placeGap = r.vec3("placeGap");
        piece.nextPlaceGap = r.vec3("nextPlaceGap");
        piece.pointerLeft = r.vec3("PointerPositionLeft");
        piece.pointerRight = r.vec3("PointerPositionRight");
        piece.pointerLeftCrossing = r.vec3("PointerPositionLeftCrossing");
        piece.pointerRightCrossing = r.vec3("PointerPositionRightCrossing");
        piece.fixedPointers = r.boolean("FixedLocationPointters");
        piece.fixedPoints = r.vec3List("FixedPoints");
        piece.fixedPointTypes = r.intList("FixedPointTypeIndex");
        for (int side : piece.fixedPointTypes) {
            r.inRange("FixedPointTypeIndex", side, 0, 1);
        }
        if (piece.fixedPoints.size() != piece.fixedPointTypes.size()) {
            r.fault("\"FixedPoints\" and \"FixedPointTypeIndex\" differ in length");
        }
        const json& path = r.child("path");
        EntryReader p(path, name, r.name() + " path", errors);
        piece.segmentsForCurve = p.integer("segmentsForCurve", 10, 1, 100);
        if (p.has("loop") && p.boolean("loop")) {
            p.fault("a road path must be open (\"loop\" false)");
        }
        if (const json& nodes = p.child("nodes"); nodes.is_array()) {
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                EntryReader n(nodes[k], name, r.name() + " node " + std::to_string(k), errors);
                piece.nodes.push_back({n.vec3("position"), n.vec3("in"), n.vec3("out")});
            }
        }
        if (piece.nodes.size() < 2) {
            p.fault("a road path needs at least two nodes");
        }
        if (const json& art = r.child("art"); art.is_object()) {
            EntryReader a(art, name, r.name() + " art", errors);
            piece.artSprite = a.text("sprite");
            piece.sortingOrder = a.has("sortingOrder") ? a.integer("sortingOrder") : piece.sortingOrder;
            const json& bounds = a.child("bounds");
            bool numbers = bounds.is_array() && bounds.size() == 4;
            for (std::size_t k = 0; numbers && k < 4; ++k) {
                numbers = bounds[k].is_number() && std::abs(bounds[k].get<double>()) <= 1000;
                piece.bounds[k] = numbers ? bounds[k].get<float>() : 0.0f;
            }
            if (!numbers) {
                a.fault("\"bounds\" is not a list of four numbers from -1000 to 1000");
            } else if (const float w = piece.bounds[2] - piece.bounds[0],
                       h = piece.bounds[3] - piece.bounds[1];
                       !(w >= 0.01f && h >= 0.01f)) {
                a.fault("\"bounds\" must be left, bottom, right, top with a width and height above 0");
            }
        }
        if (r.has("crossing")) {
            EntryReader c(r.child("crossing"), name, r.name() + " crossing", errors);
            piece.crossing = true;
            piece.railway = c.text("kind") == "railway";
        }
        pieces.push_back(piece);
    }
    content.templates_.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const engine::Sprite art =
            pieces[i].artSprite.empty() ? engine::Sprite{} : sprites.get(pieces[i].artSprite);
        auto shared = content.pieces_;
        content.templates_.push_back(
            {"Road " + std::to_string(i),
             [shared, i, art](engine::GameObject& root) { buildPiece(root, (*shared)[i], art); }});
    }
    return content;
}
