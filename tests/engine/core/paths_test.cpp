#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "tests/engine/scoped_env.h"
#include "tests/engine/store/temp_dir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Three candidate layouts side by side: an override folder, an install prefix and a source tree.
class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root() / "override/assets");
        fs::create_directories(root() / "prefix/bin");
        fs::create_directories(root() / "prefix/share/curbside/assets");
        fs::create_directories(root() / "source/assets");
        fs::create_directories(root() / "empty");
    }
    fs::path root() const { return dir_.path(); }
    fs::path exe() const { return root() / "prefix/bin/curbside"; }

    test::TempDir dir_;
};

TEST_F(DataRootTest, PicksTheFirstCandidateThatHoldsAssets) {
    struct Case {
        const char* what;
        std::string override;
        fs::path executable, sourceTree;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"override wins", (root() / "override").string(), exe(), root() / "source", root() / "override"},
        {"installed next to the executable", "", exe(), root() / "source", root() / "prefix/share/curbside"},
        {"build tree falls back to the source", "", root() / "build/app/curbside", root() / "source",
         root() / "source"},
        {"no executable known", "", {}, root() / "source", root() / "source"},
        {"nothing anywhere", "", root() / "empty/curbside", root() / "empty", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findDataRoot({c.override, c.executable, c.sourceTree}), c.expected) << c.what;
    }
}

TEST_F(DataRootTest, AnOverrideWithoutAssetsIsReportedAndSkipped) {
    log::Capture captured;
    const auto bad = (root() / "empty").string();
    EXPECT_EQ(findDataRoot({bad, exe(), {}}), root() / "prefix/share/curbside");
    EXPECT_TRUE(captured.contains("CURBSIDE_ASSETS=" + bad)) << captured.text();
}

TEST(ExecutablePath, IsTheRunningTestBinary) {
    const auto path = executablePath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "curbside_tests");
}

TEST(UserDir, TakesAnAbsoluteXdgVariableElseHome) {
    test::ScopedEnv home("HOME", "/home/player");
    {
        test::ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(userDir("XDG_CONFIG_HOME", ".config"), fs::path("/xdg/config/curbside"));
    }
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        test::ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(userDir("XDG_CONFIG_HOME", ".config"), fs::path("/home/player/.config/curbside"))
            << (ignored ? ignored : "unset");
    }
}

} // namespace
} // namespace engine
