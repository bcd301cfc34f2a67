// The front end's autoplay: `--headless` with no frame count lets the bot play the stored current
// level, and a second run goes on from where the first left the progress.
#include "engine/store/pref_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

TEST(AutoplayCommand, HeadlessRunsGoOnFromTheStoredLevel) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("curbside-autoplay-command-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string base = std::string("'") + CURBSIDE_APP + "' --headless --seed 3 --data-dir '" +
                             (dir / "data").string() + "' --report '";
    for (int run = 1; run <= 2; ++run) {
        const std::filesystem::path report = dir / ("run" + std::to_string(run) + ".json");
        const std::string command = base + report.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "run " << run;
        const nlohmann::json r = readJson(report);
        ASSERT_TRUE(r.is_object()) << "run " << run;
        EXPECT_EQ(r["seed"], 3);
        ASSERT_FALSE(r["attempts"].empty());
        EXPECT_EQ(r["attempts"].back()["level"], run);
        EXPECT_EQ(r["attempts"].back()["result"], "completed");
    }
    {
        auto store = engine::PrefStore::open(dir / "data");
        EXPECT_EQ(store->getInt("CurrentLevel"), 3);
    }
    // A bad level range is refused before anything runs.
    const std::string bad = std::string("'") + CURBSIDE_APP + "' --autoplay --levels 4-2 >/dev/null 2>&1";
    const int status = std::system(bad.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    std::filesystem::remove_all(dir);
}

} // namespace
