#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Wall-clock times of every frame of a run, by phase, for `--frame-stats`.
class FrameStats {
public:
    /// One frame's phases, in seconds: the World's steps without their physics, the physics steps,
    /// drawing (flushed), and showing the frame; and the time from the start of the frame before it
    /// (waits included: what the player sees; 0 for the first). `start` is when it began, in seconds of
    /// the monotonic clock; `sceneLoad` marks a frame that ended by loading a scene.
    struct Frame {
        double update = 0, physics = 0, draw = 0, present = 0;
        double interval = 0;
        double start = 0;
        bool sceneLoad = false;
        double total() const { return update + physics + draw + present; }
    };

    void add(const Frame& frame) { frames_.push_back(frame); }
    const std::vector<Frame>& frames() const { return frames_; }

    /// The run as JSON: the renderer's name, then per phase, for the whole frame and for the interval
    /// the median, 99th percentile and maximum in milliseconds, then every frame's times, their starts
    /// (seconds) and the numbers of the frames that loaded a scene.
    std::string json(const std::string& renderer) const;
    /// Writes `json` to the file; false, with the reason in `error`, when it cannot be written.
    bool write(const std::filesystem::path& path, const std::string& renderer, std::string& error) const;

private:
    std::vector<Frame> frames_;
};

/// The value below which `share` (0 to 1) of the values lie (nearest rank); 0 for none.
double percentile(std::vector<double> values, double share);

} // namespace engine
