// The front end's autoplay: `--headless` with no frame count lets the bot play the stored current
// level, and a second run goes on from where the first left the progress.
#include "engine/store/pref_store.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>
#include <vector>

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

// Without --data-dir the bot plays in memory: neither it nor the demo that runs when there is no display
// touches the player's progress (the demo took level 11 to 12 and cash 184 to 360, and left a PNG in
// the data folder).
TEST(AutoplayCommand, TheBotNeverTouchesThePlayersProgress) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("curbside-autoplay-player-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    const std::filesystem::path data = home / "curbside";
    {
        auto store = engine::PrefStore::open(data);
        store->setInt("CurrentLevel", 11);
        store->setInt("Cash", 184);
        ASSERT_TRUE(store->flush());
    }
    const struct {
        const char* what;
        const char* args;
    } cases[] = {
        {"the headless bot", "--headless --levels 1-1"},
        {"--autoplay", "--autoplay --levels 2-2"},
        {"the demo without a display", "--levels 1-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + home.string() +
                                    "' '" + CURBSIDE_APP + "' --seed 3 " + c.args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto store = engine::PrefStore::open(data);
        EXPECT_EQ(store->getInt("CurrentLevel"), 11);
        EXPECT_EQ(store->getInt("Cash"), 184);
        store.reset();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"progress.db", "progress.lock"}));
    }
    std::filesystem::remove_all(home);
}

} // namespace
