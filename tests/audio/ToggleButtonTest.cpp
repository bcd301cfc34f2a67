/*
 * Checks that a toggle button keeps its state, its stored integer and its sprite in step. Each
 * test fills the store, activates the object so that the toggle reads its preference and starts
 * listening, and then clicks by invoking onClick. Zero or no stored value means on, anything else
 * off.
 */
#include "audio/ToggleButton.h"

#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "tests/engine/scoped_services.h"

#include <gtest/gtest.h>

namespace {

struct Toggle {
    explicit Toggle(engine::PrefMap stored) : services(std::move(stored)) {
        on = engine::Sprite::white();
        off = engine::Sprite::softDisc();
        auto& object = world.createObject("Toggle");
        // Kept inactive while it is wired, so that activation in the test finds the sprites, the
        // button and the preference name already set.
        object.setActive(false);
        image = &object.addComponent<engine::Image>();
        button = &object.addComponent<engine::Button>();
        toggle = &object.addComponent<ToggleButton>();
        toggle->imgToggleOn = on;
        toggle->imgToggleOff = off;
        toggle->btnToggle = *button;
        toggle->prefName = "Sound";
    }
    // Declared before the world, so the store is there first and, with members destroyed in
    // reverse order, outlives it.
    engine::test::ScopedServices services;
    engine::World world;
    engine::Sprite on, off;
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    ToggleButton* toggle = nullptr;
};

TEST(ToggleButton, AnyNonZeroStoredValueStartsOffAndIsStoredAsOne) {
    Toggle t({{"Sound", 5}});
    t.toggle->gameObject().setActive(true);
    EXPECT_FALSE(t.toggle->isToggleOn);
    EXPECT_EQ(engine::prefs().getInt("Sound"), 1);
    EXPECT_TRUE(t.image->sprite == t.off);
}

TEST(ToggleButton, ClicksFlipAndStoreTheState) {
    Toggle t({});
    t.toggle->gameObject().setActive(true);
    EXPECT_TRUE(t.toggle->isToggleOn);
    // The fallback of -1 tells a stored 0 from a missing value: activation alone writes the state
    // back.
    EXPECT_EQ(engine::prefs().getInt("Sound", -1), 0);
    EXPECT_TRUE(t.image->sprite == t.on);
    t.button->onClick.invoke();
    EXPECT_FALSE(t.toggle->isToggleOn);
    EXPECT_EQ(engine::prefs().getInt("Sound"), 1);
    EXPECT_TRUE(t.image->sprite == t.off);
    t.button->onClick.invoke();
    EXPECT_EQ(engine::prefs().getInt("Sound"), 0);
    EXPECT_TRUE(t.image->sprite == t.on);
}

TEST(ToggleButton, InactiveItStopsListening) {
    Toggle t({});
    t.toggle->gameObject().setActive(true);
    t.toggle->gameObject().setActive(false);
    EXPECT_EQ(t.button->onClick.listenerCount(), 0u);
    // Shown again it listens once, not twice.
    t.toggle->gameObject().setActive(true);
    EXPECT_EQ(t.button->onClick.listenerCount(), 1u);
    t.button->onClick.invoke();
    // A second listener would flip the state twice in one click and leave 0 here.
    EXPECT_EQ(engine::prefs().getInt("Sound"), 1);
}

} // namespace
