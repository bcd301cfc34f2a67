/*
 * Follows the VIP membership from offer to end: granting and taking it away through the
 * GameManager, the gift that follows a grant, the locks on the VIP page, the desktop purchase
 * overlay and the command line switch. The membership lives in the store under "VIP", and the
 * garage, the taxi and the preview have to agree with it. Several tests change it while the garage
 * is hidden and then reopen the garage to see that the buttons have caught up.
 */
#include "engine/render/world_text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "garage/VIPCommandLine.h"
#include "garage/VIPGiftPanelControl.h"
#include "garage/VIPPanelControl.h"
#include "garage/VIPPurchaseOverlay.h"
#include "garage_fixture.h"

#include <algorithm>

namespace {

using VIPTest = GarageFixture;

TEST_F(VIPTest, GrantWritesTheKeysAndShowsThePanelsThenTheGift) {
    build();
    open();
    screens.vipPanel->setActive(true);
    manager->GiveVIPAccess();
    engine::PrefStore& store = engine::prefs();
    EXPECT_EQ(store.getInt("VIP"), 1);
    EXPECT_EQ(store.getInt("IndicatorForVIP"), 1);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(store.getInt("VIPCar" + std::to_string(n)), 1);
    }
    EXPECT_FALSE(store.getString("sysString").empty());
    EXPECT_FALSE(screens.garagePanel->activeSelf());
    EXPECT_FALSE(screens.vipPanel->activeSelf());
    EXPECT_TRUE(screens.vipActivatePanel->activeSelf());
    EXPECT_FALSE(screens.giftPanel->activeSelf());
    // The two runs place the gift between 1.3 s and 1.4 s after the grant; until then the
    // activated panel stands alone.
    run(1.3f);
    EXPECT_FALSE(screens.giftPanel->activeSelf());
    run(0.1f);
    EXPECT_TRUE(screens.giftPanel->activeSelf());

    // The next opening lands on the VIP page, unlocked.
    open();
    EXPECT_EQ(garage().SelectedSubPanelNumber, 3);
    EXPECT_EQ(store.getInt("IndicatorForVIP"), 0);
    for (const auto& b : page(3).CarButtons) {
        EXPECT_FALSE(b->VIPPanel->activeSelf());
    }
}

