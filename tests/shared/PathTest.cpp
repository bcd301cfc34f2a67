/*
 * Checks how a FollowPath turns its nodes and handles into sampled Bezier points, and how the
 * path's flags, node handles and node behaviours act. Most tests build a path with makePath and
 * call GetBerzierPoints, which fills the BezierPath in path.path; tests that look into that object
 * do so after such a call. Others use BezierPath, NodePath or PathPoints directly. One engine
 * world per test owns the objects.
 */
#include "engine/core/world.h"
#include "shared/BezierPath.h"
#include "shared/FollowPath.h"
#include "shared/NodeBehaviour.h"
#include "shared/NodePath.h"
#include "shared/PathPoints.h"

#include <algorithm>
#include <gtest/gtest.h>

using engine::Vec3;

namespace {

class PathTest : public ::testing::Test {
protected:
    /// A path object at `origin` with nodes at the given world positions; handles a third of the
    /// way to the neighbours, as NodePath (or as two children when `childHandles`).
    FollowPath& makePath(std::vector<Vec3> nodes, bool loop, Vec3 origin = {}, bool childHandles = false) {
        engine::GameObject& object = world.createObject("Path");
        object.transform().setPosition(origin);
        auto& path = object.addComponent<FollowPath>();
        path.loop(loop);
        for (Vec3 p : nodes) {
            engine::GameObject& node = world.createObject("Node", &object.transform());
            node.transform().setPosition(p);
            const Vec3 in = p + Vec3{0, -1, 0}, out = p + Vec3{0, 1, 0};
            if (childHandles) {
                // In must be created before Out, because the child order tells them apart: child 0
                // leads into the node and child 1 out of it.
                world.createObject("In", &node.transform()).transform().setPosition(in);
                world.createObject("Out", &node.transform()).transform().setPosition(out);
            } else {
                auto& handles = node.addComponent<NodePath>();
                // NodePath handles are kept relative to the path object, while child handles are
                // placed in world space. With the origin at (5, 5), the upper handle of a node at
                // (0, 0) is stored as (-5, -4).
                handles.handler1 = in - origin;
                handles.handler2 = out - origin;
            }
            path.points.emplace_back(node.transform());
        }
        return path;
    }

    engine::World world;
};

} // namespace

TEST_F(PathTest, SampleCountsForOpenAndClosedPaths) {
    struct Case {
        int nodes;
        bool loop;
        int segments;
        std::size_t points;
    };
    // The sample count is curves * segments + 1, as neighbouring curves share a node. An open path
    // has one curve fewer than nodes, a closed one as many as nodes: 3 open nodes at 4 segments
    // give 2 * 4 + 1 = 9, and 3 closed ones at 10 give 31. Without a curve there are no samples.
    const Case cases[] = {{0, false, 10, 0}, {1, false, 10, 0}, {2, false, 10, 11}, {3, false, 4, 9},
                          {1, true, 10, 11}, {3, true, 10, 31}, {3, true, 1, 4}};
    for (const Case& c : cases) {
        std::vector<Vec3> nodes;
        for (int k = 0; k < c.nodes; ++k) {
            nodes.push_back({static_cast<float>(k) * 3, static_cast<float>(k * k), 0});
        }
        FollowPath& path = makePath(nodes, c.loop);
        const auto points = path.GetBerzierPoints(c.segments);
        EXPECT_EQ(points.size(), c.points) << c.nodes << (c.loop ? " closed" : " open");
        if (!points.empty()) {
            EXPECT_EQ(points.front(), nodes.front());
            EXPECT_EQ(points.back(), c.loop ? nodes.front() : nodes.back());
        }
        // An open path has one control point more than its curves use: two nodes give 5, though
        // their single curve takes 4. A closed path comes out even, with 4 for one node.
        EXPECT_EQ(path.path->GetControlPoints().size(),
                  c.nodes == 0 ? 0u : static_cast<std::size_t>(c.loop ? 3 * c.nodes + 1 : 3 * c.nodes - 1));
    }
}

