/*
 * Checks how the engine locates its data folder and the player's own folder. The fixture lays out
 * candidate folders in a temporary directory, and findDataRoot is run on them with chosen override
 * and executable paths. The tests without the fixture ask the running process instead, so they
 * depend on where the test binary sits and on its environment.
 */
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "tests/engine/scoped_env.h"
#include "tests/engine/store/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Candidate layouts side by side: an override folder, an install prefix (games/ as the Debian package
// has it) and a build folder with no data of its own.
class DataRootTest : public ::testing::Test {
protected:
    // "build/app" and "empty" get no assets folder, so they serve as the candidates to be refused.
    void SetUp() override {
        fs::create_directories(root() / "override/assets");
        fs::create_directories(root() / "prefix/bin");
        fs::create_directories(root() / "prefix/share/curbside/assets");
        fs::create_directories(root() / "build/app");
        fs::create_directories(root() / "empty");
    }
    fs::path root() const { return dir_.path(); }
    // No file is created at this path: the search has to work from the folders in the path alone.
    fs::path exe() const { return root() / "prefix/bin/curbside"; }

    test::TempDir dir_;
};

TEST_F(DataRootTest, PicksTheFirstCandidateThatHoldsAssets) {
    struct Case {
        const char* what;
        std::string override;
        fs::path executable;
        std::optional<fs::path> expected;
    };
    // From prefix/bin/curbside the answer is share/curbside beside bin. The games folder is never
    // created, yet a path in it leads to the same place.
    const Case cases[] = {
        {"override wins", (root() / "override").string(), exe(), root() / "override"},
        {"installed next to the executable", "", exe(), root() / "prefix/share/curbside"},
        {"in games/ of the prefix", "", root() / "prefix/games/curbside", root() / "prefix/share/curbside"},
        {"a build folder without its data links", "", root() / "build/app/curbside", std::nullopt},
        {"no executable known", "", {}, std::nullopt},
        {"nothing anywhere", "", root() / "empty/curbside", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findDataRoot({c.override, c.executable}), c.expected) << c.what;
    }
}

TEST_F(DataRootTest, AnOverrideWithoutAssetsIsReportedAndSkipped) {
    // Must exist before the search runs, or the message about the refused folder is missed.
    log::Capture captured;
    const auto bad = (root() / "empty").string();
    EXPECT_EQ(findDataRoot({bad, exe()}), root() / "prefix/share/curbside");
    EXPECT_TRUE(captured.contains("CURBSIDE_ASSETS=" + bad)) << captured.text();
}

TEST(ExecutablePath, IsTheRunningTestBinary) {
    const auto path = executablePath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "curbside_tests");
}

TEST(DataRoot, ABuildFolderFindsTheDataThroughItsLinks) {
    if (std::getenv("CURBSIDE_ASSETS")) {
        GTEST_SKIP() << "CURBSIDE_ASSETS is set";
    }
    // Takes off the file name and then one folder to reach the build folder.
    const auto build = executablePath().parent_path().parent_path();
    EXPECT_EQ(dataRoot(), (build / "share" / "curbside").lexically_normal());
    EXPECT_TRUE(fs::is_regular_file(contentDir() / "roads.json"));
}

TEST(UserDir, TakesAnAbsoluteXdgVariableElseHome) {
    test::ScopedEnv home("HOME", "/home/player");
    {
        test::ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(userDir("XDG_CONFIG_HOME", ".config"), fs::path("/xdg/config/curbside"));
    }
    // Null stands for an unset variable. Null, empty and relative values each fall back to HOME
    // plus the second argument.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        test::ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(userDir("XDG_CONFIG_HOME", ".config"), fs::path("/home/player/.config/curbside"))
            << (ignored ? ignored : "unset");
    }
}

} // namespace
} // namespace engine
