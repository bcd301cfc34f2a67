// The progress store under faults that pass: a full disk that is freed again, a second game on the same
// data directory, and a read-only store that must leave nothing behind and read the last commit.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/pref_writer.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/reliability/store_client_process.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace reliability_test {
namespace {

using Clock = std::chrono::steady_clock;
using engine::test::SqliteProbe;
using engine::test::TempDir;

// Files may not grow past `bytes` while this lives (writes past it fail as on a full disk).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() { free(); }
    void free() {
        if (previous_ != SIG_ERR) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            std::signal(SIGXFSZ, previous_);
            previous_ = SIG_ERR;
        }
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_ERR;
};

std::string valueIn(const std::filesystem::path& dir, const std::string& key) {
    SqliteProbe probe(dir / "progress.db");
    return probe.scalar("SELECT value FROM prefs WHERE key = '" + key + "'");
}

TEST(StoreFault, AFullDiskKeepsTheWritesAndWritingResumesOnceSpaceIsFreed) {
    TempDir dir;
    engine::log::Capture logs;
    auto store = engine::PrefStore::open(dir.path());
    store->setInt("Cash", 10);
    ASSERT_TRUE(store->flush());
    const auto wal = dir.path() / "progress.db-wal";
    {
        FullDisk full(std::max(std::filesystem::file_size(wal),
                               std::filesystem::file_size(dir.path() / "progress.db")));
        const auto began = Clock::now();
        for (int fare = 1; Clock::now() - began < std::chrono::milliseconds(1500); ++fare) {
            store->setInt("Cash", store->getInt("Cash") + 20);
            store->setInt("CurrentLevel", fare);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        EXPECT_FALSE(store->flush()) << "nothing can be committed on a full disk";
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(valueIn(dir.path(), "Cash"), "10");
    }
    const int cash = store->getInt("Cash");
    // Space is back: the writer's next try commits everything, with no flush asked.
    std::string saved;
    for (const auto deadline = Clock::now() + engine::PrefWriter::kLastRetry + std::chrono::seconds(3);
         saved != std::to_string(cash) && Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        saved = valueIn(dir.path(), "Cash");
    }
    EXPECT_EQ(saved, std::to_string(cash));
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(valueIn(dir.path(), "CurrentLevel"), std::to_string(store->getInt("CurrentLevel")));

    // Said once while it lasted, once when it passed, though several tries failed.
    const std::string file = (dir.path() / "progress.db").string();
    const std::string& text = logs.text();
    const std::string failing = "cannot save progress to " + file + ": ";
    const auto first = text.find(failing);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(failing, first + 1), std::string::npos) << text;
    EXPECT_NE(text.find("; progress is kept in memory and saved once the file can be written again\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("progress is saved to " + file + " again"), std::string::npos) << text;
}

TEST(StoreFault, ASecondGameOnTheDirectoryPlaysFromTheSavedProgressAndWritesNothing) {
    TempDir dir;
    auto first = engine::PrefStore::open(dir.path());
    first->setInt("Cash", 1582);
    ASSERT_TRUE(first->flush());
    {
        engine::log::Capture logs;
        EXPECT_EQ(engine::PrefStore::open(dir.path(), engine::PrefStore::IfInUse::Refuse), nullptr);
        EXPECT_EQ(logs.text(), "") << "the caller says what it does instead";

        auto second = engine::PrefStore::open(dir.path());
        EXPECT_FALSE(second->persistent());
        EXPECT_EQ(second->getInt("Cash"), 1582) << "starts from the saved progress";
        EXPECT_EQ(logs.text(), "cannot open progress store " + (dir.path() / "progress.db").string() +
                                   ": another game is using " + dir.path().string() +
                                   "; the saved progress was read; progress is kept in memory only\n");
        second->setInt("Cash", 5);
        EXPECT_FALSE(second->flush());
        first->setInt("Cash", 1600);
        ASSERT_TRUE(first->flush());
    }
    EXPECT_EQ(valueIn(dir.path(), "Cash"), "1600");
    first.reset();
    auto next = engine::PrefStore::open(dir.path(), engine::PrefStore::IfInUse::Refuse);
    ASSERT_NE(next, nullptr) << "the lock goes with the game that held it";
    EXPECT_TRUE(next->persistent());
    EXPECT_EQ(next->getInt("Cash"), 1600);
}

// A lock file that cannot be locked (a symlink: the store never follows one) guards nothing, so no
// game writes there: each plays from the saved progress in memory, and the file keeps what it held.
TEST(StoreFault, ALockFileThatCannotBeLockedKeepsEveryGameFromWriting) {
    const struct {
        const char* what;
        bool dangling;
    } cases[] = {{"a symlink to a file", false}, {"a dangling symlink", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, elsewhere;
        {
            auto saved = engine::PrefStore::open(dir.path());
            saved->setInt("Cash", 1582);
            ASSERT_TRUE(saved->flush());
        }
        const auto lock = dir.path() / "progress.lock";
        std::filesystem::remove(lock);
        if (!c.dangling) {
            std::ofstream(elsewhere.path() / "target") << "";
        }
        std::filesystem::create_symlink(elsewhere.path() / "target", lock);
        engine::log::Capture logs;
        auto first = engine::PrefStore::open(dir.path(), engine::PrefStore::IfInUse::Refuse);
        auto second = engine::PrefStore::open(dir.path(), engine::PrefStore::IfInUse::Refuse);
        for (auto* store : {first.get(), second.get()}) {
            ASSERT_NE(store, nullptr);
            EXPECT_FALSE(store->persistent());
            EXPECT_EQ(store->getInt("Cash"), 1582) << "starts from the saved progress";
            store->setInt("Cash", 5);
            EXPECT_FALSE(store->flush());
        }
        EXPECT_NE(logs.text().find("cannot open progress store " + (dir.path() / "progress.db").string() +
                                   ": cannot lock " + lock.string() + ": Too many levels of symbolic links"),
                  std::string::npos)
            << logs.text();
        first.reset();
        second.reset();
        EXPECT_EQ(valueIn(dir.path(), "Cash"), "1582");
    }
}

std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A store whose last commits are still in its write-ahead log (a killed game), and their level.
int storeWithALog(const TempDir& dir) {
    // The client now and then quits and starts again, and a clean close takes the log with it: a kill
    // in that moment leaves none, so the game is killed again.
    for (int tries = 0; tries < 10 && !std::filesystem::exists(dir.path() / "progress.db-wal"); ++tries) {
        StoreClientProcess client({.args = {"--data-dir", dir.path().string(), "--pace-us", "0"}});
        client.pump(Clock::now() + std::chrono::seconds(30), "flushed");
        client.pump(Clock::now() + std::chrono::milliseconds(300));
        client.killNow();
        client.wait();
    }
    TempDir copy;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::copy(entry.path(), copy.path() / entry.path().filename());
    }
    return std::stoi(valueIn(copy.path(), "CurrentLevel"));
}

// The store client as the nobody user, for whom the permissions hold; its "ready" line.
std::string openAsNobody(const TempDir& dir) {
    StoreClientProcess client({.args = {"--data-dir", dir.path().string(), "--levels", "1", "--pace-us", "0"},
                               .dropToNobody = true});
    client.wait();
    const auto lines = client.lines();
    return lines.empty() ? "<no line: " + client.errors() + ">" : lines.front();
}

TEST(StoreFault, AReadOnlyStoreLeavesNothingBehindAndReadsTheLastCommit) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to start the client as nobody";
    }
    {
        SCOPED_TRACE("a read-only file in a writable directory, closed cleanly");
        TempDir dir;
        StoreClientProcess seed(
            {.args = {"--data-dir", dir.path().string(), "--levels", "20", "--pace-us", "0"}});
        seed.wait();
        const auto before = namesIn(dir.path());
        ASSERT_EQ(before, (std::set<std::string>{"progress.db", "progress.lock"}));
        chmod((dir.path() / "progress.db").c_str(), 0444);
        chmod(dir.path().c_str(), 0777);
        EXPECT_EQ(openAsNobody(dir).rfind("ready 0 ", 0), 0u);
        EXPECT_EQ(namesIn(dir.path()), before) << "no -wal or -shm left behind";
        // Writable again: the next game saves.
        chmod((dir.path() / "progress.db").c_str(), 0666);
        EXPECT_EQ(openAsNobody(dir).rfind("ready 1 ", 0), 0u);
    }
    {
        SCOPED_TRACE("a read-only directory with a write-ahead log but no shared-memory file");
        TempDir dir;
        const int level = storeWithALog(dir);
        std::filesystem::remove(dir.path() / "progress.db-shm");
        const auto before = namesIn(dir.path());
        ASSERT_TRUE(before.count("progress.db-wal"));
        chmod(dir.path().c_str(), 0555);
        EXPECT_EQ(openAsNobody(dir), "ready 0 " + std::to_string(level)) << "the last commit, in the log";
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(namesIn(dir.path()), before);
    }
}

} // namespace
} // namespace reliability_test
