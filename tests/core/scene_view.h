#pragma once

// What the player sees of the game scene as the game builds it: the view of the followed taxi at a
// screen size, with the rectangles the HUD covers, and the taxi's way through the level.

#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"
#include "screens/GameCanvasControl.h"
#include "shared/ContentErrors.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "taxi/Cam.h"
#include "taxi/TargetWalker.h"
#include "tests/engine/scoped_services.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace scene_view {

using engine::Vec2;
using engine::Vec3;
using Polyline = std::vector<Vec3>;

inline const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);
constexpr float kFrame = 1.0f / 60.0f;
/// Half the road's width, and half the taxi's length.
constexpr float kRoadHalf = 1.5f, kTaxiHalf = 1.1f;

/// A screen shape the game is played on.
struct Aspect {
    const char* name;
    int width, height;
};

/// A rectangle of the world (or of the world relative to the view's centre), in world units, y up.
struct Box {
    float x0, y0, x1, y1;
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    bool overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

/// Where the view of a followed taxi stands at a moment: its lead, and its size relative to the
/// unzoomed view.
struct View {
    Vec3 lead;
    float zoom = 1;
};

/// The view of a followed taxi: its unzoomed half size and the taxi's place relative to its centre; the
/// boxes that the HUD covers while the level runs, unzoomed.
struct Framing {
    float halfWidth = 0, halfHeight = 0;
    Vec2 taxiFromCentre;
    std::vector<Box> covered;

    /// `p` relative to the view's centre with the taxi at `taxi` and the view's lead `lead`.
    Vec2 inView(Vec3 p, Vec3 taxi, Vec3 lead) const {
        return {p.x - taxi.x + taxiFromCentre.x - lead.x, p.y - taxi.y + taxiFromCentre.y - lead.y};
    }
    /// Whether `p` is in view and uncovered with the taxi at `taxi` and the view `view`.
    bool seen(Vec3 p, Vec3 taxi, View view = {}) const {
        const Vec2 v = inView(p, taxi, view.lead) * (1 / view.zoom);
        if (std::abs(v.x) > halfWidth || std::abs(v.y) > halfHeight) {
            return false;
        }
        return std::none_of(covered.begin(), covered.end(), [&](const Box& b) { return b.contains(v); });
    }
    /// Whether the world box `w` is in view as a whole and nothing of the HUD lies over it.
    bool seenWhole(const Box& w, Vec3 taxi, View view) const {
        const Vec2 a = inView({w.x0, w.y0, 0}, taxi, view.lead) * (1 / view.zoom);
        const Vec2 b = inView({w.x1, w.y1, 0}, taxi, view.lead) * (1 / view.zoom);
        const Box v{a.x, a.y, b.x, b.y};
        if (v.x0 < -halfWidth || v.x1 > halfWidth || v.y0 < -halfHeight || v.y1 > halfHeight) {
            return false;
        }
        return std::none_of(covered.begin(), covered.end(), [&](const Box& c) { return c.overlaps(v); });
    }
};

/// The point at arc length `s` along a polyline, and the arc length of the point nearest `p`.
inline Vec3 pointAt(const Polyline& line, float s) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float length = engine::distance(line[i - 1], line[i]);
        if (s <= length && length > 0) {
            return line[i - 1] + (line[i] - line[i - 1]) * (s / length);
        }
        s -= length;
    }
    return line.back();
}
inline float arcLengthNearest(const Polyline& line, Vec3 p) {
    float best = std::numeric_limits<float>::max(), bestS = 0, done = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vec3 leg = line[i] - line[i - 1];
        const float length = engine::distance(line[i - 1], line[i]);
        if (length <= 0) {
            continue;
        }
        const float t = std::clamp(engine::dot(p - line[i - 1], leg) / (length * length), 0.0f, 1.0f);
        const float d = engine::distance(line[i - 1] + leg * t, p);
        if (d < best) {
            best = d;
            bestS = done + t * length;
        }
        done += length;
    }
    return bestS;
}

