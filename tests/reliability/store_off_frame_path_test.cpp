// Store writes never wait for the disk: with the file locked by another process-like connection, a
// frame's writes return at once and reach the file once the lock goes.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using engine::test::SqliteProbe;
using engine::test::TempDir;

TEST(StoreOffFramePath, WritesDoNotWaitForALockedFile) {
    TempDir dir;
    auto store = engine::PrefStore::open(dir.path());
    store->setInt("Cash", 1);
    store->flush();

    SqliteProbe blocker(dir.path() / "progress.db");
    ASSERT_EQ(blocker.exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Lock', 'int', 1);"), "");
    std::chrono::duration<double, std::milli> slowest{0};
    for (int frame = 0; frame < 60; ++frame) {
        const auto began = std::chrono::steady_clock::now();
        store->setInt("Cash", store->getInt("Cash") + 20);
        store->setInt("CurrentLevel", frame);
        slowest = std::max(
            slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began));
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the writer wakes meanwhile and waits
    }
    EXPECT_LT(slowest.count(), 50.0) << "a write waited for the locked file";
    EXPECT_EQ(blocker.scalar("SELECT value FROM prefs WHERE key = 'Cash'"), "1") << "nothing committed yet";
    ASSERT_EQ(blocker.exec("ROLLBACK"), "");

    store->flush();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(blocker.scalar("SELECT value FROM prefs WHERE key = 'Cash'"), std::to_string(1 + 60 * 20));
    EXPECT_EQ(blocker.scalar("SELECT value FROM prefs WHERE key = 'CurrentLevel'"), "59");
}

// The commit in flight fails (the lock outlasts the busy timeout) while a write made after it began
// waits in the queue: a flush must return once the store has given up, not wait for ever.
TEST(StoreOffFramePath, AFlushReturnsWhenTheCommitInFlightFails) {
    TempDir dir;
    auto store = engine::PrefStore::open(dir.path());
    store->setInt("Cash", 1);
    store->flush();
    engine::log::Capture logs;

    SqliteProbe blocker(dir.path() / "progress.db");
    ASSERT_EQ(blocker.exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Lock', 'int', 1);"), "");
    store->setInt("Cash", 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(400)); // the writer takes it and waits
    store->setInt("CurrentLevel", 7);
    auto flushed = std::async(std::launch::async, [&] { store->flush(); });
    const bool returned = flushed.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ASSERT_EQ(blocker.exec("ROLLBACK"), "");
    if (!returned) {
        // Nothing will wake the flush any more; the future would wait for it for ever.
        std::fprintf(stderr, "flush hung after a failed commit\n");
        std::abort();
    }
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("CurrentLevel"), 7) << "the game plays on with its progress in memory";
    EXPECT_NE(logs.text().find("cannot save progress"), std::string::npos);
}

} // namespace
