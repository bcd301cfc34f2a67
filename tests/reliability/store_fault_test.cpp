// The progress store under faults that pass: a full disk that is freed again, a fault already there
// when the store opens, a second game on the same data directory, and a read-only store that must
// leave nothing behind and read the last commit.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/pref_writer.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/reliability/store_client_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <sys/mount.h>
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

// A fault already there when the game starts, gone a little later.
struct StartFault {
    const char* label;
    // Starts the fault on the seeded store; the returned call ends it.
    std::function<std::function<void()>(const std::filesystem::path& file)> begin;
};

std::function<void()> lockWith(const std::filesystem::path& file, const std::string& sql) {
    auto blocker = std::make_shared<SqliteProbe>(file);
    EXPECT_EQ(blocker->exec(sql), "");
    return [blocker]() mutable { blocker.reset(); };
}

const StartFault kStartFaults[] = {
    {"WriteAheadLogLockedExclusively",
     [](const auto& file) {
         return lockWith(file, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Lock', 'int', 1);");
     }},
    {"RollbackJournalLockedExclusively",
     [](const auto& file) {
         EXPECT_EQ(SqliteProbe(file).exec("PRAGMA journal_mode=DELETE"), "");
         return lockWith(file, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Lock', 'int', 1);");
     }},
    {"ConnectionInExclusiveLockingMode",
     [](const auto& file) {
         return lockWith(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
     }},
    {"FullDisk",
     [](const auto& file) {
         auto full = std::make_shared<FullDisk>(std::filesystem::file_size(file));
         return [full] { full->free(); };
     }},
};

class FaultAtStart : public ::testing::TestWithParam<StartFault> {};

// The store starts from what is saved, keeps the session's writes, and saves them once the fault has
// gone (it once kept them in memory only for the whole run), saying so once.
TEST_P(FaultAtStart, ReadsTheSavedProgressAndSavesOnceTheFaultHasGone) {
    TempDir dir;
    const auto file = dir.path() / "progress.db";
    {
        auto seed = engine::PrefStore::open(dir.path());
        seed->setInt("CurrentLevel", 5);
        seed->setInt("Cash", 300);
        ASSERT_TRUE(seed->flush());
    }
    engine::log::Capture logs;
    engine::log::setLevel(engine::log::Level::Info);
    auto end = GetParam().begin(file);
    const auto lasts = std::chrono::seconds(std::string_view(GetParam().label) == "FullDisk" ? 1 : 6);
    std::thread ender([&] {
        std::this_thread::sleep_for(lasts);
        end();
    });
    auto store = engine::PrefStore::open(dir.path());
    EXPECT_EQ(store->getInt("CurrentLevel"), 5) << "the saved progress is read";
    EXPECT_EQ(store->getInt("Cash"), 300);
    store->setInt("CurrentLevel", 6);
    store->setInt("Cash", 320);
    ender.join();

    std::string saved;
    for (const auto deadline = Clock::now() + engine::PrefWriter::kLastRetry + std::chrono::seconds(8);
         saved != "6" && Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        saved = valueIn(dir.path(), "CurrentLevel");
    }
    EXPECT_EQ(saved, "6") << logs.text();
    EXPECT_EQ(valueIn(dir.path(), "Cash"), "320");
    EXPECT_TRUE(store->persistent());
    const std::string again = "progress is saved to " + file.string() + " again";
    const auto said = logs.text().find(again);
    EXPECT_NE(said, std::string::npos) << logs.text();
    EXPECT_EQ(logs.text().find(again, said + 1), std::string::npos) << logs.text();
    EXPECT_EQ(logs.text().find("memory only"), std::string::npos) << logs.text();
}

INSTANTIATE_TEST_SUITE_P(StoreFault, FaultAtStart, ::testing::ValuesIn(kStartFaults),
                         [](const auto& p) { return std::string(p.param.label); });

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

// The log and its index left by a game run as root (the files of a killed game), then the store client
// as nobody on a file it may write: one level, from the level in the log.
struct JournalCase {
    const char* label;
    mode_t directory, log, index;
    const char* expect; // the file the store says to fix ("-wal", "-shm"); null: it recovers and saves
};

const JournalCase kJournalCases[] = {
    {"LogAndIndexReadOnlyInAWritableDirectory", 0777, 0644, 0644, nullptr},
    {"LogUnreadableInAWritableDirectory", 0777, 0600, 0644, "-wal"},
    {"IndexReadOnlyInADirectoryOfRoot", 0755, 0666, 0644, "-shm"},
};

class ReadOnlyJournal : public ::testing::TestWithParam<JournalCase> {};

// Every commit failed with "readonly database" while the message said the file would be saved once it
// could be written, though it could.
TEST_P(ReadOnlyJournal, IsReplacedOrNamed) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to leave files nobody cannot write";
    }
    const JournalCase& c = GetParam();
    TempDir dir;
    const int level = storeWithALog(dir);
    const std::string file = (dir.path() / "progress.db").string();
    ASSERT_TRUE(std::filesystem::exists(file + "-shm"));
    chmod(file.c_str(), 0666);
    chmod((file + "-wal").c_str(), c.log);
    chmod((file + "-shm").c_str(), c.index);
    chmod(dir.path().c_str(), c.directory);
    StoreClientProcess client({.args = {"--data-dir", dir.path().string(), "--levels", "1", "--pace-us", "0"},
                               .dropToNobody = true});
    client.wait();
    chmod(dir.path().c_str(), 0755);
    const auto lines = client.lines();
    ASSERT_FALSE(lines.empty()) << client.errors();
    if (!c.expect) {
        EXPECT_EQ(lines.front(), "ready 1 " + std::to_string(level)) << client.errors();
        EXPECT_EQ(client.errors().find("[error]"), std::string::npos) << client.errors();
        EXPECT_EQ(valueIn(dir.path(), "CurrentLevel"), std::to_string(level + 1)) << "the level was saved";
        return;
    }
    EXPECT_TRUE(lines.front().starts_with("ready 0 ")) << lines.front();
    EXPECT_NE(client.errors().find("cannot open progress store " + file + ": " + file + c.expect +
                                   " cannot be written"),
              std::string::npos)
        << client.errors();
}

INSTANTIATE_TEST_SUITE_P(StoreFault, ReadOnlyJournal, ::testing::ValuesIn(kJournalCases),
                         [](const auto& p) { return std::string(p.param.label); });

// A game that commits a level end every few milliseconds on a disk with a little more room than the
// store needs: the write-ahead log once grew to all of it (about 4 MB before its first checkpoint),
// and every commit failed. The disk: each file limited to the store's size and 128 KB, or a 160 KB
// file system (as root, where a tmpfs can be mounted).
class NearlyFullDisk : public ::testing::TestWithParam<bool> {};

TEST_P(NearlyFullDisk, TheLogStaysSmall) {
    TempDir scratch;
    const bool smallFilesystem = GetParam();
    const auto dir = scratch.path() / "disk";
    std::filesystem::create_directory(dir);
    if (smallFilesystem && mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=160k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    }
    {
        auto store = engine::PrefStore::open(dir);
        store->setInt("Cash", 0);
        ASSERT_TRUE(store->flush());
        std::optional<FullDisk> full;
        if (!smallFilesystem) {
            full.emplace(std::filesystem::file_size(dir / "progress.db") + 128 * 1024);
        }
        const auto wal = dir / "progress.db-wal";
        std::uintmax_t largest = 0;
        int failed = 0;
        for (int level = 1; level <= 600; ++level) {
            store->setInt("Cash", level * 20);
            store->setInt("CurrentLevel", level);
            failed += store->flush() ? 0 : 1;
            std::error_code ec;
            largest = std::max(largest, std::filesystem::file_size(wal, ec));
        }
        EXPECT_EQ(failed, 0);
        EXPECT_LE(largest, 96u * 1024) << "the log's largest size";
        std::printf("nearly full disk: 600 commits, the log at most %ju bytes, the file %ju bytes\n", largest,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(dir / "progress.db")));
        EXPECT_EQ(valueIn(dir, "CurrentLevel"), "600");
    }
    if (smallFilesystem) {
        umount2(dir.c_str(), MNT_DETACH);
    }
}

INSTANTIATE_TEST_SUITE_P(StoreFault, NearlyFullDisk, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "SmallFilesystem" : "FileSizeLimit"; });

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
