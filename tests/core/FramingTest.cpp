// What the player sees of what is coming, on the game scene as the game builds it, at 9:16, 1:2 and 3:4:
// the followed taxi sits in the lower third with the road ahead in view and uncovered, every crossing
// is in view and uncovered while the taxi still has two seconds of slow roll to go, and every vehicle
// that can reach the taxi's way is in sight long enough to react to it.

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
#include "level/FollowPath.h"
#include "level/GenerateRoad.h"
#include "level/PathPoints.h"
#include "level/content/ContentErrors.h"
#include "level/content/LevelContent.h"
#include "screens/GameCanvasControl.h"
#include "taxi/Cam.h"
#include "taxi/TargetWalker.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/TrainSpwaner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::Vec2;
using engine::Vec3;
using Polyline = std::vector<Vec3>;

const std::filesystem::path kSourceRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
constexpr float kFrame = 1.0f / 60.0f;
/// Half the road's width, and half the taxi's length and width.
constexpr float kRoadHalf = 1.5f, kTaxiHalf = 1.1f, kTaxiHalfWidth = 0.6f;
/// The slow roll, and how long before the taxi reaches a crossing the crossing must be in view.
constexpr float kSlowRoll = 2.0f, kCrossingWarning = 2.0f;
/// How long a vehicle must be in sight before it reaches the taxi's way.
constexpr float kVehicleWarning = 1.2f;
/// Road in view and uncovered ahead of the taxi.
constexpr float kRoadAhead = 9.0f;

/// A rectangle of the world relative to the view's centre, in world units, y up.
struct Box {
    float x0, y0, x1, y1;
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

/// The view of a followed taxi: its half size and the taxi's place relative to its centre; the boxes
/// that the HUD covers while the level runs (the ride-call bubble included).
struct Framing {
    float halfWidth = 0, halfHeight = 0;
    Vec2 taxiFromCentre;
    std::vector<Box> covered;

