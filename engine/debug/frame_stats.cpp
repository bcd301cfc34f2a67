/*
 * Turns the recorded frames into one JSON text and writes it to a file. Each phase is gathered
 * into its own array of milliseconds, summarised through `percentile`, then stored whole beside
 * the summary. Index i means the same frame in every array.
 */
#include "engine/debug/frame_stats.h"

#include "engine/core/file_io.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

double percentile(std::vector<double> values, double share) {
    // Must come first: with no values the clamp below would have a lower bound of 1 above an upper
    // bound of 0.
    if (values.empty()) {
        return 0;
    }
    const auto rank =
        static_cast<std::size_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size())));
    // Ranks count from 1, so a share of 0 is raised to rank 1 before the subtraction; 0.5 of 5
    // values gives 2.5, rank 3, index 2.
    const std::size_t at = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
    // Reorders only this function's copy, so the caller's values stay in frame order.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

std::string FrameStats::json(const std::string& renderer) const {
    const std::pair<const char*, double (*)(const Frame&)> phases[] = {
        {"update", [](const Frame& f) { return f.update; }},
        {"physics", [](const Frame& f) { return f.physics; }},
        {"draw", [](const Frame& f) { return f.draw; }},
        {"present", [](const Frame& f) { return f.present; }},
        {"total", [](const Frame& f) { return f.total(); }},
        {"interval", [](const Frame& f) { return f.interval; }},
    };
    nlohmann::json out{{"renderer", renderer}, {"frames", frames_.size()}};
    for (const auto& [name, of] : phases) {
        std::vector<double> ms;
        ms.reserve(frames_.size());
        for (const Frame& f : frames_) {
            ms.push_back(of(f) * 1000.0);
        }
        out["summary"][name] = {{"p50", percentile(ms, 0.5)},
                                {"p99", percentile(ms, 0.99)},
                                {"max", ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end())}};
        // Moved last, because the summary above still reads `ms`.
        out["ms"][name] = std::move(ms);
    }
    std::vector<double> starts;
    std::vector<std::size_t> loads;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        starts.push_back(frames_[i].start);
        if (frames_[i].sceneLoad) {
            // Zero-based position in the arrays.
            loads.push_back(i);
        }
    }
    out["start"] = std::move(starts);
    out["sceneLoads"] = std::move(loads);
    return out.dump();
}

bool FrameStats::write(const std::filesystem::path& path, const std::string& renderer,
                       std::string& error) const {
    return writeWholeFile(path, json(renderer) + '\n', error);
}

} // namespace engine
