/*
 * Checks the debug overlay by reading back the labels, circles and lines it leaves in its draw
 * layer, with nothing rendered. The level tests build a road from lists, add a visible overlay,
 * change the road or the taxi, call refresh() and look for labels by exact text or dots by
 * position. Each refresh() has to replace what the one before drew, so tests also check that
 * outdated labels are gone. The last test uses a bare world and a hand-driven clock to check the
 * frame times.
 */
#include "bot/DebugOverlay.h"

#include "../level/level_fixture.h"
#include "engine/debug/debug_draw.h"
#include "shared/BezierPath.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using engine::DebugDraw;
using engine::Vec2;

namespace {

// Gives the first label with exactly this text, or null. The pointer leads into the layer's own
// list, so use it only until the next refresh() and copy out what is needed later.
const DebugDraw::Label* findLabel(const DebugDraw& draw, const std::string& text) {
    for (const DebugDraw::Label& l : draw.labels()) {
        if (l.text == text) {
            return &l;
        }
    }
    return nullptr;
}

int countLabels(const DebugDraw& draw, const std::string& text) {
    return static_cast<int>(std::count_if(draw.labels().begin(), draw.labels().end(),
                                          [&](const DebugDraw::Label& l) { return l.text == text; }));
}

// A dot is a circle of width 0. Only x and y are compared, each within 1e-4; z is ignored.
bool hasDotAt(const DebugDraw& draw, engine::Vec3 p) {
    return std::any_of(draw.circles().begin(), draw.circles().end(), [&](const DebugDraw::Circle& c) {
        return c.width == 0 && std::abs(c.center.x - p.x) < 1e-4f && std::abs(c.center.y - p.y) < 1e-4f;
    });
}

class DebugOverlayTest : public level_test::LevelScene {
protected:
    // Made visible at once, because refresh() on a hidden overlay leaves the layer empty.
    DebugOverlay& addOverlay() {
        DebugOverlay& overlay = world_->createObject("Debug Overlay").addComponent<DebugOverlay>();
        overlay.setVisible(true);
        return overlay;
    }
};

TEST_F(DebugOverlayTest, CrossingsShowTheirSegmentAndWhetherTheySpawn) {
    buildLists({0, 0, 0, 0, 0, 0, 0}, {3, 6, 4, 7, 3, 4, 3});
    // The lists must give exactly one crossing of each kind: the code below takes element 0, and
    // the labels S0 and S1 count on it.
    ASSERT_EQ(road().FirstCrossings.size(), 1u);
    ASSERT_EQ(road().SeccondCrossings.size(), 1u);
    DebugOverlay& overlay = addOverlay();
    overlay.refresh();
    const DebugDraw& draw = *overlay.layer();
    const DebugDraw::Label* first = findLabel(draw, "S0 on");
    const DebugDraw::Label* second = findLabel(draw, "S1 off");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->color, second->color);
    const engine::Vec3 at = road().SeccondCrossings[0]->transform().position();
    EXPECT_EQ(second->position, (Vec2{at.x, at.y}));
    // Copied by value, since the coming refresh() rebuilds the labels these pointers lead to.
    const engine::Color on = first->color, off = second->color;

    // The first pick-up switches segment 1 on, the second switches segment 0 off.
    road().SpawnCarForSegment(1);
    road().StopSpawnCarForSegment(0);
    overlay.refresh();
    const DebugDraw::Label* firstNow = findLabel(draw, "S0 off");
    const DebugDraw::Label* secondNow = findLabel(draw, "S1 on");
    ASSERT_NE(firstNow, nullptr);
    ASSERT_NE(secondNow, nullptr);
    // The colours have changed places, so they follow the on or off state and not the segment.
    EXPECT_EQ(firstNow->color, off);
    EXPECT_EQ(secondNow->color, on);
    EXPECT_EQ(findLabel(draw, "S0 on"), nullptr);
    // Exactly one, which shows that refreshing does not pile new labels on top of old ones.
    EXPECT_EQ(countLabels(draw, "S1 on"), 1);
}

TEST_F(DebugOverlayTest, ThePanelShowsTheTaxisSpeedAndFlags) {
    buildLists({0, 0, 0, 0}, {3, 0, 4, 0});
    DebugOverlay& overlay = addOverlay();
    TargetWalker& taxi = *manager->Car;
    taxi.m_speed = 7.5f;
    // The flags alternate between yes and no, so a label that showed its neighbour's flag would
    // carry the wrong word.
    taxi.m_running = true;
    taxi.TouchDetected = false;
    taxi.pickUpAction = true;
    taxi.stopAction = false;
    taxi.GameOver = true;
    taxi.LevelComplete = false;
    overlay.refresh();
    const DebugDraw& draw = *overlay.layer();
    for (const char* text : {"m_speed 7.50 / 20", "m_running yes", "TouchDetected no", "pickUpAction yes",
                             "stopAction no", "GameOver yes", "LevelComplete no"}) {
        // Stops the test if a label is missing, because the colour check after the loop
        // dereferences two of them.
        ASSERT_NE(findLabel(draw, text), nullptr) << text;
    }
    EXPECT_NE(findLabel(draw, "m_running yes")->color, findLabel(draw, "TouchDetected no")->color);

    // Both end flags are turned over, so each is seen as yes and as no.
    taxi.GameOver = false;
    taxi.LevelComplete = true;
    overlay.refresh();
    EXPECT_NE(findLabel(draw, "GameOver no"), nullptr);
    EXPECT_NE(findLabel(draw, "LevelComplete yes"), nullptr);
    EXPECT_EQ(findLabel(draw, "GameOver yes"), nullptr);
}

