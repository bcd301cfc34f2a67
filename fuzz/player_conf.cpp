// player.conf as found on disk: every log line it causes is sanitized (the log check aborts on a raw
// control character), every value loaded lies in its range, and a loaded config saves and loads back
// the same.
#include "engine/core/file_io.h"
#include "engine/services/player_config.h"
#include "fuzz/log_check.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "curbside-fuzz-conf-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return dir;
}

bool inRange(const engine::PlayerConfig& c) {
    const auto side = [](int v) { return v >= 1 && v <= 16384; };
    const auto offset = [](const std::optional<int>& v) { return !v || (*v >= -65536 && *v <= 65536); };
    return side(c.windowWidth) && side(c.windowHeight) && offset(c.windowX) && offset(c.windowY) &&
           std::isfinite(c.masterVolume) && c.masterVolume >= 0 && c.masterVolume <= 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool logChecked = (fuzz::checkLogLines(), true);
    (void)logChecked;
    const std::filesystem::path file = scratch() / "player.conf";
    std::string error;
    if (!engine::writeWholeFile(file, std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        std::abort();
    }
    engine::PlayerConfig config = engine::PlayerConfig::load(file);
    if (!inRange(config)) {
        std::abort();
    }
    // A position is saved only whole (x and y).
    if (!config.windowX || !config.windowY) {
        config.windowX.reset();
        config.windowY.reset();
    }
    const std::filesystem::path saved = scratch() / "saved.conf";
    if (!config.save(saved)) {
        std::abort();
    }
    engine::PlayerConfig back = engine::PlayerConfig::load(saved);
    if (std::abs(back.masterVolume - config.masterVolume) > 0.0051f) { // saved with two decimals
        std::abort();
    }
    back.masterVolume = config.masterVolume;
    if (!(back == config)) {
        std::abort();
    }
    return 0;
}