TEST_F(PathTest, ValuesAreTheCubicCurveInFloats) {
    // Nodes (0,0) and (3,3); handles (0,1) out of the first, (3,2) into the second.
    FollowPath& path = makePath({{0, 0, 0}, {3, 3, 0}}, false, {5, 5, 0});
    const auto points = path.GetBerzierPoints(4);
    ASSERT_EQ(points.size(), 5u);
    const Vec3 p0{0, 0, 0}, p1{0, 1, 0}, p2{3, 2, 0}, p3{3, 3, 0};
    for (int j = 0; j <= 4; ++j) {
        const float t = static_cast<float>(j) / 4.0f;
        const float u = 1 - t;
        // The Bernstein form, written out on its own to compare with the path's result. At j = 1,
        // t is 0.25 and x is 3 * 0.75 * 0.0625 * 3 + 0.015625 * 3 = 0.46875.
        const Vec3 expected = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        EXPECT_NEAR(points[static_cast<std::size_t>(j)].x, expected.x, 1e-6f) << j;
        EXPECT_NEAR(points[static_cast<std::size_t>(j)].y, expected.y, 1e-6f) << j;
    }
    EXPECT_FLOAT_EQ(points[2].x, 1.5f); // symmetric curve: the middle is the middle
    EXPECT_FLOAT_EQ(points[2].y, 1.5f);
}

TEST_F(PathTest, ChildHandlesWorkLikeNodePaths) {
    const std::vector<Vec3> nodes{{0, 0, 0}, {2, 4, 0}, {-1, 7, 0}};
    // The different origins must not matter, since the nodes are given in world positions. Small
    // whole coordinates keep the subtraction and addition of the origin exact, so the results can
    // be compared with ==.
    const auto a = makePath(nodes, false, {1, 1, 0}).GetBerzierPoints(6);
    const auto b = makePath(nodes, false, {}, true).GetBerzierPoints(6);
    EXPECT_EQ(a, b);
}

TEST_F(PathTest, ControlPointsAreReadOnceButTheSegmentCountEveryCall) {
    FollowPath& path = makePath({{0, 0, 0}, {0, 4, 0}}, false);
    const auto first = path.GetBerzierPoints(10);
    // The first call has already taken the control points, so moving a node now leaves the samples
    // as they were. Code that moves nodes can't count on the path following them.
    path.points[1]->setPosition({9, 9, 0});
    EXPECT_EQ(path.GetBerzierPoints(10), first);
    EXPECT_EQ(path.GetBerzierPoints(5).size(), 6u);
    EXPECT_EQ(path.path->SEGMENTS_PER_CURVE, 5);
}

TEST_F(PathTest, KeptPointsAreTheSampledOnesAndFollowTheSegmentCount) {
    FollowPath& path = makePath({{0, 0, 0}, {2, 4, 0}, {-1, 7, 0}}, false);
    path.segmentsForCurve = 8;
    const std::vector<Vec3>& kept = path.berzierPoints();
    EXPECT_EQ(kept, path.GetBerzierPoints(8));
    path.GetBerzierPoints(3);
    // Two curves at 8 segments give 17 points. The call with 3 changes the count inside the shared
    // BezierPath, but the kept list depends on segmentsForCurve alone and is renewed when that
    // changes.
    EXPECT_EQ(path.berzierPoints().size(), 17u) << "another count asked of the path leaves them";
    path.segmentsForCurve = 4;
    EXPECT_EQ(path.berzierPoints(), path.GetBerzierPoints(4));
}

TEST_F(PathTest, AllThreeModesCoverTheSameCurve) {
    FollowPath& path = makePath({{0, 0, 0}, {4, 4, 0}, {0, 8, 0}}, false);
    // Sampling once fills path.path with control points, which the three modes below then read.
    path.GetBerzierPoints(10);
    const BezierPath& bezier = *path.path;
    const auto mode0 = *bezier.GetDrawingPoints(BezierInterpolationMode::Mode0);
    const auto mode1 = *bezier.GetDrawingPoints(BezierInterpolationMode::Mode1);
    const auto mode2 = *bezier.GetDrawingPoints(BezierInterpolationMode::Mode2);
    EXPECT_EQ(mode0, mode1);
    // A value outside the three modes gives an empty optional, so callers with an unchecked mode
    // must test it before dereferencing.
    EXPECT_FALSE(bezier.GetDrawingPoints(static_cast<BezierInterpolationMode>(3)).has_value());
    // Adaptive: both curves' ends and middles are present, the shared node only once.
    ASSERT_GE(mode2.size(), 5u);
    EXPECT_EQ(mode2.front(), (Vec3{0, 0, 0}));
    EXPECT_EQ(mode2.back(), (Vec3{0, 8, 0}));
    EXPECT_EQ(std::count(mode2.begin(), mode2.end(), Vec3{4, 4, 0}), 1);
    EXPECT_NE(std::find(mode2.begin(), mode2.end(), bezier.CalculateBezierPoint(0, 0.5f)), mode2.end());
    EXPECT_NE(std::find(mode2.begin(), mode2.end(), bezier.CalculateBezierPoint(1, 0.5f)), mode2.end());
}