TEST_F(VIPTest, GiftPaysTwoHundredFiftyOnce) {
    engine::prefs().setInt("Cash", 40);
    build();
    manager->ActivateVIPGiftPanel();
    run(0.3f);
    auto* gift = screens.giftPanel->getComponent<VIPGiftPanelControl>();
    gift->CollectButton->onClick.invoke();
    // A second tap in the same frame must pay nothing: 40 + 250 is 290, not 540. That sum is
    // reached only by the later gift at the end of the test.
    gift->CollectButton->onClick.invoke();
    EXPECT_EQ(engine::prefs().getInt("Cash"), 290);
    engine::GameObject* label = world_->find("Money Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<engine::WorldText>()->text, "+$250");
    run(2);
    EXPECT_FALSE(screens.giftPanel->activeSelf()) << "hides itself after collecting";

    // A later gift in the same scene can be collected again.
    manager->ActivateVIPGiftPanel();
    run(0.3f);
    EXPECT_TRUE(gift->CollectButton->interactable());
    gift->CollectButton->onClick.invoke();
    EXPECT_EQ(engine::prefs().getInt("Cash"), 540);
}

TEST_F(VIPTest, GiftOverTheActivatedPanelDimsTheScreenOnce) {
    build();
    // Read before the panel is first shown, to have the alpha it was built with. It must lie
    // strictly between 0 and 1, or the later checks could not tell a cleared backdrop from a
    // restored one.
    const float built = screens.giftPanel->getComponent<engine::Image>()->color.a;
    ASSERT_GT(built, 0);
    ASSERT_LT(built, 1);
    auto backdrop = [&] { return screens.giftPanel->getComponent<engine::Image>()->color.a; };
    manager->GiveVIPAccess();
    run(1.4f);
    ASSERT_TRUE(screens.vipActivatePanel->activeSelf());
    ASSERT_TRUE(screens.giftPanel->activeSelf());
    EXPECT_EQ(backdrop(), 0) << "the activated panel below already dims";
    auto* gift = screens.giftPanel->getComponent<VIPGiftPanelControl>();
    gift->CollectButton->onClick.invoke();
    run(2);
    ASSERT_FALSE(screens.giftPanel->activeSelf());

    // On its own (the start-of-app gift) the gift dims the screen as built, after a faded hide too.
    screens.vipActivatePanel->setActive(false);
    manager->ActivateVIPGiftPanel();
    run(0.3f);
    EXPECT_FLOAT_EQ(backdrop(), built);
}

// Only a selected VIP car is replaced. The other rows use ids other than 0, so that a reset of the
// selection made by mistake would show.
TEST_F(VIPTest, TakingVIPAwayFallsBackToNormalCarZeroOnlyFromAVIPCar) {
    struct Case {
        const char* type;
        int id;
        const char* typeAfter;
        int idAfter;
    };
    for (Case c : {Case{"VIPCar", 2, "NormalCar", 0}, Case{"NormalCar", 4, "NormalCar", 4},
                   Case{"VideoCar", 1, "VideoCar", 1}}) {
        SCOPED_TRACE(c.type);
        world_ = std::make_unique<engine::World>();
        engine::prefs().setInt("VIP", 1);
        engine::prefs().setInt("IndicatorForVIP", 1);
        engine::prefs().setString("CarType", c.type);
        engine::prefs().setInt("CarId", c.id);
        build();
        // A copy, because taxiBody() returns a reference to the live sprite, which would change
        // along with the taxi.
        const engine::Sprite before = taxiBody();
        manager->TakeAwayVIPAccess();
        EXPECT_EQ(engine::prefs().getInt("VIP"), 0);
        EXPECT_EQ(engine::prefs().getInt("IndicatorForVIP"), 0);
        EXPECT_EQ(engine::prefs().getInt("VIPCar2"), 0);
        EXPECT_EQ(engine::prefs().getString("CarType"), c.typeAfter);
        EXPECT_EQ(engine::prefs().getInt("CarId"), c.idAfter);
        if (std::string(c.type) == "VIPCar") {
            EXPECT_EQ(taxiBody(), catalogue().normal[0].lightOff) << "the taxi is re-dressed";
            // Belongs to VIP car 2 and has to go off together with its sprites.
            EXPECT_FALSE(changer->VIPOObjectToActivate[2]->activeSelf());
        } else {
            EXPECT_EQ(taxiBody(), before);
        }
        open();
        for (const auto& b : page(3).CarButtons) {
            EXPECT_TRUE(b->VIPPanel->activeSelf()) << "locks are back";
        }
    }
}

// The membership ends while the garage is hidden, so its buttons still carry the old state.
// Opening has to refresh the lock, ownership and selection of the VIP buttons, and also button 0
// of page 0, which is not on the page shown.
TEST_F(VIPTest, GarageOpenedAfterTheMembershipEndedShowsTheVIPCarsLocked) {
    engine::prefs().setInt("VIP", 1);
    engine::prefs().setString("CarType", "VIPCar");
    engine::prefs().setInt("CarId", 1);
    build();
    open();
    ASSERT_TRUE(button(3, 1).isSelected);
    screens.garagePanel->setActive(false);
    manager->TakeAwayVIPAccess();
    open(); // stays on the VIP page it was left on
    ASSERT_EQ(garage().SelectedSubPanelNumber, 3);
    for (const auto& b : page(3).CarButtons) {
        EXPECT_TRUE(b->VIPPanel->activeSelf()) << "locked";
        EXPECT_FALSE(b->isUnlocked);
        EXPECT_FALSE(b->isSelected);
    }
    EXPECT_TRUE(button(0, 0).isSelected) << "normal car 0 is selected again";
    EXPECT_TRUE(screens.garage->SCPC->FirstCarDisplay->activeSelf());
    EXPECT_FALSE(screens.garage->SCPC->VIPCarDisplay->activeSelf());
}

TEST_F(VIPTest, LockedVIPCarOpensTheOfferAndOwnedOneIsSelected) {
    build();
    open();
    button(3, 1).OnButtonPressed();
    EXPECT_TRUE(screens.vipPanel->activeSelf());
    EXPECT_EQ(engine::prefs().getString("CarType"), "NormalCar");

    // Written straight to the store, past the GameManager, so the open garage learns of it only
    // through the call below. Without that call the button would still count as locked.
    engine::prefs().setInt("VIP", 1);
    garage().represetAllTheButtons();
    button(3, 1).OnButtonPressed();
    EXPECT_EQ(engine::prefs().getString("CarType"), "VIPCar");
    EXPECT_EQ(engine::prefs().getInt("CarId"), 1);
    EXPECT_EQ(taxiBody(), catalogue().vip[1].lightOff);
    EXPECT_FALSE(changer->CarSmoke) << "no smoke object in this scene";
    EXPECT_TRUE(changer->VIPOObjectToActivate[1]->activeSelf());
    EXPECT_FALSE(changer->VIPOObjectToActivate[0]->activeSelf());
    EXPECT_TRUE(garage().SCPC->VIPCarDisplay->activeSelf());
    EXPECT_FALSE(garage().SCPC->FirstCarDisplay->activeSelf());
}

// A second offer must not add another overlay while one is up. Starting the membership removes the
// overlay within the next frames, and only then does a new offer bring up one that can end the
// membership.
TEST_F(VIPTest, DesktopPurchaseStartsAndEndsTheMembership) {
    build();
    VIPPurchaseOverlay::offer(*world_);
    VIPPurchaseOverlay::offer(*world_);
    const auto objects = world_->objects();
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [](engine::GameObject* o) { return o->name() == "VIPPurchaseOverlay"; }),
              1)
        << "one offer at a time";
    world_->find("VIPPurchaseOverlay")->getComponent<VIPPurchaseOverlay>()->startMembership();
    EXPECT_EQ(engine::prefs().getInt("VIP"), 1);
    run(0.1f);
    EXPECT_EQ(world_->find("VIPPurchaseOverlay"), nullptr);
    VIPPurchaseOverlay::offer(*world_);
    world_->find("VIPPurchaseOverlay")->getComponent<VIPPurchaseOverlay>()->endMembership();
    EXPECT_EQ(engine::prefs().getInt("VIP"), 0);
}

