// A frame of the real game never waits for the disk or the network: with the progress file locked by
// another connection for two seconds and the remote switch endpoint answering after three, the game
// (the bot driving the taxi) goes on stepping at 60 frames a second, the focus loss that asks for a commit
// returns at once, and the progress and the answer arrive once the disk and the server let them.
#include "bot/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/services/scripted_host.h"
#include "engine/services/settings.h"
#include "engine/store/pref_store.h"
#include "engine/store/prefs_flusher.h"
#include "level/content/LevelContent.h"
#include "platform/AdsManagerInfo.h"
#include "platform/Const.h"
#include "shared/ContentErrors.h"
#include "taxi/TargetWalker.h"
#include "tests/engine/net/loopback_http_server.h"
#include "tests/engine/scoped_services.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/level/content_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

using content_test::kSourceRoot;
constexpr float kFrame = 1.0f / 60.0f;
// A frame of the home screen takes a few milliseconds under AddressSanitizer; a wait for the disk
// or the server would take seconds.
constexpr double kFrameBoundMs = 50;

TEST(FrameStall, NoFrameWaitsForALockedStoreOrASlowServer) {
    engine::test::TempDir dir;
    engine::test::ScopedServices services;
    services.use(engine::PrefStore::open(dir.path()));
    services.use(std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Never));
    engine::prefs().setInt("CurrentLevel", 1);
    engine::prefs().setInt("Cash", 100);
    engine::prefs().flush();
    Const::adShow = false;

    ContentErrors errors;
    const GameData data = GameData::load(kSourceRoot, errors);
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    engine::Screen::setSize(540, 960);
    {
        engine::World world(engine::World::Options{.seed = 3});
        installGameSystems(world, nullptr, nullptr);
        registerGameScenes(world, data);
        engine::GameObject& keeper = world.createObject("Progress Flusher");
        keeper.addComponent<engine::PrefsFlusher>();
        world.dontDestroyOnLoad(keeper);
        world.loadSceneNow(kStartScene);
        for (int i = 0; i < 120; ++i) {
            world.step(kFrame);
        }
        ASSERT_NE(GameManager::Instance, nullptr) << "the game scene is up";
        ASSERT_NE(AdsManagerInfo::Instance, nullptr);
        AutoPlayer bot(world);
        ASSERT_NE(GameManager::Instance->Car.get(), nullptr);
        const engine::Vec3 taxiAt = GameManager::Instance->Car->transform().position();

        // The disk: another connection holds the write lock for two seconds (taken once the store's
        // own commit in flight, if any, is done).
        engine::test::SqliteProbe blocker(dir.path() / "progress.db");
        ASSERT_EQ(
            blocker.exec(
                "PRAGMA busy_timeout = 2000; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Lock', 'int', 1);"),
            "");
        // The network: the endpoint answers three seconds after the request.
        engine::test::LoopbackHttpServer server(nlohmann::json(R"({"status":"1"})").dump(), 200,
                                                std::chrono::milliseconds(3000));
        engine::settings().set("switch.origin", server.origin());
        AdsManagerInfo& bridge = *AdsManagerInfo::Instance;
        const auto request = bridge.startRoutine(bridge.RequestServer());

        const auto began = Clock::now();
        Millis slowest{0};
        int frames = 0;
        bool locked = true;
        std::string lockedCash;
        bool answered = false;
        std::string committedCash;
        for (auto next = began; Clock::now() - began < std::chrono::seconds(12);
             next += std::chrono::microseconds(16667)) {
            std::this_thread::sleep_until(next);
            const auto frameBegan = Clock::now();
            if (frames == 10) {
                // A fare, then the window loses the focus: the flusher asks for the commit.
                engine::prefs().setInt("Cash", 250);
                world.sendApplicationFocus(false);
            }
            bot.beforeFrame();
            world.step(kFrame);
            slowest = std::max(slowest, Millis(Clock::now() - frameBegan));
            ++frames;
            if (locked && Clock::now() - began >= std::chrono::seconds(2)) {
                lockedCash = blocker.scalar("SELECT value FROM prefs WHERE key = 'Cash'");
                ASSERT_EQ(blocker.exec("ROLLBACK"), "");
                locked = false;
            }
            answered = !world.routines().running(request.id());
            if (!locked) {
                committedCash = blocker.scalar("SELECT value FROM prefs WHERE key = 'Cash'");
            }
            if (answered && committedCash == "250") {
                break;
            }
        }
        const double seconds = Millis(Clock::now() - began).count() / 1000;
        EXPECT_LT(slowest.count(), kFrameBoundMs)
            << "a frame waited " << slowest.count() << " ms while the store or the request was held";
        EXPECT_GT(seconds, 2.9) << "the answer came before the server sent it";
        EXPECT_GT(frames, static_cast<int>(2.9 * 60 * 0.9)) << "frames went on while both were held";
        EXPECT_EQ(lockedCash, "100") << "the commit had to wait for the lock";
        EXPECT_EQ(committedCash, "250") << "the progress reaches the file once the lock goes";
        EXPECT_TRUE(answered) << "the request finishes once the server answers";
        EXPECT_TRUE(Const::adShow) << "the answer was applied";
        EXPECT_EQ(server.requests().size(), 1u);
        ASSERT_NE(GameManager::Instance->Car.get(), nullptr);
        const engine::Vec3 taxiNow = GameManager::Instance->Car->transform().position();
        EXPECT_GT(std::abs(taxiNow.x - taxiAt.x) + std::abs(taxiNow.y - taxiAt.y), 1.0f)
            << "the taxi drove meanwhile";
        std::printf("frame stall: %d frames in %.1f s, slowest %.1f ms\n", frames, seconds, slowest.count());
    }
    engine::settings().clear();
    Const::adShow = Const::permanent_banner = Const::forceToExit = Const::autoVedio = false;
}

} // namespace
