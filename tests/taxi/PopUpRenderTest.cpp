// A passenger's words stay inside their bubble, in both pop-ups, at the longest length each one takes.
#include "../engine/render/offscreen.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/world_text.h"
#include "shared/ContentErrors.h"
#include "taxi/TaxiContent.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::filesystem::path kRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

struct Case {
    const char* name;
    bool longBubble;
    const char* text;
};

// Renders a pop-up twice with the real art, once without words and once with them, and compares
// the two frames pixel by pixel. What differs is the text, and the empty frame tells whether each
// such pixel lies on the bubble or on the background.
class PopUpRenderTest : public ::testing::TestWithParam<Case> {
protected:
    static constexpr int kSize = 400;

    PopUpRenderTest() : screen_(kSize, kSize) {
        engine::Screen::setSize(kSize, kSize);
        screen_.world.createObject("Camera").addComponent<engine::Camera>().orthographicSize = 2.5f;
    }

    /// The frame with the pop-up showing `text`.
    engine::FrameImage draw(const engine::Template& source, const std::string& text) {
        engine::GameObject& popUp = screen_.world.instantiate(source, {0, 0, 0}, 0);
        // Full size is set by hand, so the check does not depend on the scale the template starts
        // with.
        popUp.transform().setLocalScale({1, 1, 1});
        popUp.transform().getChild(0).gameObject().getComponent<engine::WorldText>()->text = text;
        engine::FrameImage frame = screen_.frame();
        // The object stays in the world, so it is switched off to keep it out of the next frame.
        popUp.setActive(false);
        return frame;
    }

    engine::test::Offscreen screen_;
};

TEST_P(PopUpRenderTest, TheWordsStayInsideTheBubble) {
    SpriteLibrary sprites(kRoot / "assets" / "art");
    const std::unique_ptr<TaxiContent> content = TaxiContent::load(sprites);
    const Case c = GetParam();
    // The case names its bubble; the rule that picks one by text length plays no part here.
    const engine::Template& source = c.longBubble ? content->lastLocationInspireText : content->inspireText;

    const engine::FrameImage empty = draw(source, "");
    const engine::FrameImage words = draw(source, c.text);
    // The corner pixel must lie outside the bubble, as its colour stands for the background in the
    // count below.
    const engine::Color background = empty.at(0, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (words.at(x, y) == empty.at(x, y)) {
                continue;
            }
            (empty.at(x, y) == background ? outside : inside) += 1;
        }
    }
    // Without this, a pop-up that drew no text would pass, having no pixels outside either.
    EXPECT_GT(inside, 200) << "the words are drawn";
    EXPECT_EQ(outside, 0) << "pixels of the words outside the bubble";
}

// The case names become test names, so they must be unique and use letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Texts, PopUpRenderTest,
    ::testing::Values(Case{"ShortBubbleFourteenCharacters", false, "快点，我上班要迟到了！快点快"},
                      Case{"ShortBubbleDestination", false, "快点，我上班要迟到了!"},
                      Case{"LongBubbleTwentyCharacters", true,
                           "请送我去格林威治村咖啡馆，谢谢你师傅我赶时间"},
                      // The widest English texts of each bubble (14 letters and
                      // fewer take the short one).
                      Case{"ShortBubbleEnglishLandmark", false, "Leaning Tower"},
                      Case{"ShortBubbleEnglishRequest", false, "Drive me home"},
                      Case{"LongBubbleEnglishRequest", true, "Hurry, I'm late for a meeting!"},
                      Case{"LongBubbleEnglishKind", true, "Let's go to the train station"},
                      Case{"LongBubbleEnglishLandmark", true, "Empire State Building"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
