// The store under a killed process and under a full disk, each in a forked child.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

using test::SqliteProbe;
using test::TempDir;

constexpr int keyCount = 50;
constexpr int flushEvery = 25;

// Child: keeps writing, flushes every few writes and reports each flushed counter on `ackFd`.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir, int ackFd) {
    auto store = PrefStore::open(dir);
    // _exit leaves the forked child at once, without destructors or the test framework's exit
    // handlers; the code shows which step failed.
    if (!store->persistent()) {
        _exit(3);
    }
    // Resuming after the stored counter makes it grow from round to round, so lastAck stays a
    // valid lower bound.
    for (int i = store->getInt("Counter") + 1; i < 100'000'000; ++i) {
        store->setInt("Counter", i);
        store->setString("Text", "value-" + std::to_string(i));
        store->setInt("Key" + std::to_string(i % keyCount), i);
        if (i % flushEvery == 0) {
            store->flush();
            // The counter is sent only after the flush returns, so each number the parent reads
            // must survive the kill.
            if (write(ackFd, &i, sizeof i) != sizeof i) {
                _exit(4);
            }
        }
    }
    _exit(5);
}

TEST(PrefStoreCrash, FlushedValuesSurviveSigkill) {
    TempDir dir;
    std::mt19937 random(12345);
    int lastAck = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(dir.path(), fds[1]);
        }
        // The parent must drop its copy of the write end, or the draining read below would block
        // instead of seeing end of file once the child is dead.
        close(fds[1]);

        // Let the child flush a few times, then kill it somewhere in the middle of its writes.
        const int acksWanted = std::uniform_int_distribution(1, 3)(random);
        int acks = 0;
        int ack = 0;
        while (acks < acksWanted && read(fds[0], &ack, sizeof ack) == sizeof ack) {
            lastAck = std::max(lastAck, ack);
            ++acks;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Counters reported between the last read and the kill are still in the pipe; they were
        // flushed too, so they raise the bound.
        while (read(fds[0], &ack, sizeof ack) == sizeof ack) {
            lastAck = std::max(lastAck, ack);
        }
        close(fds[0]);
        // A child that left by itself, with code 3, 4 or 5, was not killed among its writes.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        ASSERT_EQ(acks, acksWanted);

        {
            SqliteProbe probe(dir.path() / "progress.db");
            ASSERT_EQ(probe.scalar("PRAGMA integrity_check"), "ok");
        }
        log::Capture capture;
        auto store = PrefStore::open(dir.path());
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(capture.text(), "");
        // At least, not exactly: writes made after the last flush may have reached the disk as
        // well.
        EXPECT_GE(store->getInt("Counter"), lastAck);
        const std::string text = store->getString("Text");
        ASSERT_TRUE(text.starts_with("value-")) << text;
        EXPECT_GE(std::stoi(text.substr(6)), lastAck);
        for (int key = 0; key < keyCount; ++key) {
            // The last write of this key at or before the last flushed counter.
            const int expected = lastAck - ((lastAck - key) % keyCount + keyCount) % keyCount;
            // With lastAck 75, key 10 gives 75 - 15 = 60. With lastAck 25, key 30 gives 25 - 45 =
            // -20: it had not been written by that flush, so there is nothing to check.
            if (expected > 0) {
                EXPECT_GE(store->getInt("Key" + std::to_string(key)), expected) << "key " << key;
            }
        }
    }
    EXPECT_GT(lastAck, 0);
}

// Child: writes until the file size limit makes a commit fail. Exits 0 if the store behaved.
[[noreturn]] void fillDisk(const std::filesystem::path& dir) {
    // Going over the file size limit raises SIGXFSZ, which by default kills the process; once
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    log::Capture capture;
    log::setLevel(log::Level::Info); // what is said about the fault, not each commit's timing
    auto store = PrefStore::open(dir);
    if (!store->persistent()) {
        _exit(10);
    }
    // Set once the store is open, and far below the roughly 4 MB that 1000 values would take, so
    // that a commit fails inside the loop.
    const rlimit limit{256 * 1024, 256 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(11);
    }
    const std::string big(4000, 'z');
    int written = 0;
    while (store->persistent() && written < 1000) {
        store->setString("Big" + std::to_string(written), big + std::to_string(written));
        ++written;
        if (written % 5 == 0) {
            store->flush();
        }
    }
    if (store->persistent()) {
        _exit(12); // the limit never hit
    }
    const std::string& log = capture.text();
    const std::string line = "cannot save progress to " + (dir / "progress.db").string();
    // The same position found from both ends means that the message occurs exactly once.
    if (log.find(line) == std::string::npos || log.find(line) != log.rfind(line)) {
        _exit(13);
    }
    const std::size_t logged = log.size();
    for (int i = 0; i < 20; ++i) {
        store->setInt("After", i);
        store->flush();
    }
    if (capture.text().size() != logged) {
        _exit(14); // logged again on later writes
    }
    // A value saved before the fault, the last one written when it struck and one set afterwards
    // must all still be readable.
    if (store->getInt("After") != 19 || store->getInt("Before") != 1 ||
        store->getString("Big" + std::to_string(written - 1)) != big + std::to_string(written - 1)) {
        _exit(15); // memory lost a value
    }
    _exit(0);
}

TEST(PrefStoreCrash, FullDiskKeepsProgressInMemoryAndTheFileSound) {
    TempDir dir;
    // This store is a temporary, destroyed before the fork, so the child does not inherit it open.
    PrefStore::open(dir.path())->setInt("Before", 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fillDisk(dir.path());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    {
        SqliteProbe probe(dir.path() / "progress.db");
        EXPECT_EQ(probe.scalar("PRAGMA integrity_check"), "ok");
    }
    auto store = PrefStore::open(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("Before"), 1);
    // The child set this key only after the store had stopped persisting, so the file lacks it and
    // the default comes back.
    EXPECT_EQ(store->getInt("After", -1), -1);
}

} // namespace
} // namespace engine
