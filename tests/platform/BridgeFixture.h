/*
 * Gives bridge tests a private world, host and preference store, and puts the previous global host
 * and store back afterwards. The world exists before the constructor body runs, but the bridge
 * does not: tests call makeBridge themselves, so they can set switches or swap the host first.
 */
#pragma once

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "platform/AdsManagerInfo.h"
#include "platform/Const.h"

#include <gtest/gtest.h>
#include <memory>

/// A world with a scripted native host and in-memory progress, and the switches of Const reset.
class BridgeFixture : public ::testing::Test {
protected:
    BridgeFixture() {
        Const::adShow = Const::permanent_banner = Const::forceToExit = Const::autoVedio = false;
        auto scripted = std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Never);
        // Taken before the move, which empties the unique_ptr. The installed host is owned
        // elsewhere; this pointer just observes it.
        host = scripted.get();
        previousHost_ = engine::installNativeHost(std::move(scripted));
        previousPrefs_ = engine::installPrefs(engine::PrefStore::inMemory());
    }
    ~BridgeFixture() override {
        // The world goes first, so its components are torn down while the test's host and
        // preferences are still installed.
        world_.reset();
        engine::installNativeHost(std::move(previousHost_));
        engine::installPrefs(std::move(previousPrefs_));
        Const::adShow = Const::permanent_banner = Const::forceToExit = Const::autoVedio = false;
    }

    engine::World& world() { return *world_; }
    /// Creates the bridge object.
    AdsManagerInfo& makeBridge() { return world().createObject("AdsManager").addComponent<AdsManagerInfo>(); }
    void frame() { world().step(engine::Time::kDefaultFixedDeltaTime); }
    /// Queues a host reply as the host would.
    void reply(const std::string& text) { host->inbox()->post(text); }

    engine::ScriptedHost* host = nullptr;
    engine::log::Capture logs;

private:
    std::unique_ptr<engine::NativeHost> previousHost_;
    std::unique_ptr<engine::PrefStore> previousPrefs_;
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};
