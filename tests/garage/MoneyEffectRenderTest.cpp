// The cash-gain effects of the garage and the gift are seen over their panels, not hidden under them.
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "garage/RewardedVideoButtonControl.h"
#include "garage/VIPGiftPanelControl.h"
#include "garage_fixture.h"

#include <SDL2/SDL.h>

namespace {

// Draws the garage scene into an off-screen surface and counts yellow pixels near a button. The
// tests compare counts before and after, so yellow already on the panels does not matter.
class MoneyEffectRenderTest : public GarageFixture {
protected:
    MoneyEffectRenderTest()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)),
          target_(SDL_CreateSoftwareRenderer(surface_)) {
        // Replaces the larger size set by the base fixture. Screen and surface must match, because
        // yellowAround uses screen positions directly as pixel coordinates.
        engine::Screen::setSize(540, 960);
        renderer_ = &world_->addSystem<engine::Renderer>(*world_, target_);
        renderer_->drawOnFrameEnd = false;
        world_->createObject("Main Camera").addComponent<engine::Camera>().orthographicSize = 5;
    }
    ~MoneyEffectRenderTest() override {
        // The world goes first because its renderer system draws through target_, and target_ in
        // turn draws into surface_. The base destructor's own reset then finds the world already
        // gone.
        world_.reset();
        SDL_DestroyRenderer(target_);
        SDL_FreeSurface(surface_);
    }

    /// Pixels of the effect's yellow (label and coins) within 200 pixels above and 60 below `at`.
    int yellowAround(const engine::RectTransform& at) {
        renderer_->draw();
        const engine::FrameImage frame = renderer_->readPixels();
        const engine::Vec2 centre = at.screenPosition();
        const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
        int count = 0;
        for (int y = cy - 200; y <= cy + 60; ++y) {
            for (int x = cx - 150; x <= cx + 150; ++x) {
                const engine::Color c = frame.at(x, y);
                // Yellow needs strong red and green with weak blue, so white (1, 1, 1) is left out
                // by its blue.
                count += c.r > 0.9f && c.g > 0.7f && c.b < 0.45f ? 1 : 0;
            }
        }
        return count;
    }

    SDL_Surface* surface_;
    SDL_Renderer* target_;
    engine::Renderer* renderer_ = nullptr;
};

TEST_F(MoneyEffectRenderTest, GarageVideoCashIsSeenOverTheGarage) {
    build();
    open();
    const auto& at = *garage().CashRewardedButton->gameObject().getComponent<engine::RectTransform>();
    const int before = yellowAround(at);
    garage().GiveDollar(100);
    run(0.5f);
    EXPECT_GT(yellowAround(at), before + 400) << "the +$100 label and its coins";
}

TEST_F(MoneyEffectRenderTest, GiftIsSeenOverTheGiftCard) {
    build();
    manager->ActivateVIPGiftPanel();
    // Gives the gift card time to appear, so that it is part of the count taken before collecting.
    run(0.3f);
    auto* gift = screens.giftPanel->getComponent<VIPGiftPanelControl>();
    const auto& at = *gift->CollectButton->gameObject().getComponent<engine::RectTransform>();
    const int before = yellowAround(at);
    gift->CollectButton->onClick.invoke();
    run(0.5f);
    EXPECT_GT(yellowAround(at), before + 400) << "the +$250 label and its coins";
}

} // namespace
