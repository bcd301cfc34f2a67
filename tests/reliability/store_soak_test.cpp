// The progress store under SIGKILL at random moments, a full disk and a read-only data directory,
// each with the store client tool in a child process. CURBSIDE_SOAK_KILLS sets the number of kills
// (default 30; `make soak-store` runs 200).
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/reliability/flush_ledger.h"
#include "tests/reliability/store_client_process.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace reliability_test {
namespace {

using Clock = std::chrono::steady_clock;
using engine::test::TempDir;

// atoi gives 0 for text that does not start with a number, so an unset variable, "abc", "0" and
// "-5" all end in the default of 30, while "200" gives 200.
int killCount() {
    const char* text = std::getenv("CURBSIDE_SOAK_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 30;
}

std::string progressFile(const TempDir& dir) {
    return (dir.path() / "progress.db").string();
}

// Reads the file, checks it against the ledger and that the store opens it cleanly; the file's
// contents become the start of the next round.
void checkFile(const TempDir& dir, FlushLedger& ledger) {
    // The ASSERTs below return from this function only, so a caller that must stop has to look at
    // the test's failure state itself. After such a return the ledger is not replaced.
    std::string integrity;
    const auto contents = FlushLedger::readFile(progressFile(dir), integrity);
    ASSERT_TRUE(contents) << "the file cannot be read";
    ASSERT_EQ(integrity, "ok");
    for (const std::string& fault : ledger.check(*contents)) {
        ADD_FAILURE() << fault;
    }
    {
        // The capture starts before the store opens, so anything logged while opening counts
        // against the empty text expected below. The block ends the store's life before the caller
        // starts another client on the same directory.
        engine::log::Capture capture;
        auto store = engine::PrefStore::open(dir.path());
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(capture.text(), "");
        for (const auto& [key, value] : *contents) {
            if (const int* number = std::get_if<int>(&value)) {
                // The fallback differs from the expected number in its lowest bit, so a key the
                // store fails to find cannot pass by chance: for a stored 0 the fallback is 1, for
                // 7 it is 6.
                EXPECT_EQ(store->getInt(key, *number ^ 1), *number) << key;
            }
        }
    }
    ledger = FlushLedger(*contents);
}

// Every round runs a new client on the same directory, so the file carries the marks of all
// earlier kills, and the ledger goes from round to round with it.
TEST(StoreSoak, FlushedProgressSurvivesSigkillAtRandomMoments) {
    const int kills = killCount();
    TempDir dir;
    // The seed is fixed, so the client seeds and delays come out in the same order on each run.
    // Where a kill lands in the client's work still depends on the timing of the machine.
    std::mt19937 random(20240611);
    FlushLedger ledger;
    int killsAfterAFlush = 0;
    int killsDuringOpen = 0;
    long writes = 0;
    int flushes = 0;
    const auto began = Clock::now();
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        StoreClientProcess client({.args = {"--data-dir", dir.path().string(), "--seed",
                                            std::to_string(random()), "--pace-us", "300"}});
        // One value in ten means a kill during opening, about 3 of 30 rounds.
        ASSERT_TRUE(client.started());
        // Most kills come while the client plays; some while it is still opening the store.
        const bool duringOpen = std::uniform_int_distribution(0, 9)(random) == 0;
        if (!duringOpen) {
            // With the ready line seen, the delay below counts from a store that is open and not
            // from the start of the process.
            ASSERT_TRUE(client.pump(Clock::now() + std::chrono::seconds(30), "ready ")) << client.errors();
        }
        // Up to 20 ms when aiming at the opening, up to 250 ms during play.
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution(0, duringOpen ? 20'000 : 250'000)(random));
        client.pump(Clock::now() + delay);
        client.killNow();
        const int status = client.wait();
        // Only death by SIGKILL counts as a round. A client that crashed or quit by itself would
        // otherwise pass for a kill and hide its own fault.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the client ended on its own, status " << status << ": " << client.errors();
        EXPECT_EQ(client.errors(), "");

        FlushLedger before = ledger;
        // The totals are added up before checkFile, because that call puts a new ledger, built
        // from the file's contents, in place of this one.
        ASSERT_TRUE(ledger.take(client.lines()));
        flushes += ledger.flushes();
        writes += ledger.writes();
        killsAfterAFlush += ledger.flushes() > 0 ? 1 : 0;
        // Counted by what the client printed and not by duringOpen: a kill aimed at the opening
        // can come after the ready line.
        killsDuringOpen += client.lines().empty() ? 1 : 0;
        checkFile(dir, ledger);
        // checkFile cannot end this test by itself, so the loop stops here at the first bad round.
        // Later rounds would build on a ledger that may no longer match the file.
        if (HasFatalFailure() || HasNonfatalFailure()) {
            return;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("store soak: %d kills survived (%d after at least one flush, %d before the store was open), "
                "%ld writes and %d flushes checked, %.1f s\n",
                kills, killsAfterAFlush, killsDuringOpen, writes, flushes, seconds);
    // With 30 kills at least 16 must follow a flush; otherwise the run would have tested little
    // but stores without flushed progress.
    EXPECT_GT(killsAfterAFlush, kills / 2) << "most kills should land after the client flushed";
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Plays a few levels to leave a store behind, closed cleanly (no journal files next to it).
void seedStore(const TempDir& dir) {
    // The child gets no kill and no time limit here; waiting for its exit with status 0 is what
    // makes sure the store was closed before the caller looks at the file.
    StoreClientProcess seed(
        {.args = {"--data-dir", dir.path().string(), "--levels", "20", "--pace-us", "0"}});
    const int status = seed.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seed.errors();
}

// The saved level, read through the store itself, which leaves no journal files behind.
int savedLevel(const TempDir& dir) {
    // The store is a temporary and is gone at the end of this statement, so the caller can change
    // permissions or read the file's bytes right after.
    return engine::PrefStore::open(dir.path())->getInt("CurrentLevel");
}

// A limit on the size of the child's files plays the part of the full disk: the seeded store fits,
// and the 400 levels that follow run into the limit.
TEST(StoreSoak, FullDiskLogsOnceKeepsPlayingAndLeavesTheLastFlushedState) {
    TempDir dir;
    seedStore(dir);
    std::string integrity;
    FlushLedger ledger(FlushLedger::readFile(progressFile(dir), integrity).value_or(FlushLedger::Contents{}));
    ASSERT_EQ(integrity, "ok");
    // The 48 KiB on top leave room for some flushes before writing fails, and the test needs both
    // phases. A seeded file of 12288 bytes, for example, gives a limit of 61440.
    const long limit = static_cast<long>(std::filesystem::file_size(progressFile(dir))) + 48 * 1024;
    StoreClientProcess client(
        {.args = {"--data-dir", dir.path().string(), "--levels", "400", "--pace-us", "0"},
         .fileSizeLimit = limit});
    const int status = client.wait();
    // The exit status means something only after a normal exit, so death by a signal is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status)) << "the client died: status " << status << ": " << client.errors();
    EXPECT_EQ(WEXITSTATUS(status), 0) << client.errors();
    const auto lines = client.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "done 400") << "the game keeps running on a full disk";

    // One line per opening of the store (the client quits and starts again now and then), each naming
    // the file, the fault and what happens now; and a line whenever a retry got through after all.
    const std::string line = "[error] cannot save progress to " + progressFile(dir) +
                             ": disk I/O error; progress is kept in memory and saved once the file can be "
                             "written again\n";
    std::string errors = client.errors();
    const std::string again = "[info] progress is saved to " + progressFile(dir) + " again\n";
    // Each pass removes one notice of a successful retry, so the loop ends, and only fault lines
    // should remain for the count and the size check below.
    for (std::size_t at; (at = errors.find(again)) != std::string::npos;) {
        errors.erase(at, again.size());
    }
    const long opens = std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.starts_with("ready "); });
    long logged = 0;
    // Moving on by the length of the line steps over the match just counted.
    for (std::size_t at = 0; (at = errors.find(line, at)) != std::string::npos; at += line.size()) {
        ++logged;
    }
    // Many flushes fail after the limit is reached, yet the fault may not be logged more often
    // than the store was opened.
    EXPECT_GE(logged, 1) << errors;
    EXPECT_LE(logged, opens) << errors;
    // If the line came twice, the remaining text must be exactly two lines long, so a single stray
    // character from the client fails here.
    EXPECT_EQ(errors.size(), static_cast<std::size_t>(logged) * line.size()) << "nothing else: " << errors;