// parse() rejects unknown words and otherwise remembers the request before a component exists. The
// component added afterwards carries it out during the next frames, so the second parse() must
// come before the second component.
TEST_F(VIPTest, CommandLineSwitch) {
    EXPECT_FALSE(VIPCommandLine::parse("maybe"));
    ASSERT_TRUE(VIPCommandLine::parse("start"));
    build();
    world_->createObject("VIP Switch").addComponent<VIPCommandLine>();
    run(0.05f);
    EXPECT_EQ(engine::prefs().getInt("VIP"), 1);
    ASSERT_TRUE(VIPCommandLine::parse("end"));
    world_->createObject("VIP Switch").addComponent<VIPCommandLine>();
    run(0.05f);
    EXPECT_EQ(engine::prefs().getInt("VIP"), 0);
}

TEST_F(VIPTest, OfferPanelGrowsWhenShownAndIsResetWhenHidden) {
    build();
    auto* offer = screens.vipPanel->getComponent<VIPPanelControl>();
    screens.vipPanel->setActive(true);
    run(0.3f);
    EXPECT_NEAR(screens.vipPanel->transform().localScale().x, 1.1f, 1e-3f);
    screens.vipPanel->setActive(false);
    // Checked with no frame in between: the reset happens in the hiding itself, since a hidden
    // panel could not be relied on to finish an animation.
    EXPECT_FLOAT_EQ(screens.vipPanel->transform().localScale().x, 1.25f);
    EXPECT_EQ(offer, VIPPanelControl::Instance);
}

} // namespace
