#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "shared/BezierPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NodeBehaviour;

/// The path of a road piece or a traffic car: its nodes in driving order, sampled into points by a
/// cubic Bezier path. A node's handles come from its `NodePath`, else from its first two children.
class FollowPath : public engine::Component {
public:
    /// Editor display only.
    std::string nodeIcon = "circle.png";
    /// Editor display only.
    std::string handlerIcon = "triangle.png";
    /// Editor display only.
    std::string gizmosPath = "2DFollowPath/";
    /// The path nodes, in driving order.
    std::vector<engine::Ref<engine::Transform>> points;
    /// Node records that registered themselves.
    std::vector<engine::Ref<NodeBehaviour>> nodesBehaviour;
    /// Not used at run time.
    std::vector<engine::Ref<engine::Transform>> handlerPoints;
    /// Sample points per curve.
    std::int32_t segmentsForCurve = 10;
    /// The path closes from the last node back to the first.
    bool _loop = true;
    /// Exclusive with `_loop`.
    bool _pathReturn = false;
    /// Created on first use, then kept.
    std::unique_ptr<BezierPath> path;
    /// Reported by `IsBerzier`.
    bool berzierPath = false;

    /// The sampled points of the path; node positions are read on the first call only.
    std::vector<engine::Vec3> GetBerzierPoints(std::int32_t _pathSegments);
    /// `GetBerzierPoints(segmentsForCurve)`, sampled on the first call and kept: later calls read
    /// them without sampling or copying.
    const std::vector<engine::Vec3>& berzierPoints();
    /// The points `GetBerzierPoints(segmentsForCurve)` gives (or gave), without creating or
    /// changing `path`: for drawing the path.
    std::vector<engine::Vec3> samplePoints() const;

    bool loop() const { return _loop; }
    /// Setting true clears `pathReturn`.
    void loop(bool value);
    bool pathReturn() const { return _pathReturn; }
    /// Setting true clears `loop`.
    void pathReturn(bool value);

    /// The first registered record of node `node`, or null.
    NodeBehaviour* GetNodeBehaviour(std::int32_t node) const;
    /// False for the open ends' outer handles (out of the last node, in of the first); else `berzierPath`.
    bool IsBerzier(const engine::Transform& tran) const;

private:
    /// Node, out-handle, in-handle, node, ... from the nodes as they stand now.
    std::vector<engine::Vec3> controlPoints() const;
    engine::Vec3 inHandle(engine::Transform& node) const;
    engine::Vec3 outHandle(engine::Transform& node) const;
    std::vector<engine::Vec3> kept_;
    std::int32_t keptSegments_ = -1;
};
