/*
 * Checks the store of named integers and strings in memory, on disk, and over files it cannot use.
 * Most disk tests follow one path: a store writes inside a block, leaving the block flushes and
 * closes it, and then a second store or a direct SQLite probe reads what reached "progress.db".
 * Damaged or foreign files have to be moved aside for a fresh database, while read-only or
 * unreachable places leave the store working from memory. The last tests cover the store shared by
 * the whole process and the default data folder.
 */
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace engine {
namespace {

using test::SqliteProbe;
using test::TempDir;

// Lists the databases that were moved aside. SQLite's "-wal" and "-shm" companions are left out,
// so one moved database counts once even if they moved with it.
std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Binary mode keeps the bytes as they are, since callers compare whole database files.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrefStore, AbsentKeysReadTheirFallback) {
    auto store = PrefStore::inMemory();
    EXPECT_EQ(store->getInt("Cash"), 0);
    EXPECT_EQ(store->getInt("isGDPRApplicable", 0), 0);
    // The fallback belongs to the call and is not stored: the same key gave 0 a moment ago.
    EXPECT_EQ(store->getInt("Cash", 42), 42);
    EXPECT_EQ(store->getString("CarType"), "");
    EXPECT_EQ(store->getString("CarType", "NormalCar"), "NormalCar");
}

TEST(PrefStore, WritesAreVisibleAtOnceWithTypeAndCase) {
    auto store = PrefStore::inMemory();
    store->setInt("Cash", 120);
    store->setString("CarType", "VideoCar");
    EXPECT_EQ(store->getInt("Cash"), 120);
    EXPECT_EQ(store->getString("CarType"), "VideoCar");

    // The other type reads like an absent key.
    EXPECT_EQ(store->getString("Cash", "none"), "none");
    EXPECT_EQ(store->getInt("CarType", -1), -1);

    // Keys are case-sensitive.
    EXPECT_EQ(store->getInt("cash", 7), 7);
    EXPECT_EQ(store->getInt("CASH"), 0);
    // Writing the lower-case key must leave the other one alone, which the next line confirms.
    store->setInt("cash", 5);
    EXPECT_EQ(store->getInt("Cash"), 120);

    // A key may change type; the last write wins.
    store->setString("Cash", "lots");
    EXPECT_EQ(store->getInt("Cash", -1), -1);
    EXPECT_EQ(store->getString("Cash"), "lots");

    // An empty string is a value, not an absent key.
    store->setString("Empty", "");
    EXPECT_EQ(store->getString("Empty", "fallback"), "");
}

TEST(PrefStore, ValuesSurviveReopen) {
    TempDir dir;
    using namespace std::string_literals;
    // The quote and the SQL after it would end the statement if the key were pasted into it.
    // Reading the key back, with the other rows still there, shows it is handled as data.
    const std::string hostileKey = "Cash'); DROP TABLE prefs; --";
    // The s suffix keeps the length of the literal. Without it the string would end at the
    // embedded zero byte and the test would no longer cover it.
    const std::string words = "\xe5\x87\xba\xe7\xa7\x9f\xe8\xbd\xa6 with \0 inside"s;
    {
        auto store = PrefStore::open(dir.path());
        ASSERT_TRUE(store->persistent());
        store->setInt("Cash", 1);
        store->setInt("Cash", 2);
        store->setInt("CurrentLevel", 61);
        // The extremes of int show that the range check on loading includes both ends.
        store->setInt("Min", std::numeric_limits<int>::min());
        store->setInt("Max", std::numeric_limits<int>::max());
        store->setString("CarType", "VIPCar");
        store->setString("Empty", "");
        store->setString("Words", words);
        // The same key is written with both types before the flush, so the file has to end up with
        // the later one alone.
        store->setInt("Swapped", 3);
        store->setString("Swapped", "three");
        store->setInt(hostileKey, 9);
        store->flush();
        store->setInt("Cash", 3); // only the destructor flushes this one
    }
    auto store = PrefStore::open(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("Cash"), 3);
    EXPECT_EQ(store->getInt("CurrentLevel"), 61);
    EXPECT_EQ(store->getInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getString("CarType"), "VIPCar");
    EXPECT_EQ(store->getString("Empty", "fallback"), "");
    EXPECT_EQ(store->getString("Words"), words);
    EXPECT_EQ(store->getInt("Swapped", -1), -1);
    EXPECT_EQ(store->getString("Swapped"), "three");
    EXPECT_EQ(store->getInt(hostileKey), 9);

    // The probe reads the table directly, to check the stored form as well as what the store makes
    // of it: the type column says "int" and the text is kept as text.
    SqliteProbe probe(dir.path() / "progress.db");
    EXPECT_EQ(probe.scalar("SELECT type || ':' || value FROM prefs WHERE key = 'Cash'"), "int:3");
    EXPECT_EQ(probe.scalar("SELECT typeof(value) FROM prefs WHERE key = 'CarType'"), "text");
}

TEST(PrefStore, CreatesAMissingDataDirectory) {
    TempDir dir;
    // Both levels are missing, so creating just the last folder would not be enough.
    const auto nested = dir.path() / "a" / "b";
    {
        auto store = PrefStore::open(nested);
        store->setInt("GamesPlayed", 4);
    }
    EXPECT_TRUE(std::filesystem::exists(nested / "progress.db"));
    EXPECT_EQ(PrefStore::open(nested)->getInt("GamesPlayed"), 4);
}

TEST(PrefStore, RowsTheGameDidNotWriteReadAsAbsent) {
    TempDir dir;
    {
        SqliteProbe probe(dir.path() / "progress.db");
        // The value column has no declared type, so SQLite keeps what it is given: '12' stays text
        // and 2.0 stays a real number. The two range rows sit outside int, with -2147483649 one
        // below the lowest value, while -2147483648 still fits and has to be accepted.
        ASSERT_EQ(probe.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value);"
                             "INSERT INTO prefs VALUES ('Float', 'float', 1.5);"
                             "INSERT INTO prefs VALUES ('Huge', 'int', 99999999999);"
                             "INSERT INTO prefs VALUES ('Below', 'int', -2147483649);"
                             "INSERT INTO prefs VALUES ('Real', 'int', 2.0);"
                             "INSERT INTO prefs VALUES ('TextInt', 'int', '12');"
                             "INSERT INTO prefs VALUES ('NullInt', 'int', NULL);"
                             "INSERT INTO prefs VALUES ('NullString', 'string', NULL);"
                             "INSERT INTO prefs VALUES ('NumberString', 'string', 5);"
                             "INSERT INTO prefs VALUES ('NoType', NULL, 1);"
                             "INSERT INTO prefs VALUES ('Lowest', 'int', -2147483648);"
                             "INSERT INTO prefs VALUES ('Good', 'string', 'fine');"),
                  "");
    }
    log::Capture capture;
    auto store = PrefStore::open(dir.path());
    ASSERT_TRUE(store->persistent());
    for (const char* key :
         {"Float", "Huge", "Below", "Real", "TextInt", "NullInt", "NullString", "NumberString", "NoType"}) {
        SCOPED_TRACE(key);
        // A refused row must look absent through both getters, not just the one that matches its
        // type column.
        EXPECT_EQ(store->getInt(key, 77), 77);
        EXPECT_EQ(store->getString(key, "absent"), "absent");
        // The quotes around the key keep a short name from matching by chance elsewhere in the
        // log.
        EXPECT_TRUE(capture.contains(std::string("\"") + key + "\"")) << capture.text();
    }
    EXPECT_EQ(store->getInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getString("Good"), "fine");
    EXPECT_FALSE(capture.contains("\"Good\""));
    EXPECT_FALSE(capture.contains("\"Lowest\""));

    // Writing such a key replaces the foreign row.
    store->setInt("Huge", 5);
    store->flush();
    SqliteProbe probe(dir.path() / "progress.db");
    EXPECT_EQ(probe.scalar("SELECT type || ':' || value FROM prefs WHERE key = 'Huge'"), "int:5");
}

