/*
 * Flattens a path's nodes and their handles into one control point list and has BezierPath sample
 * it. The control points are taken once, when `path` is created, so nodes moved later do not
 * change what GetBerzierPoints gives. berzierPoints keeps a copy of the samples on top of that,
 * while samplePoints leaves both untouched.
 */
#include "shared/FollowPath.h"

#include "engine/core/game_object.h"
#include "shared/NodeBehaviour.h"
#include "shared/NodePath.h"

using engine::Transform;
using engine::Vec3;

// NodePath handles are offsets from this path's object, not from the node, hence this object's own
// position is added. Without a NodePath the node needs child 0 here and child 1 in outHandle.
Vec3 FollowPath::inHandle(Transform& node) const {
    if (const NodePath* handles = node.gameObject().getComponent<NodePath>()) {
        return handles->handler1 + transform().position();
    }
    return node.getChild(0).position();
}

Vec3 FollowPath::outHandle(Transform& node) const {
    if (const NodePath* handles = node.gameObject().getComponent<NodePath>()) {
        return handles->handler2 + transform().position();
    }
    return node.getChild(1).position();
}

// Three open nodes give 2 + 3 + 3 = 8 points, the last being the final node's out-handle. A loop
// adds the first node's in-handle and position, 10 in all, which makes three cubic curves sharing
// their end nodes.
std::vector<Vec3> FollowPath::controlPoints() const {
    std::vector<Vec3> control;
    bool first = true;
    for (const auto& ref : points) {
        Transform& node = *ref;
        if (!first) {
            control.push_back(inHandle(node));
        }
        control.push_back(node.position());
        control.push_back(outHandle(node));
        first = false;
    }
    if (_loop && !points.empty()) {
        Transform& node = *points.front();
        control.push_back(inHandle(node));
        control.push_back(node.position());
    }
    return control;
}

std::vector<Vec3> FollowPath::GetBerzierPoints(std::int32_t _pathSegments) {
    if (!path) {
        path = std::make_unique<BezierPath>();
        path->SetControlPoints(controlPoints());
    }
    // Set on each call, so a new segment count takes effect even though the control points stay.
    path->SEGMENTS_PER_CURVE = _pathSegments;
    return *path->GetDrawingPoints(BezierInterpolationMode::Mode1);
}

const std::vector<Vec3>& FollowPath::berzierPoints() {
    // Starts at -1, so the first call samples. A changed `segmentsForCurve` samples again and
    // overwrites the vector that earlier callers hold by reference.
    if (keptSegments_ != segmentsForCurve) {
        kept_ = GetBerzierPoints(segmentsForCurve);
        keptSegments_ = segmentsForCurve;
    }
    return kept_;
}

std::vector<Vec3> FollowPath::samplePoints() const {
    // An existing path is sampled with the segment count it was last given, not with
    // `segmentsForCurve`.
    if (path) {
        return *path->GetDrawingPoints(BezierInterpolationMode::Mode1);
    }
    BezierPath preview;
    preview.SetControlPoints(controlPoints());
    preview.SEGMENTS_PER_CURVE = segmentsForCurve;
    return *preview.GetDrawingPoints(BezierInterpolationMode::Mode1);
}

// Setting false leaves `_pathReturn` as it is, so both flags can be off.
void FollowPath::loop(bool value) {
    _loop = value;
    if (value) {
        _pathReturn = false;
    }
}

void FollowPath::pathReturn(bool value) {
    _pathReturn = value;
    if (value) {
        _loop = false;
    }
}

NodeBehaviour* FollowPath::GetNodeBehaviour(std::int32_t node) const {
    for (const auto& ref : nodesBehaviour) {
        if (NodeBehaviour* behaviour = ref.get(); behaviour && behaviour->node == node) {
            return behaviour;
        }
    }
    return nullptr;
}

// Handles are matched by address, as child 1 of the last node and child 0 of the first. A loop has
// no open ends and skips the test.
bool FollowPath::IsBerzier(const Transform& tran) const {
    if (!points.empty() && !_loop) {
        const Transform* last = points.back().get();
        const Transform* first = points.front().get();
        if (last && last->childCount() > 1 && &last->getChild(1) == &tran) {
            return false;
        }
        if (first && first->childCount() > 0 && &first->getChild(0) == &tran) {
            return false;
        }
    }
    return berzierPath;
}