TEST_F(PathTest, AdaptiveModeSplitsOnlyTheMiddleOfAStraightCurve) {
    // A straight curve never bends, so only the forced split at t = 0.5 happens.
    BezierPath bezier;
    // Evenly spaced control points put t = 0.5 exactly at y = 1.5, which is the one point added
    // between the ends.
    bezier.SetControlPoints({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}});
    const auto points = *bezier.GetDrawingPoints(BezierInterpolationMode::Mode2);
    EXPECT_EQ(points, (std::vector<Vec3>{{0, 0, 0}, {0, 1.5f, 0}, {0, 3, 0}}));
    // Ends closer than the minimum distance are not split at all.
    bezier.SetControlPoints({{0, 0, 0}, {0, 0.01f, 0}, {0, 0.02f, 0}, {0, 0.05f, 0}});
    EXPECT_EQ(bezier.GetDrawingPoints(BezierInterpolationMode::Mode2)->size(), 2u);
}

TEST_F(PathTest, LoopAndPathReturnExcludeEachOther) {
    FollowPath& path = makePath({}, true);
    path.pathReturn(true);
    EXPECT_FALSE(path.loop());
    path.loop(true);
    EXPECT_FALSE(path.pathReturn());
    // Clearing one flag does not bring the other back, so both can be off at once.
    path.loop(false);
    EXPECT_FALSE(path.pathReturn());
    EXPECT_FALSE(path.loop());
}

TEST_F(PathTest, IsBerzierHidesTheOuterHandlesOfAnOpenPath) {
    FollowPath& path = makePath({{0, 0, 0}, {0, 4, 0}}, false, {}, true);
    path.berzierPath = true;
    engine::Transform& first = *path.points[0];
    engine::Transform& last = *path.points[1];
    // The first node's incoming handle and the last node's outgoing one shape no curve while the
    // path is open. Closing the path puts both to use on the curve from the last node to the
    // first.
    EXPECT_FALSE(path.IsBerzier(first.getChild(0)));
    EXPECT_TRUE(path.IsBerzier(first.getChild(1)));
    EXPECT_TRUE(path.IsBerzier(last.getChild(0)));
    EXPECT_FALSE(path.IsBerzier(last.getChild(1)));
    path.loop(true);
    EXPECT_TRUE(path.IsBerzier(last.getChild(1)));
}

TEST_F(PathTest, NodeHandlesAndBehaviours) {
    NodePath handles;
    handles.setHandlerByIndex(0, {1, 2, 0});
    handles.setHandlerByIndex(1, {3, 4, 0});
    // Only indices 0 and 1 exist. Writing to another index changes neither handle, and reading one
    // gives the zero vector.
    handles.setHandlerByIndex(2, {9, 9, 0});
    EXPECT_EQ(handles.getHandlerPositionByIndex(0), (Vec3{1, 2, 0}));
    EXPECT_EQ(handles.getHandlerPositionByIndex(1), (Vec3{3, 4, 0}));
    EXPECT_EQ(handles.getHandlerPositionByIndex(2), Vec3{});

    FollowPath& path = makePath({}, false);
    // Node 2 appears twice on purpose: both behaviours stay in the list, and the lookup returns
    // the one registered first.
    for (int node : {2, 5, 2}) {
        auto& behaviour = world.createObject("Node").addComponent<NodeBehaviour>();
        behaviour.path = path;
        behaviour.node = node;
    }
    EXPECT_EQ(path.GetNodeBehaviour(2), nullptr); // registration happens before the first frame
    world.step(1.0f / 60.0f);
    ASSERT_EQ(path.nodesBehaviour.size(), 3u);
    EXPECT_EQ(path.GetNodeBehaviour(2), path.nodesBehaviour[0].get());
    EXPECT_EQ(path.GetNodeBehaviour(5)->node, 5);
    EXPECT_EQ(path.GetNodeBehaviour(7), nullptr);
}

TEST_F(PathTest, PointerPositionsBySideAndCrossing) {
    PathPoints points;
    points.PointerPositionLeft = {1, 0, 0};
    points.PointerPositionRight = {2, 0, 0};
    points.PointerPositionLeftCrossing = {3, 0, 0};
    points.PointerPositionRightCrossing = {4, 0, 0};
    // The first argument picks the side and the second the crossing pair, so each of the four
    // combinations must reach its own field.
    EXPECT_EQ(points.ReturnPointerPositioin(true, false).x, 1);
    EXPECT_EQ(points.ReturnPointerPositioin(false, false).x, 2);
    EXPECT_EQ(points.ReturnPointerPositioin(true, true).x, 3);
    EXPECT_EQ(points.ReturnPointerPositioin(false, true).x, 4);
}
