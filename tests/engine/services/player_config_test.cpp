/*
 * Round-trips the player's settings through their text file, then gives the loader missing,
 * malformed and unprintable input. The tests that touch the disk each use a temporary folder of
 * their own. A log capture has to exist before the load or save it watches, because the handling
 * of bad input is judged largely by the lines logged meanwhile. Failed saves are provoked with
 * real files and folders put in the way.
 */
#include "engine/core/log.h"
#include "engine/services/player_config.h"
#include "tests/engine/scoped_env.h"
#include "tests/engine/store/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed by the end of the statement, so the loader can read the whole
// text straight after.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlayerConfig, SavedSettingsComeBackAndTheFolderIsCreated) {
    test::TempDir dir;
    const auto path = dir.path() / "curbside/player.conf";
    PlayerConfig config;
    config.windowWidth = 720;
    config.windowHeight = 1280;
    // A window position may be negative, so the minus sign has to survive the round trip.
    config.windowX = -40;
    config.windowY = 25;
    config.fullscreen = true;
    config.masterVolume = 0.35f;
    ASSERT_TRUE(config.save(path));
    EXPECT_EQ(PlayerConfig::load(path), config);
    // Only the file itself is left: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
    // The float must be written as the short 0.35, not with the digits of its nearest binary
    // value, 0.34999999.
    EXPECT_NE(readFile(path).find("audio.master_volume = 0.35"), std::string::npos) << readFile(path);
}

TEST(PlayerConfig, AMissingFileGivesTheDefaultsQuietly) {
    test::TempDir dir;
    log::Capture captured;
    EXPECT_EQ(PlayerConfig::load(dir.path() / "none.conf"), PlayerConfig{});
    EXPECT_TRUE(captured.text().empty()) << captured.text();
}

TEST(PlayerConfig, UnknownAndBrokenEntriesAreReportedWithFileAndLineAndSkipped) {
    test::TempDir dir;
    const auto path = dir.path() / "player.conf";
    writeFile(path, "# comment\n"
                    "\n"
                    "window.width = 800\n"
                    "window.colour = blue\n"
                    "window.height = tall\n"
                    "just some words\n"
                    "  window.x=  10  \n"
                    "window.y = 20\n"
                    "window.fullscreen = maybe\n"
                    "audio.master_volume = 1.5\n"
                    "audio.master_volume = nan\n"
                    "window.width = 0\n"
                    "window.height = 99999999999\n");
    log::Capture captured;
    const auto config = PlayerConfig::load(path);
    EXPECT_EQ(config.windowWidth, 800);
    EXPECT_EQ(config.windowHeight, PlayerConfig{}.windowHeight);
    EXPECT_EQ(config.windowX, 10);
    EXPECT_EQ(config.windowY, 20);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_FLOAT_EQ(config.masterVolume, 1.0f);
    const std::string file = path.string();
    for (const std::string& expected :
         {file + ":4: unknown entry 'window.colour = blue'", file + ":5: bad value in 'window.height = tall'",
          file + ":6: not a key = value entry 'just some words'",
          file + ":9: bad value in 'window.fullscreen = maybe'",
          file + ":10: bad value in 'audio.master_volume = 1.5'",
          file + ":11: bad value in 'audio.master_volume = nan'",
          file + ":12: bad value in 'window.width = 0'",
          file + ":13: bad value in 'window.height = 99999999999'"}) {
        EXPECT_TRUE(captured.contains(expected)) << expected << "\n" << captured.text();
    }
    EXPECT_FALSE(captured.contains(":3:")) << captured.text();
    EXPECT_FALSE(captured.contains(":7:")) << captured.text();
}

// The file's text reaches the log through the sanitiser: no raw ESC, BEL or invalid UTF-8.
TEST(PlayerConfig, OutsideTextInTheLogIsEscaped) {
    test::TempDir dir;
    const auto path = dir.path() / "player.conf";
    writeFile(path, "window.width = \x1b[31mred\a\n\xff\xfe = 1\nno equals \x1b]0;title\x07\n");
    log::Capture logs;
    PlayerConfig::load(path);
    const std::string& text = logs.text();
    for (const unsigned char c : text) {
        // Only newline and printable ASCII, 0x20 to 0x7e, may pass, which also rules out the raw
        // 0xff and 0xfe of the second line.
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "raw byte " << int(c) << " in: " << text;
    }
    // The doubled backslash looks for the escape as visible text: the single BEL byte must show up
    // as the four characters \x07.
    EXPECT_NE(text.find("'window.width = \\x1b[31mred\\x07', ignored"), std::string::npos) << text;
    EXPECT_NE(text.find("\\xff\\xfe = 1"), std::string::npos) << text;
    EXPECT_NE(text.find(":3: not a key = value entry 'no equals \\x1b]0;title\\x07'"), std::string::npos)
        << text;
}

TEST(PlayerConfig, ASaveFailureLogsItsPathEscaped) {
    test::TempDir dir;
    // The folder's name as a hostile XDG_CONFIG_HOME gives it: an escape sequence and a bell.
    const auto folder = dir.path() / "\x1b]0;title\a";
    fs::create_directories(folder);
    // A regular file where a parent folder is needed means that nothing can be created below it.
    writeFile(folder / "file", "");
    const struct {
        const char* what;
        fs::path path;
        const char* line;
    } cases[] = {
        {"the write fails", folder / "file" / "player.conf", "config: cannot write "},
        {"the rename fails", folder / "player.conf", "config: cannot replace "},
    };
    // With a non-empty folder at the target, the temporary file can be written but not renamed
    // over it.
    fs::create_directories(folder / "player.conf" / "in-the-way");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the first failure's lines from satisfying the second.
        log::Capture logs;
        EXPECT_FALSE(PlayerConfig{}.save(c.path));
        const std::string& text = logs.text();
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        EXPECT_NE(text.find("\\x1b]0;title\\x07"), std::string::npos) << text;
        for (const unsigned char ch : text) {
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << "raw byte " << int(ch) << " in: " << text;
        }
    }
}

TEST(PlayerConfig, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    test::TempDir dir;
    // The target is a non-empty folder, so the rename over it fails.
    const auto path = dir.path() / "player.conf";
    fs::create_directories(path / "in-the-way");
    log::Capture captured;
    EXPECT_FALSE(PlayerConfig{}.save(path));
    EXPECT_TRUE(captured.contains("cannot replace")) << captured.text();
    EXPECT_TRUE(fs::is_directory(path / "in-the-way"));
    // The one entry is the blocking folder itself, so the temporary file was removed after the
    // failed rename.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(PlayerConfig, LivesUnderTheXdgConfigFolder) {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
    EXPECT_EQ(defaultPlayerConfigPath(), fs::path("/xdg/config/curbside/player.conf"));
}

} // namespace
} // namespace engine
