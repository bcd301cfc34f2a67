// The display keeps off the road ahead: while the taxi drives a level at full speed, with the camera
// as the game moves it, no part of the top band or of the call pop-up that is drawn opaque lies over
// the road the taxi reaches within two seconds at full speed, at the phones' shapes and the page's
// sizes; and the band is seldom faded, so that it stays readable.

#include "engine/ui/rect_transform.h"
#include "scene_view.h"
#include "screens/RoadAheadClearance.h"

#include <string>

namespace {

using namespace scene_view;

/// Road the taxi reaches within two seconds at full speed.
constexpr float kAhead = 40;
constexpr float kStep = 0.25f;

/// The road sampled every `kStep` along the taxi's way, with the unit direction there.
struct Sampled {
    std::vector<Vec3> points, directions;
};

Sampled sample(const Polyline& way) {
    Sampled out;
    for (std::size_t i = 1; i < way.size(); ++i) {
        const Vec3 leg = way[i] - way[i - 1];
        const float length = leg.length();
        if (length <= 0) {
            continue;
        }
        const float start = out.points.empty() ? 0 : kStep - engine::distance(out.points.back(), way[i - 1]);
        for (float d = std::max(start, 0.0f); d < length; d += kStep) {
            out.points.push_back(way[i - 1] + leg * (d / length));
            out.directions.push_back(leg * (1 / length));
        }
    }
    return out;
}

/// Whether `g` belongs to the band or the call: under one of `roots`.
bool under(const engine::Graphic& g, const std::vector<engine::Transform*>& roots) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent()) {
        if (std::find(roots.begin(), roots.end(), t) != roots.end()) {
            return true;
        }
    }
    return false;
}

class HudOffRoad : public SceneViewTest, public ::testing::WithParamInterface<Aspect> {};

TEST_P(HudOffRoad, BandAndCallKeepOffTheRoadAhead) {
    const Aspect aspect = GetParam();
    const int levels[] = {1, 2, 3, 4, 5, 6, 9, 13, 17, 22, 28, 33, 39, 44, 50, 57};
    // Frames followed, frames in which each band part was faded, and frames with the call drawn.
    int frames = 0, callFrames = 0;
    int faded[3] = {};
    for (const int level : levels) {
        SCOPED_TRACE(std::string(aspect.name) + " level " + std::to_string(level));
        engine::Screen::setSize(aspect.width, aspect.height);
        engine::prefs().setInt("CurrentLevel", level);
        newWorld(5);
        world_->loadSceneNow(kStartScene);
        run(4.5f);
        GameCanvasControl* hud = GameCanvasControl::Instance;
        ASSERT_NE(hud, nullptr);
        auto* clearance = hud->gameObject().getComponent<RoadAheadClearance>();
        ASSERT_NE(clearance, nullptr);
        std::vector<engine::Transform*> roots;
        for (const auto& part : clearance->Kept) {
            roots.push_back(&part->transform());
        }
        TargetWalker& taxi = *GameManager::Instance->Car;
        const Sampled way = sample(road());
        ASSERT_FALSE(way.points.empty());
        const Vec2 screen{static_cast<float>(aspect.width), static_cast<float>(aspect.height)};
        auto* input = world_->system<engine::Input>();
        input->pressPointer({screen.x / 2, screen.y * 0.55f});
        std::size_t at = 0;
        bool reported = false;
        for (int frame = 0; frame < 60 * 120 && !taxi.LevelComplete; ++frame) {
            taxi.ContinueState = true; // through the traffic: the way matters here, not the crossings
            world_->step(kFrame);
            Cam* cam = GameManager::Instance->MC.get();
            if (!cam || !cam->followCamera) {
                continue;
            }
            // The taxi's place along the road, searched forwards from the last one.
            const Vec3 here = taxi.transform().position();
            std::size_t best = at;
            for (std::size_t i = at; i < std::min(way.points.size(), at + 40); ++i) {
                if (engine::distance(way.points[i], here) < engine::distance(way.points[best], here)) {
                    best = i;
                }
            }
            at = best;
            const engine::Camera* camera = engine::Camera::main(*world_);
            std::vector<Vec2> ahead;
            const std::size_t last =
                std::min(way.points.size(), at + static_cast<std::size_t>(kAhead / kStep));
            for (std::size_t i = at + static_cast<std::size_t>(kTaxiHalf / kStep); i < last; ++i) {
                const Vec3 across{-way.directions[i].y * kRoadHalf, way.directions[i].x * kRoadHalf, 0};
                for (const Vec3 p : {way.points[i], way.points[i] + across, way.points[i] - across}) {
                    ahead.push_back(camera->worldToScreen(p, screen));
                }
            }
            for (std::size_t i = 0; i + 1 < clearance->Kept.size(); ++i) {
                faded[i] += clearance->Shown(i) < 1 ? 1 : 0;
            }
            ++frames;
            engine::walkCanvas(
                *hud->gameObject().getComponent<engine::Canvas>(),
                [&](engine::Graphic& g, const engine::Affine2& toScreen, engine::Rect r,
                    const engine::Rect*) {
                    if (reported || g.drawColor().a < 0.5f || !under(g, roots)) {
                        return;
                    }
                    const Vec2 a = toScreen.apply({r.x, r.y}), b = toScreen.apply({r.xMax(), r.yMax()});
                    const engine::Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                           std::abs(b.y - a.y)};
                    if (box.width < 1 || box.height < 1) {
                        return;
                    }
                    if (&g.transform() == roots.back()) {
                        ++callFrames;
                    }
                    for (const Vec2 p : ahead) {
                        if (box.contains(p)) {
                            ADD_FAILURE()
                                << g.gameObject().name() << " over the road ahead at " << world_->time().time
                                << " s, screen (" << p.x << ", " << p.y << ")";
                            reported = true;
                            return;
                        }
                    }
                });
        }
        input->releasePointer({screen.x / 2, screen.y * 0.55f});
        EXPECT_TRUE(taxi.LevelComplete) << "the held taxi drives the level to its end";
    }
    for (int i = 0; i < 3; ++i) {
        const float share = static_cast<float>(faded[i]) / static_cast<float>(std::max(frames, 1));
        EXPECT_LT(share, 0.3f) << "band part " << i << " faded in " << 100 * share << "% of " << frames
                               << " frames: it is not beside the road";
    }
    EXPECT_GT(callFrames, 0) << "the call shows";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudOffRoad,
                         ::testing::Values(Aspect{"9x16", 540, 960}, Aspect{"1x2", 540, 1080},
                                           Aspect{"3x4", 720, 960}, Aspect{"page390x844", 390, 844},
                                           Aspect{"page360x640", 360, 640}),
                         [](const auto& param) { return std::string("Aspect") + param.param.name; });

} // namespace
