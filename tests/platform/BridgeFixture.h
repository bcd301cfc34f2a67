#pragma once

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "platform/AdsManagerInfo.h"
#include "platform/Const.h"
#include "tests/engine/scoped_services.h"

#include <gtest/gtest.h>
#include <memory>

/// A world with a scripted native host and in-memory progress, and the switches of Const reset.
class BridgeFixture : public ::testing::Test {
protected:
    BridgeFixture() {
        Const::adShow = Const::permanent_banner = Const::forceToExit = Const::autoVedio = false;
        host = &services_.use(std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Never));
    }
    ~BridgeFixture() override {
        world_.reset();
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
    engine::test::ScopedServices services_;

private:
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};