TEST_F(DebugOverlayTest, RoadPathsAndNodesAreDrawnAsTheLevelSampledThem) {
    buildLists({0, 0, 0, 0}, {3, 0, 4, 0});
    // Relies on every child of the road carrying a PathPoints component.
    const auto pathOf = [](engine::Transform* piece) {
        return piece->gameObject().getComponent<PathPoints>()->m_pathController.get();
    };
    // The level's build samples each path; drawing leaves what it made as it was.
    std::vector<std::pair<const BezierPath*, std::vector<engine::Vec3>>> built;
    for (engine::Transform* child : road().transform().children()) {
        ASSERT_NE(pathOf(child), nullptr);
        // Keeps the curve's address and a copy of its points: the address shows up a replaced
        // curve, the copy a curve whose points were changed in place.
        built.emplace_back(pathOf(child)->path.get(), pathOf(child)->berzierPoints());
    }
    DebugOverlay& overlay = addOverlay();
    overlay.refresh();
    const DebugDraw& draw = *overlay.layer();
    int pieces = 0;
    for (engine::Transform* child : road().transform().children()) {
        FollowPath* path = pathOf(child);
        // The piece counter doubles as the index into the snapshot, so both loops must walk the
        // children in the same order.
        const auto& [bezier, points] = built[static_cast<std::size_t>(pieces)];
        EXPECT_EQ(path->path.get(), bezier);
        EXPECT_EQ(path->berzierPoints(), points);
        for (const auto& node : path->points) {
            EXPECT_TRUE(hasDotAt(draw, node->position()));
        }
        const auto drawn = path->samplePoints();
        EXPECT_EQ(path->GetBerzierPoints(path->segmentsForCurve), drawn);
        for (const engine::Vec3& p : drawn) {
            EXPECT_TRUE(hasDotAt(draw, p));
        }
        ++pieces;
    }
    // With no road pieces the loop above would pass without checking anything.
    EXPECT_GT(pieces, 0);
    EXPECT_GE(draw.lines().size(), static_cast<std::size_t>(pieces));
}

TEST_F(DebugOverlayTest, HiddenItDrawsNothing) {
    buildLists({0, 0, 0, 0}, {3, 0, 4, 0});
    DebugOverlay& overlay = addOverlay();
    overlay.refresh();
    // Something must be drawn first, or the empty lists after hiding would prove nothing.
    EXPECT_FALSE(overlay.layer()->labels().empty());
    overlay.setVisible(false);
    EXPECT_FALSE(overlay.layer()->enabled());
    overlay.refresh();
    EXPECT_TRUE(overlay.layer()->labels().empty());
    EXPECT_TRUE(overlay.layer()->lines().empty());
    overlay.setVisible(true);
    // Showing the overlay enables its layer at once, without waiting for a refresh().
    EXPECT_TRUE(overlay.layer()->enabled());
}

TEST(DebugOverlayClock, FrameTimeComesFromTheRealClockAndASceneWithoutALevelIsFine) {
    // The manager pointer is static, so a level left over from another test would give the overlay
    // a taxi to show.
    ASSERT_EQ(GameManager::Instance, nullptr);
    double clock = 0;
    // The world reads its real time from this variable, which moves only when the loop adds to it.
    // It is declared before the world because the lambda holds a reference to it.
    engine::World world(engine::World::Options{.realClock = [&clock] { return clock; }});
    DebugOverlay& overlay = world.createObject("Debug Overlay").addComponent<DebugOverlay>();
    overlay.setVisible(true);
    for (double frame : {0.016, 0.016, 0.040, 0.016}) {
        clock += frame;
        world.step(1.0f / 60.0f);
    }
    EXPECT_NEAR(overlay.frameSeconds(), 0.016f, 1e-6f);
    EXPECT_NEAR(overlay.longestFrameSeconds(), 0.040f, 1e-6f);
    // Four steps give only three intervals between clock readings, so the mean is 0.072 / 3 =
    // 0.024 s. The 1/60 s passed to step() plays no part in it.
    EXPECT_NEAR(overlay.meanFrameSeconds(), (0.016f + 0.040f + 0.016f) / 3, 1e-6f);
    overlay.refresh();
    EXPECT_NE(findLabel(*overlay.layer(), "no taxi in this scene"), nullptr);
}

} // namespace
