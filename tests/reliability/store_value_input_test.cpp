// Stored values the game never writes: they load, read as what the store holds or as absent, and
// never crash or reach the log raw.
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "platform/SysString.h"
#include "tests/engine/scoped_services.h"
#include "tests/engine/store/sqlite_probe.h"
#include "tests/engine/store/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::test::SqliteProbe;
using engine::test::TempDir;

class StoreValueInputTest : public ::testing::Test {
protected:
    /// Seeds the file with raw SQL, then opens it as the game's store.
    engine::PrefStore& openWith(const std::string& sql) {
        {
            // The inner scope destroys the probe before the store opens the same file, so the
            // seeding connection is gone by then.
            SqliteProbe probe(dir_.path() / "progress.db");
            // The value column has no declared type, so SQLite keeps each value as inserted: -5
            // stays an integer and 'three' stays text. EXPECT is used because ASSERT needs a
            // function that returns void.
            EXPECT_EQ(
                probe.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value);" + sql),
                "");
        }
        return services_.use(engine::PrefStore::open(dir_.path()));
    }

    // Declared before the store's holder, so it already captures while the store opens and logs
    // what it ignores.
    engine::log::Capture logs;

private:
    // Members are destroyed in reverse order, so services_ goes before the directory that holds
    // its file. Keep this order.
    TempDir dir_;
    engine::test::ScopedServices services_;
};

TEST_F(StoreValueInputTest, GameKeysWithOddValuesLoadAsStored) {
    engine::PrefStore& store = openWith("INSERT INTO prefs VALUES ('CurrentLevel', 'int', -5);"
                                        "INSERT INTO prefs VALUES ('Cash', 'int', 2147483647);"
                                        "INSERT INTO prefs VALUES ('GamesPlayed', 'int', 99999999999);"
                                        "INSERT INTO prefs VALUES ('CarType', 'string', '');"
                                        "INSERT INTO prefs VALUES ('CarId', 'string', 'three');");
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("CurrentLevel"), -5);
    EXPECT_EQ(store.getInt("Cash"), 2147483647);
    EXPECT_EQ(store.getInt("GamesPlayed"), 0) << "out of range reads as absent";
    // The fallback is a word that was never stored, so getting it back would mean the key was
    // taken as missing.
    EXPECT_EQ(store.getString("CarType", "absent"), "");
    EXPECT_EQ(store.getInt("CarId"), 0) << "a string under an int key reads as absent";
    EXPECT_TRUE(logs.contains("\"GamesPlayed\": int value 99999999999 is out of range"));
}

TEST_F(StoreValueInputTest, GarbageSysStringGivesNoHoursOrAFiniteNumber) {
    struct Case {
        std::string text;
        bool parses;
    };
    // Only a whole decimal number within signed 64 bits parses: both limits pass, while a plus
    // sign, spaces, hex, an exponent or 20 digits fail. In the row with the embedded NUL, the
    // length 5 keeps the characters after it, and the split literal stops \034 from being read as
    // one octal escape.
    const Case cases[] = {
        {"", false},
        {"yesterday", false},
        {" -8585000000000000000", false},
        {"-8585000000000000000 ", false},
        {"+5", false},
        {"0x10", false},
        {"1e18", false},
        {"99999999999999999999", false},
        {"-99999999999999999999", false},
        {std::string("12\0"
                     "34",
                     5),
         false},
        {std::string(1'000'000, '7'), false},
        {"-0", true},
        {"0", true},
        {"9223372036854775807", true},
        {"-9223372036854775808", true},
        {"-4611686018427387904", true}, // local kind, no ticks
    };
    engine::PrefStore& store = openWith("");
    for (const Case& c : cases) {
        // Cut to 40 characters so that the million-digit row doesn't flood a failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        store.setString("sysString", c.text);
        const auto hours = HoursSinceSysString();
        ASSERT_EQ(hours.has_value(), c.parses);
        if (hours) {
            EXPECT_TRUE(std::isfinite(*hours));
        }
    }
}

TEST_F(StoreValueInputTest, AHostileKeyIsLoggedEscaped) {
    // char(10) is a newline and char(27) an escape, so the key, if printed raw, would start a log
    // line of its own and send a terminal sequence.
    openWith("INSERT INTO prefs VALUES (char(10) || '[error] forged' || char(27) || '[2J', 'float', 1.5);");
    EXPECT_TRUE(logs.contains("ignoring key \"\\n[error] forged\\x1b[2J\": unknown type 'float'"))
        << logs.text();
    EXPECT_FALSE(logs.contains("\n[error] forged"));
}

} // namespace