/// The game scene as `curbside` builds it, on an in-memory store and a scripted advert host.
class SceneViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ContentErrors errors;
        data_ = new GameData(GameData::load(kSourceRoot, errors));
        ASSERT_TRUE(errors.empty()) << errors.messages().front();
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    SceneViewTest() {
        services_.use(std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::ClosedEarly));
    }
    ~SceneViewTest() override {
        world_.reset();
        engine::Screen::setSize(540, 960);
    }

    /// A new world with the game's systems and scenes, random draws from `seed`.
    void newWorld(int seed) {
        world_.reset();
        world_ =
            std::make_unique<engine::World>(engine::World::Options{.seed = static_cast<std::uint64_t>(seed)});
        installGameSystems(*world_, nullptr, nullptr);
        registerGameScenes(*world_, *data_);
    }

    /// Starts the game on `level`, lets the splash go, holds until the camera follows the taxi and
    /// returns the framing.
    Framing startFollowing(int level, int width, int height) {
        engine::Screen::setSize(width, height);
        engine::prefs().setInt("CurrentLevel", level);
        newWorld(3);
        world_->loadSceneNow(kStartScene);
        run(4.5f);
        Cam* cam = GameManager::Instance ? GameManager::Instance->MC.get() : nullptr;
        EXPECT_NE(cam, nullptr);
        auto* input = world_->system<engine::Input>();
        const Vec2 middle{static_cast<float>(width) / 2, static_cast<float>(height) * 0.55f};
        input->pressPointer(middle);
        for (int i = 0; i < 300 && cam && !cam->followCamera; ++i) {
            world_->step(kFrame);
        }
        input->releasePointer(middle);
        world_->step(kFrame);
        EXPECT_TRUE(cam && cam->followCamera) << "the camera follows once the taxi is past the start line";
        run(1.5f); // the home screen and the intro have gone

        Framing f;
        const engine::Camera* camera = engine::Camera::main(*world_);
        f.halfHeight = camera->orthographicSize / cam->Zoom();
        f.halfWidth = f.halfHeight * static_cast<float>(width) / static_cast<float>(height);
        const Vec3 taxi = GameManager::Instance->Car->transform().position();
        const Vec3 centre = camera->transform().position();
        f.taxiFromCentre = {taxi.x - centre.x, taxi.y - centre.y};

        // Everything opaque the HUD draws over the world while the level runs (the call pop-up, which
        // fades where the road ahead runs under it, is left out).
        GameCanvasControl* hud = GameCanvasControl::Instance;
        const float unitsPerPixel = 2 * f.halfHeight / static_cast<float>(height);
        engine::walkCanvas(
            *hud->gameObject().getComponent<engine::Canvas>(),
            [&](engine::Graphic& g, const engine::Affine2& toScreen, engine::Rect r, const engine::Rect*) {
                if (g.drawColor().a < 0.5f) {
                    return;
                }
                const Vec2 a = toScreen.apply({r.x, r.y}), b = toScreen.apply({r.xMax(), r.yMax()});
                const auto wx = [&](float px) {
                    return (px - static_cast<float>(width) / 2) * unitsPerPixel;
                };
                const auto wy = [&](float py) {
                    return (static_cast<float>(height) / 2 - py) * unitsPerPixel;
                };
                f.covered.push_back(Box{std::min(wx(a.x), wx(b.x)), std::min(wy(a.y), wy(b.y)),
                                        std::max(wx(a.x), wx(b.x)), std::max(wy(a.y), wy(b.y))});
            });
        return f;
    }
    /// The view with the taxi at arc length `s` of `way`, once it has settled: towards the way
    /// `LeadAhead` further on.
    static View viewAt(const Polyline& way, float s) {
        const Cam& cam = *GameManager::Instance->MC;
        const Vec3 heading = (pointAt(way, s + std::max(cam.LeadAhead, 0.5f)) - pointAt(way, s)).normalized();
        return {cam.LeadFor(heading), cam.ZoomFor(heading)};
    }
    /// The view frame by frame as the camera has it while the taxi drives `way` from its start at
    /// `speed`: entry k with the taxi at arc length k × `speed` / 60.
    static std::vector<View> viewsAlong(const Polyline& way, float speed) {
        const Cam& cam = *GameManager::Instance->MC;
        float length = 0;
        for (std::size_t i = 1; i < way.size(); ++i) {
            length += engine::distance(way[i - 1], way[i]);
        }
        std::vector<View> views;
        View view;
        for (float s = 0; s <= length; s += speed * kFrame) {
            const View settled = viewAt(way, s);
            view = {cam.LeadAfter(view.lead, settled.lead, kFrame),
                    cam.ZoomAfter(view.zoom, settled.zoom, kFrame)};
            views.push_back(view);
        }
        return views;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world_->step(kFrame);
        }
    }
    /// The taxi's whole way through the level, piece after piece.
    Polyline road() const {
        Polyline way;
        for (engine::Transform* child : GameManager::Instance->RG->transform().children()) {
            const PathPoints* points = child->gameObject().getComponent<PathPoints>();
            if (points && points->m_pathController) {
                FollowPath& path = *points->m_pathController;
                const Polyline piece = path.GetBerzierPoints(path.segmentsForCurve);
                way.insert(way.end(), piece.begin(), piece.end());
            }
        }
        return way;
    }

    std::unique_ptr<engine::World> world_;

private:
    static inline GameData* data_ = nullptr;
    engine::test::ScopedServices services_;
};

} // namespace scene_view