    /// Whether `p` is in view and uncovered with the taxi at `taxi` and the view's lead `lead`.
    bool seen(Vec3 p, Vec3 taxi, Vec3 lead = {}) const {
        const Vec2 v{p.x - taxi.x + taxiFromCentre.x - lead.x, p.y - taxi.y + taxiFromCentre.y - lead.y};
        if (std::abs(v.x) > halfWidth || std::abs(v.y) > halfHeight) {
            return false;
        }
        return std::none_of(covered.begin(), covered.end(), [&](const Box& b) { return b.contains(v); });
    }
};

/// The point at arc length `s` along a polyline, and the arc length of the point nearest `p`.
Vec3 pointAt(const Polyline& line, float s) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float length = engine::distance(line[i - 1], line[i]);
        if (s <= length && length > 0) {
            return line[i - 1] + (line[i] - line[i - 1]) * (s / length);
        }
        s -= length;
    }
    return line.back();
}
float arcLengthNearest(const Polyline& line, Vec3 p) {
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

/// Where a vehicle's travel first reaches the taxi's way, as an arc length along the travel (or -1).
float firstMeeting(const Polyline& travel, const Polyline& road) {
    float done = 0;
    for (std::size_t i = 1; i < travel.size(); ++i) {
        const float length = engine::distance(travel[i - 1], travel[i]);
        for (float d = 0; d < length; d += 0.1f) {
            const Vec3 p = travel[i - 1] + (travel[i] - travel[i - 1]) * (d / length);
            if (engine::distance(p, pointAt(road, arcLengthNearest(road, p))) <= kTaxiHalfWidth) {
                return done + d;
            }
        }
        done += length;
    }
    return -1;
}

class FramingTest : public ::testing::Test {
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
    FramingTest() {
        previousPrefs_ = engine::installPrefs(engine::PrefStore::inMemory());
        previousHost_ = engine::installNativeHost(
            std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::ClosedEarly));
    }
    ~FramingTest() override {
        world_.reset();
        engine::installNativeHost(std::move(previousHost_));
        engine::installPrefs(std::move(previousPrefs_));
        engine::Screen::setSize(540, 960);
    }

    /// Starts the game on `level`, lets the splash go, holds until the camera follows the taxi and
    /// returns the framing.
    Framing startFollowing(int level, int width, int height) {
        engine::Screen::setSize(width, height);
        engine::prefs().setInt("CurrentLevel", level);
        world_.reset();
        world_ = std::make_unique<engine::World>(engine::World::Options{.seed = 3});
        installGameSystems(*world_, nullptr, nullptr);
        registerGameScenes(*world_, *data_);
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
        f.halfHeight = camera->orthographicSize;
        f.halfWidth = f.halfHeight * static_cast<float>(width) / static_cast<float>(height);
        const Vec3 taxi = GameManager::Instance->Car->transform().position();
        const Vec3 centre = camera->transform().position();
        f.taxiFromCentre = {taxi.x - centre.x, taxi.y - centre.y};

        // Everything opaque the HUD draws over the world while the level runs, the call bubble shown.
        GameCanvasControl* hud = GameCanvasControl::Instance;
        if (engine::GameObject* bubble = hud->PickUpPanel.get()) {
            bubble->setActive(true);
            bubble->transform().setLocalScale({1, 1, 1});
        }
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
    /// The view's lead with the taxi at arc length `s` of `way`, once it has settled.
    static Vec3 leadAt(const Polyline& way, float s) {
        const Vec3 heading = (pointAt(way, s + 0.5f) - pointAt(way, std::max(0.0f, s - 0.5f))).normalized();
        return GameManager::Instance->MC->LeadFor(heading);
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
    std::unique_ptr<engine::PrefStore> previousPrefs_;
    std::unique_ptr<engine::NativeHost> previousHost_;
};

/// One vehicle lane of a crossing: its travel from where vehicles come out and its top speed.
struct Lane {
    std::string name;
    Polyline travel;
    float topSpeed;
};

std::vector<Lane> lanesOf(engine::GameObject& crossing) {
    std::vector<Lane> lanes;
    auto* control = crossing.getComponent<CrossingControl>();
    if (!control) {
        return lanes;
    }
    if (TrainSpwaner* trains = control->TS.get()) {
        const Vec3 s = trains->transform().position();
        const Vec3 direction = EnemyCarControl::directionFor(trains->transform().rotation());
        lanes.push_back({crossing.name() + " track",
                         {TrainSpwaner::startPosition(s, trains->rotation), s + direction * 40},
                         trains->MaxCarSpeed});
        return lanes;
    }
    for (const auto& ref : control->CarSpawners) {
        CarSpawner* lane = ref.get();
        if (!lane || lane->isFlyOver) {
            continue; // a flyover's cars pass over the taxi
        }
        Polyline travel;
        if (lane->followPath && lane->m_pathController) {
            travel = lane->m_pathController->GetBerzierPoints(lane->m_pathController->segmentsForCurve);
        } else {
            const Vec3 s = lane->transform().position();
            travel = {s, s + EnemyCarControl::directionFor(lane->transform().rotation()) * 40};
        }
        lanes.push_back({lane->gameObject().name(), travel, lane->MaxCarSpeed});
    }
    return lanes;
}

struct Aspect {
    const char* name;
    int width, height;
};

class FramingAtAspect : public FramingTest, public ::testing::WithParamInterface<Aspect> {};

TEST_P(FramingAtAspect, ThePlayerSeesWhatIsComing) {
    const Aspect aspect = GetParam();
    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE(std::string(aspect.name) + " level " + std::to_string(level));
        const Framing f = startFollowing(level, aspect.width, aspect.height);
        if (HasFatalFailure()) {
            return;
        }
        if (level == 1) {
            // The taxi in the lower third, and the road straight ahead of its front in view and uncovered.
            const float fromTop = (f.halfHeight - f.taxiFromCentre.y) / (2 * f.halfHeight);
            EXPECT_GE(fromTop, 2.0f / 3.0f) << "the taxi sits " << fromTop << " of the height from the top";
            float ahead = 0;
            while (ahead < 2 * f.halfHeight && f.seen({0, ahead, 0}, {}) &&
                   f.seen({-kRoadHalf * 0.5f, ahead, 0}, {}) && f.seen({kRoadHalf * 0.5f, ahead, 0}, {})) {
                ahead += 0.05f;
            }
            EXPECT_GE(ahead, kRoadAhead) << "road in view ahead of the taxi";
        }
        const Polyline way = road();
        for (const auto& placed : GameManager::Instance->RG->record().crossings) {
            engine::GameObject* crossing = placed.object.get();
            ASSERT_NE(crossing, nullptr);
            const float at = arcLengthNearest(way, crossing->transform().position());
            // The taxi's way near the crossing, where its vehicles can meet it.
            Polyline near;
            for (float d = std::max(0.0f, at - 20); d <= at + 20; d += 0.5f) {
                near.push_back(pointAt(way, d));
            }
            for (const Lane& lane : lanesOf(*crossing)) {
                SCOPED_TRACE(lane.name + " (template " + std::to_string(placed.templateIndex) + ")");
                const float meet = firstMeeting(lane.travel, near);
                if (meet < 0) {
                    continue; // a lane that never reaches the taxi's way
                }
                const Vec3 where = pointAt(lane.travel, meet);
                const float s = arcLengthNearest(way, where);
                // The crossing's near edge two seconds of slow roll before the taxi's front gets there.
                const float earlyS = std::max(0.0f, s - kRoadHalf - kTaxiHalf - kSlowRoll * kCrossingWarning);
                const Vec3 early = pointAt(way, earlyS), earlyLead = leadAt(way, earlyS);
                EXPECT_TRUE(f.seen(where, early, earlyLead) &&
                            f.seen(pointAt(way, s - kRoadHalf), early, earlyLead))
                    << "crossing at " << at << " not in view two seconds ahead";
                // With the taxi at the meeting point, how long the vehicle is in sight before it gets there.
                const Vec3 taxi = pointAt(way, s), lead = leadAt(way, s);
                float sight = 0;
                for (float d = meet; d > 0 && f.seen(pointAt(lane.travel, d), taxi, lead); d -= 0.05f) {
                    sight += 0.05f;
                }
                EXPECT_GE(sight / lane.topSpeed, kVehicleWarning)
                    << "in sight for " << sight << " units at up to " << lane.topSpeed << " units a second";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingAtAspect,
                         ::testing::Values(Aspect{"9x16", 1080, 1920}, Aspect{"1x2", 1080, 2160},
                                           Aspect{"3x4", 1440, 1920}),
                         [](const auto& param) { return std::string("Aspect") + param.param.name; });

} // namespace