    // The ledger still holds the seeded contents as its start; the client's lines are added to
    // them before the file is compared.
    ASSERT_TRUE(ledger.take(lines));
    EXPECT_GT(ledger.flushes(), 0) << "some flushes went through before the disk was full";
    checkFile(dir, ledger);
}

TEST(StoreSoak, ReadOnlyDataDirectoryKeepsPlayingFromTheSavedProgressAndLeavesTheFile) {
    TempDir dir;
    seedStore(dir);
    // Read while the directory can still be written, since opening the store may need to create
    // files.
    const int level = savedLevel(dir);
    // Shows that the seeding moved the level on, so the ready line checked below cannot come from
    // a store that started afresh.
    ASSERT_GT(level, 20);
    chmod(progressFile(dir).c_str(), 0444);
    chmod(dir.path().c_str(), 0555);
    // Taken after savedLevel has opened and closed the store, so only the client under test could
    // cause a difference.
    const std::string bytes = fileBytes(progressFile(dir));

    // Root passes over permission bits, so when the tests run as root the child has to give up
    // that identity or the directory would not be read-only for it.
    StoreClientProcess client(
        {.args = {"--data-dir", dir.path().string(), "--levels", "50", "--pace-us", "0"},
         .dropToNobody = getuid() == 0});
    const int status = client.wait();
    // Restored before the ASSERTs, which can leave the test early: entries in a directory without
    // write permission cannot be deleted.
    chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status)) << "the client died: status " << status << ": " << client.errors();
    ASSERT_EQ(WEXITSTATUS(status), 0) << client.errors();
    const auto lines = client.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "ready 0 " + std::to_string(level)) << "starts from the saved progress";
    EXPECT_EQ(lines.back(), "done 50");
    const std::string& errors = client.errors();
    EXPECT_NE(errors.find("[error] cannot open progress store " + progressFile(dir) + ": "),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("progress is kept in memory only"), std::string::npos) << errors;

    EXPECT_EQ(fileBytes(progressFile(dir)), bytes) << "the file is untouched";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before the comparison. The
    // exact list also shows that no journal file was left.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"progress.db", "progress.lock"}));
}

} // namespace
} // namespace reliability_test