// Writes enough rows to span many pages, then damages one page of the key index. Reading the table
// still works; only an integrity check notices.
void damageIndex(const std::filesystem::path& dir) {
    {
        auto store = PrefStore::open(dir);
        // The block around these writes closes the store before the file is changed by hand, so no
        // pending write can repair the damage or land on top of it.
        for (int i = 0; i < 2000; ++i) {
            store->setString("Key" + std::to_string(i), std::string(40, 'x'));
        }
    }
    std::string page;
    {
        SqliteProbe probe(dir / "progress.db");
        // The primary key gives the table an automatic index, and SQLite's dbstat table tells
        // which pages it uses. Picking a leaf page leaves the table's own rows readable.
        page = probe.scalar("SELECT max(pageno) FROM dbstat WHERE name = 'sqlite_autoindex_prefs_1' AND "
                            "pagetype = 'leaf'");
    }
    const long pageSize = 4096;
    // Opening for both reading and writing keeps the existing content; with writing alone the file
    // would be emptied.
    std::fstream file(dir / "progress.db", std::ios::binary | std::ios::in | std::ios::out);
    // SQLite numbers pages from 1, so page 10 starts at byte 9 * 4096 = 36864. The page size has
    // to match the database, or the junk would land across the wrong pages.
    file.seekp((std::stol(page) - 1) * pageSize);
    const std::string junk(pageSize, '\xa5');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

void writeGarbage(const std::filesystem::path& dir) {
    // Opening for output empties any database already there, so in the second round this replaces
    // the fresh one.
    std::ofstream file(dir / "progress.db", std::ios::binary);
    for (int i = 0; i < 500; ++i) {
        file << "definitely not a database " << i << '\n';
    }
}

// One way of ruining the database in a folder. The name becomes part of the test's name, so it has
// to stay within letters, digits and underscores.
struct CorruptCase {
    const char* name;
    void (*damage)(const std::filesystem::path&);
};

class CorruptFile : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const auto file = dir.path() / "progress.db";
    GetParam().damage(dir.path());
    // Copied before the store sees the file, so the one moved aside can be compared with it byte
    // for byte later.
    const std::string damaged = readAll(file);

    std::vector<std::filesystem::path> kept;
    // The second round damages the fresh database as well, which shows that moving it aside does
    // not overwrite the file kept from the first round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            GetParam().damage(dir.path());
        }
        log::Capture capture;
        {
            auto store = PrefStore::open(dir.path());
            ASSERT_TRUE(store->persistent());
            // The damaged index case did write this key, and its rows could still be read, yet
            // nothing is carried over into the fresh store.
            EXPECT_EQ(store->getString("Key5", "gone"), "gone");
            store->setInt("Cash", 10 + round);
        }
        kept = asideFiles(dir.path());
        // One kept file after the first round and two after the second.
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(round + 1));
        EXPECT_TRUE(capture.contains(file.string())) << capture.text();
        EXPECT_TRUE(capture.contains("corrupt")) << capture.text();
        // Opens the store once more, to show that the fresh database was really saved and is not
        // taken for corrupt itself.
        EXPECT_EQ(PrefStore::open(dir.path())->getInt("Cash"), 10 + round);
        SqliteProbe probe(file);
        EXPECT_EQ(probe.scalar("PRAGMA integrity_check"), "ok");
    }
    // The first damaged file is kept untouched next to the second.
    std::sort(kept.begin(), kept.end());
    bool firstKept = false;
    for (const auto& path : kept) {
        // Any of the kept files may be the first one, so the check does not depend on how they are
        // named.
        firstKept = firstKept || readAll(path) == damaged;
    }
    EXPECT_TRUE(firstKept);
}

