// The level's last destination, on the game scene as the game builds it, at 9:16, 1:2 and 3:4: while
// the taxi stands at the last stop (before the finish) and the last passenger walks over, the whole
// monument or building and its name sign are in view and nothing of the HUD lies over them. Every
// city's monument (New York's second one too) and every ordinary destination, with each way its road
// can end, is met.

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_raster.h"
#include "engine/render/world_text.h"
#include "level/LastDestinationControl.h"
#include "level/LocationControl.h"
#include "scene_view.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace scene_view;

/// The world box a sprite renderer draws (its object is not turned).
Box spriteBox(const engine::SpriteRenderer& r) {
    const Vec3 p = r.transform().position(), scale = r.transform().lossyScale();
    const Vec2 size{r.sprite.size().x * std::abs(scale.x), r.sprite.size().y * std::abs(scale.y)};
    const Vec2 pivot = r.sprite.pivot();
    return {p.x - pivot.x * size.x, p.y - pivot.y * size.y, p.x + (1 - pivot.x) * size.x,
            p.y + (1 - pivot.y) * size.y};
}

/// The world box a text takes, measured as the text engine lays it out.
Box textBox(const engine::WorldText& t) {
    constexpr float kPixelsPerEm = 100;
    engine::TextRequest request;
    request.text = t.text;
    request.pixelSize = kPixelsPerEm;
    request.bold = t.bold;
    request.align = t.alignment;
    const engine::TextImage image = engine::rasterizeText(request);
    const float em = t.fontSize / 10 * std::abs(t.transform().lossyScale().y);
    const float w = static_cast<float>(image.width) / kPixelsPerEm * em;
    const float h = static_cast<float>(image.height) / kPixelsPerEm * em;
    const float pivotX = t.alignment == engine::HorizontalAlign::Left    ? 0.0f
                         : t.alignment == engine::HorizontalAlign::Right ? 1.0f
                                                                         : 0.5f;
    const Vec3 p = t.transform().position();
    return {p.x - pivotX * w, p.y - h / 2, p.x + (1 - pivotX) * w, p.y + h / 2};
}

std::string describe(const Box& b) {
    std::ostringstream out;
    out << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
    return out.str();
}

/// One level start: the level, the random seed and the stored destination counters.
struct Case {
    int level, seed, normalCount, newYorkShown;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    // Every table level, and the levels that end at the three monuments the table's cities never reach.
    std::vector<int> levels;
    for (int level = 1; level <= 60; ++level) {
        levels.push_back(level);
    }
    levels.insert(levels.end(), {70, 80, 90});
    for (int level : levels) {
        for (int seed = 1; seed <= 3; ++seed) {
            out.push_back({level, seed, (level + 5 * seed) % 12, seed % 2});
        }
    }
    return out;
}

class DestinationFramingAtAspect : public SceneViewTest, public ::testing::WithParamInterface<Aspect> {};

TEST_P(DestinationFramingAtAspect, TheWholeDestinationIsSeenAtTheLastStop) {
    const Aspect aspect = GetParam();
    const Framing f = startFollowing(1, aspect.width, aspect.height);
    if (HasFatalFailure()) {
        return;
    }
    // What was met: destination (monuments as -1 - index) and how its road ended.
    std::map<int, std::set<int>> met;
    std::map<int, int> placementOf;
    for (const Case& c : cases()) {
        std::ostringstream trace;
        trace << aspect.name << " level " << c.level << " seed " << c.seed << " NormalLocationCount "
              << c.normalCount << " NewYorkShown " << c.newYorkShown;
        SCOPED_TRACE(trace.str());
        engine::prefs().setInt("CurrentLevel", c.level);
        engine::prefs().setInt("NormalLocationCount", c.normalCount);
        engine::prefs().setInt("NewYorkShown", c.newYorkShown);
        newWorld(c.seed);
        world_->loadSceneNow(kGameScene);
        world_->step(kFrame);

        GameManager& game = *GameManager::Instance;
        const LastDestinationControl& destination = *game.LDC;
        const GenerateRoad::BuildRecord& record = game.RG->record();
        const int key = destination.FinalorNormal == 1 ? -1 - destination.savedCityIndex : c.normalCount;
        met[key].insert(record.finalType);
        placementOf[key] =
            destination.FinalorNormal == 1
                ? destination.PlacementType[static_cast<std::size_t>(game.RG->GetCityInfoIndex())]
                : destination.NormalPlacementType[static_cast<std::size_t>(c.normalCount)];

        std::vector<std::pair<std::string, Box>> parts;
        const auto* monument = destination.Monument->getComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(monument && monument->sprite);
        parts.emplace_back("destination", spriteBox(*monument));
        const LocationControl& sign = *destination.LocationName;
        ASSERT_TRUE(sign.locationText);
        if (sign.LocationIndiator && sign.LocationIndiator->sprite) {
            parts.emplace_back("name sign", spriteBox(*sign.LocationIndiator));
        }
        parts.emplace_back("name", textBox(*sign.locationText));

        // The taxi stands with its front at the last drop-off's stop line.
        ASSERT_FALSE(record.dropOffs.empty());
        engine::GameObject* stop = record.dropOffs.back().object->transform().findDescendant("StopMarker");
        ASSERT_NE(stop, nullptr);
        const auto* line = stop->getComponent<engine::BoxCollider>();
        ASSERT_NE(line, nullptr);
        const Polyline way = road();
        const float atStop = arcLengthNearest(way, stop->transform().transformPoint(line->offset())) -
                             line->size().y / 2 - kTaxiHalf;
        const float atFinish = arcLengthNearest(way, record.finish->transform().position()) - kTaxiHalf;
        ASSERT_LT(atStop, atFinish) << "the last stop comes before the finish";
        const Vec3 taxi = pointAt(way, atStop);
        const View view = viewAt(way, atStop);
        for (const auto& [name, box] : parts) {
            const Vec2 a = f.inView({box.x0, box.y0, 0}, taxi, view.lead),
                       b = f.inView({box.x1, box.y1, 0}, taxi, view.lead);
            EXPECT_TRUE(f.seenWhole(box, taxi, view))
                << name << " at " << describe({a.x, a.y, b.x, b.y}) << " in a view of +-" << f.halfWidth
                << " x +-" << f.halfHeight << " (placement " << record.placement << ")";
        }
    }
    // Every monument (New York's second as 10) and every ordinary destination, with both of its road
    // endings where the ending is drawn.
    const auto& destinations = GameManager::Instance->LDC->NormalMonumentName;
    for (int key = -11; key < static_cast<int>(destinations.size()); ++key) {
        SCOPED_TRACE(key < 0 ? "monument " + std::to_string(-1 - key) : "destination " + std::to_string(key));
        ASSERT_TRUE(met.count(key)) << "never met";
        if (placementOf[key] == 1) {
            EXPECT_EQ(met[key], (std::set<int>{2, 3})) << "both turns of a drawn ending";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DestinationFramingAtAspect,
                         ::testing::Values(Aspect{"9x16", 1080, 1920}, Aspect{"1x2", 1080, 2160},
                                           Aspect{"3x4", 1440, 1920}),
                         [](const auto& param) { return std::string("Aspect") + param.param.name; });

} // namespace
