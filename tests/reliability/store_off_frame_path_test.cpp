// Store writes never wait for the disk: with the file locked by another process-like connection, a
// frame's writes return at once and reach the file once the lock goes, however long it is held.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/pref_writer.h"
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

// Polls `probe` until `sql` gives `expected` or `limit` passes; returns the last answer.
std::string waitFor(SqliteProbe& probe, const std::string& sql, const std::string& expected,
                    std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string value = probe.scalar(sql);
    while (value != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        value = probe.scalar(sql);
    }
    return value;
}

// Another connection holds the write lock for 6 s at start, past the store's busy timeout: the commit
// fails once, and is tried again until it goes through; nothing of the session is lost.
TEST(StoreOffFramePath, ALockHeldPastTheBusyTimeoutLosesNothing) {
    TempDir dir;
    auto store = engine::PrefStore::open(dir.path());
    store->setInt("Cash", 1);
    store->flush();
    engine::log::Capture logs;

    SqliteProbe blocker(dir.path() / "progress.db");
    ASSERT_EQ(blocker.exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Lock', 'int', 1);"), "");
    const auto began = std::chrono::steady_clock::now();
    for (int level = 1; std::chrono::steady_clock::now() - began < std::chrono::seconds(6); ++level) {
        store->setInt("Cash", store->getInt("Cash") + 20);
        store->setInt("CurrentLevel", level);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const int cash = store->getInt("Cash");
    const int level = store->getInt("CurrentLevel");
    EXPECT_TRUE(store->persistent()) << "a lock that passes is no reason to stop saving";
    ASSERT_EQ(blocker.exec("ROLLBACK"), "");

    // No flush: the writer goes on by itself within its retry interval.
    SqliteProbe reader(dir.path() / "progress.db");
    EXPECT_EQ(waitFor(reader, "SELECT value FROM prefs WHERE key = 'Cash'", std::to_string(cash),
                      engine::PrefWriter::kLastRetry + std::chrono::seconds(6)),
              std::to_string(cash));
    EXPECT_EQ(reader.scalar("SELECT value FROM prefs WHERE key = 'CurrentLevel'"), std::to_string(level));
    const std::string file = (dir.path() / "progress.db").string();
    EXPECT_NE(logs.text().find("progress store " + file + " is locked elsewhere"), std::string::npos)
        << logs.text();
    EXPECT_NE(logs.text().find("progress is saved to " + file + " again"), std::string::npos) << logs.text();
    EXPECT_EQ(logs.text().find("memory"), std::string::npos) << logs.text();
}

// A flush while the lock outlasts two tries returns (false), never hangs; the writes stay queued and
// a flush after the lock has gone commits them.
TEST(StoreOffFramePath, AFlushReturnsWhileTheFileStaysLockedAndTheWritesWait) {
    TempDir dir;
    auto store = engine::PrefStore::open(dir.path());
    store->setInt("Cash", 1);
    store->flush();

    SqliteProbe blocker(dir.path() / "progress.db");
    ASSERT_EQ(blocker.exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Lock', 'int', 1);"), "");
    store->setInt("Cash", 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(400)); // the writer takes it and waits
    store->setInt("CurrentLevel", 7);
    auto flushed = std::async(std::launch::async, [&] { return store->flush(); });
    const bool returned = flushed.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned) {
        // Nothing will wake the flush any more; the future would wait for it for ever.
        std::fprintf(stderr, "flush hung on a locked file\n");
        std::abort();
    }
    EXPECT_FALSE(flushed.get()) << "nothing could be committed";
    EXPECT_EQ(blocker.scalar("SELECT value FROM prefs WHERE key = 'Cash'"), "1");
    ASSERT_EQ(blocker.exec("ROLLBACK"), "");
    EXPECT_EQ(store->getInt("CurrentLevel"), 7) << "the game plays on with its progress in memory";

    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(blocker.scalar("SELECT value FROM prefs WHERE key = 'Cash'"), "2");
    EXPECT_EQ(blocker.scalar("SELECT value FROM prefs WHERE key = 'CurrentLevel'"), "7");
}

} // namespace