INSTANTIATE_TEST_SUITE_P(PrefStore, CorruptFile,
                         testing::Values(CorruptCase{"Garbage", writeGarbage},
                                         CorruptCase{"DamagedIndex", damageIndex}),
                         [](const testing::TestParamInfo<CorruptCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST(PrefStore, ForeignSchemaIsMovedAside) {
    TempDir dir;
    {
        SqliteProbe probe(dir.path() / "progress.db");
        // This is a sound database with a table of the right name but the wrong columns, so an
        // integrity check alone would accept it.
        ASSERT_EQ(probe.exec("CREATE TABLE prefs (name TEXT, amount INTEGER)"), "");
    }
    log::Capture capture;
    auto store = PrefStore::open(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
    EXPECT_TRUE(capture.contains("moved it to")) << capture.text();
}

TEST(PrefStore, UnwritableDirectoryKeepsProgressInMemory) {
    // A path below a regular file cannot be created, even by root.
    const std::filesystem::path dir = "/dev/null/curbside";
    log::Capture capture;
    auto store = PrefStore::open(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(capture.contains(dir.string())) << capture.text();
    EXPECT_TRUE(capture.contains("in memory only")) << capture.text();

    // From here on the log must not grow: the failure is reported once at opening, not again for
    // later writes.
    const std::size_t logged = capture.text().size();
    store->setInt("Cash", 30);
    store->setString("CarType", "NormalCar");
    store->flush();
    EXPECT_EQ(store->getInt("Cash"), 30);
    EXPECT_EQ(store->getString("CarType"), "NormalCar");
    EXPECT_EQ(capture.text().size(), logged);
}

TEST(PrefStore, ReadOnlyFileOrDirectoryKeepsProgressInMemory) {
    // Permissions do not stop root, so the store would stay persistent and the checks below would
    // fail for no good reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores file permissions";
    }
    using std::filesystem::perms;
    struct Case {
        const char* name;
        bool lockDirectory;
        // Text expected right after the file's path. The locked folder leaves it empty, so just
        // the path and a colon are required there.
        const char* logged;
    };
    for (const Case& c :
         {Case{"read-only file", false, "the file is read-only"}, Case{"read-only directory", true, ""}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path() / "progress.db";
        PrefStore::open(dir.path())->setInt("Cash", 8);
        // Read and execute still let the folder be entered and its database read, but no file can
        // be created in it, such as the journal SQLite needs for writing.
        std::filesystem::permissions(c.lockDirectory ? dir.path() : file,
                                     c.lockDirectory ? perms::owner_read | perms::owner_exec
                                                     : perms::owner_read);
        const std::string before = readAll(file);
        {
            log::Capture capture;
            auto store = PrefStore::open(dir.path());
            EXPECT_FALSE(store->persistent());
            EXPECT_TRUE(capture.contains(file.string() + ": " + c.logged)) << capture.text();
            EXPECT_TRUE(capture.contains("in memory only")) << capture.text();
            EXPECT_EQ(store->getInt("Cash"), 8); // what was saved still reads
            store->setInt("Cash", 9);
            store->flush();
            EXPECT_EQ(store->getInt("Cash"), 9);
        }
        // The bytes are unchanged, so the 9 seen above lived in memory and the saved 8 is still
        // there.
        EXPECT_EQ(readAll(file), before);
        // Removing files needs write permission on their folder, so it is given back before the
        // temporary folder is cleaned up.
        std::filesystem::permissions(dir.path(), perms::owner_all);
    }
}

TEST(PrefStore, ProcessWideStore) {
    // The store that was installed is taken out and put back at the end, so other tests in the
    // process do not notice this one.
    auto previous = installPrefs(nullptr);
    prefs().setInt("Cash", 5); // lazily installs an in-memory store
    EXPECT_EQ(prefs().getInt("Cash"), 5);

    TempDir dir;
    installPrefs(PrefStore::open(dir.path()));
    // Installing a store does not copy values over from the one it replaces.
    EXPECT_EQ(prefs().getInt("Cash"), 0);
    prefs().setInt("Cash", 6);
    // Keeping the returned store matters. If it were dropped, its destructor would flush as well,
    // and the probe could not tell whether the replacement had already done so.
    auto replaced = installPrefs(PrefStore::inMemory());
    // The replaced store has been flushed already, while it is still alive.
    SqliteProbe probe(dir.path() / "progress.db");
    EXPECT_EQ(probe.scalar("SELECT value FROM prefs WHERE key = 'Cash'"), "6");
    EXPECT_EQ(prefs().getInt("Cash"), 0);
    installPrefs(std::move(previous));
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is remembered before the new one is applied. The name is kept as a pointer, so
    // it has to outlive the object, as the string literals used here do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the pointer from getenv may stop being valid once the
            // variable is changed.
            old_ = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(old_); }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // No value removes the variable, while an empty string sets it to nothing. The cases below
    // need that difference.
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefStore, DefaultDataDirFollowsXdg) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // Only an absolute path is used. A relative, empty or missing setting falls back to
    // ".local/share" under the home folder.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/curbside"},
        {"relative/xdg", "/home/player/.local/share/curbside"},
        {"", "/home/player/.local/share/curbside"},
        {std::nullopt, "/home/player/.local/share/curbside"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>"));
        // Built inside the loop, so the variable is put back before the next case sets its own.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected));
    }
}

} // namespace
} // namespace engine
