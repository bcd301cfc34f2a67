// The opening view of every level, at the phones' shapes and the page's sizes: no location marker (its
// sign or its name) lies under the home screen's buttons, the top band or the settings button, and once
// the run has begun every marker shows again.

#include "audio/SettingsPanelControl.h"
#include "engine/render/world_text.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level/LocationControl.h"
#include "level/LocationGenerator.h"
#include "scene_view.h"
#include "screens/HomePanelControl.h"

#include <string>

namespace {

using namespace scene_view;

// Walks from `t` itself up through its parents, so an element counts as under its own root. A null
// `root` never matches, because the loop ends at null before comparing; callers therefore test for
// null filters first.
bool under(const engine::Transform& t, const engine::Transform* root) {
    for (const engine::Transform* at = &t; at; at = at->parent()) {
        if (at == root) {
            return true;
        }
    }
    return false;
}

/// Screen rectangles of what `canvas` draws opaque, with the names of the elements.
struct Cover {
    std::string name;
    engine::Rect rect;
};
// Collects from one canvas walk the screen rectangle of each graphic whose alpha is at least 0.5.
// `only` limits the result to one subtree and `skip` leaves one out; null switches either filter
// off.
std::vector<Cover> opaque(engine::Canvas& canvas, const engine::Transform* only,
                          const engine::Transform* skip) {
    std::vector<Cover> covers;
    engine::walkCanvas(canvas, [&](engine::Graphic& g, const engine::Affine2& toScreen, engine::Rect r,
                                   const engine::Rect*) {
        if (g.drawColor().a < 0.5f || (only && !under(g.transform(), only)) ||
            (skip && under(g.transform(), skip))) {
            return;
        }
        // Two opposite corners are mapped to the screen. The mapping may turn an axis round, so
        // the smaller coordinate becomes the origin and the absolute difference the size;
        // otherwise a width or height could come out negative and the overlap test would miss it.
        const Vec2 a = toScreen.apply({r.x, r.y}), b = toScreen.apply({r.xMax(), r.yMax()});
        covers.push_back(
            {g.gameObject().name(),
             {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}});
    });
    return covers;
}

class OpeningMarkersAt : public SceneViewTest, public ::testing::WithParamInterface<Aspect> {};

TEST_P(OpeningMarkersAt, NoMarkerUnderTheHomeButtonsOrTheBand) {
    const Aspect aspect = GetParam();
    const Vec2 screen{static_cast<float>(aspect.width), static_cast<float>(aspect.height)};
    int hiddenInAll = 0;
    for (int level = 1; level <= 60; ++level) {
        // Cycles through three seeds without multiplying the run: level 1 gets seed 2, level 2
        // seed 3, level 3 seed 1.
        const int seed = 1 + level % 3;
        SCOPED_TRACE(std::string(aspect.name) + " level " + std::to_string(level) + " seed " +
                     std::to_string(seed));
        // Screen size and level are set before the world is built and the scene loaded, so that
        // the scene starts with them.
        engine::Screen::setSize(aspect.width, aspect.height);
        engine::prefs().setInt("CurrentLevel", level);
        newWorld(seed);
        world_->loadSceneNow(kStartScene);
        run(4.5f);
        GameCanvasControl* hud = GameCanvasControl::Instance;
        HomePanelControl* home = HomePanelControl::Instance;
        ASSERT_TRUE(hud && home && GameManager::Instance);
        // The tap text is left out of the covers, so a marker may lie behind it without failing
        // the test.
        std::vector<Cover> covers =
            opaque(*home->gameObject().getComponent<engine::Canvas>(), nullptr, &home->taptext->transform());
        // Only these two parts of the HUD canvas count as covers; whatever else that canvas draws
        // is ignored.
        for (const engine::Transform* part : {&hud->TopPanel->transform(), &hud->SPC->transform()}) {
            const std::vector<Cover> more =
                opaque(*hud->gameObject().getComponent<engine::Canvas>(), part, nullptr);
            covers.insert(covers.end(), more.begin(), more.end());
        }
        // Guards against an empty pass: with no covers collected, the overlap loop below would
        // check nothing and still succeed.
        ASSERT_GT(covers.size(), 8u) << "the home buttons and the band are drawn";
        const engine::Camera* camera = engine::Camera::main(*world_);
        int markers = 0, hidden = 0;
        for (engine::Transform* child : GameManager::Instance->LoGe->transform().children()) {
            const auto* marker = child->gameObject().getComponent<LocationControl>();
            if (!marker) {
                continue;
            }
            ++markers;
            // An inactive marker draws nothing, so it is counted but not measured. It still
            // belongs to `markers`, the number that has to show after the touch.
            if (!child->gameObject().activeSelf()) {
                ++hidden;
                continue;
            }
            const LocationControl::Area area = marker->Drawn();
            const Vec2 a = camera->worldToScreen({area.min.x, area.min.y, 0}, screen);
            const Vec2 b = camera->worldToScreen({area.max.x, area.max.y, 0}, screen);
            // World y and screen y may run in opposite directions, so the corners are put in order
            // again before the comparison.
            const engine::Rect drawn{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                     std::abs(b.y - a.y)};
            for (const Cover& c : covers) {
                // The comparisons are strict, so touching edges are no overlap: a cover from x 0
                // to 100 and a marker starting at x 100 pass.
                EXPECT_FALSE(c.rect.x < drawn.xMax() && drawn.x < c.rect.xMax() && c.rect.y < drawn.yMax() &&
                             drawn.y < c.rect.yMax())
                    << marker->locationText->text << " under " << c.name;
            }
        }
        hiddenInAll += hidden;
        // The first touch starts the run; with the home screen gone every marker shows.
        auto* input = world_->system<engine::Input>();
        // The pointer stays down for the whole second and is released at the same point, at 540 by
        // 960 that is (270, 528).
        input->pressPointer({screen.x / 2, screen.y * 0.55f});
        run(1.0f);
        input->releasePointer({screen.x / 2, screen.y * 0.55f});
        int shown = 0;
        for (engine::Transform* child : GameManager::Instance->LoGe->transform().children()) {
            shown += child->gameObject().getComponent<LocationControl>() && child->gameObject().activeSelf()
                         ? 1
                         : 0;
        }
        // Compares against all markers counted before, hidden ones included, so one that stays
        // hidden after the start fails here.
        EXPECT_EQ(shown, markers) << hidden << " hidden in the opening view";
    }
    // Summed over all 60 levels of one aspect. If no marker were ever hidden, the check that
    // hidden ones come back would have tested nothing.
    EXPECT_GT(hiddenInAll, 0) << "some marker stands where the home screen or the band would cover it";
}

// Each shape runs the whole 60 levels as a test of its own. The name goes into the test's name,
// which may hold only letters, digits and underscores, so "9x16" becomes "Aspect9x16".
INSTANTIATE_TEST_SUITE_P(Screens, OpeningMarkersAt,
                         ::testing::Values(Aspect{"9x16", 540, 960}, Aspect{"1x2", 540, 1080},
                                           Aspect{"3x4", 720, 960}, Aspect{"page390x844", 390, 844},
                                           Aspect{"page360x640", 360, 640}),
                         [](const auto& param) { return std::string("Aspect") + param.param.name; });

} // namespace
