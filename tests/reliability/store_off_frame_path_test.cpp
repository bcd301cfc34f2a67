// Store writes never wait for the disk: with the file locked by another process-like connection, a
// frame's writes return at once and reach the file once the lock goes.
#include "engine/store/pref_store.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"

#include <algorithm>
#include <chrono>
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

} // namespace
