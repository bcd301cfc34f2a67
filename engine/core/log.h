#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

/// Receives every line that passes the level filter. The default sink writes to stderr.
using Sink = std::function<void(Level, std::string_view)>;

/// Lines below this level are dropped. Defaults to Info (Debug when CURBSIDE_LOG is "debug").
void setLevel(Level level);
Level level();

/// Replaces the sink; an empty sink restores the stderr one. Returns the previous sink.
Sink setSink(Sink sink);

void write(Level level, std::string_view line);
inline void debug(std::string_view line) {
    write(Level::Debug, line);
}
inline void info(std::string_view line) {
    write(Level::Info, line);
}
inline void warning(std::string_view line) {
    write(Level::Warning, line);
}
inline void error(std::string_view line) {
    write(Level::Error, line);
}

/// Outside text (host replies, server bodies, file contents) made safe to put in a log line: control
/// characters and bytes that are not UTF-8 become \n, \r, \t or \xNN, and text beyond `maxBytes` is cut
/// off with a note of how much was dropped.
std::string sanitized(std::string_view text, std::size_t maxBytes = 512);

/// Collects lines in memory while alive, for tests. Restores the previous sink when destroyed.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::string& text() const { return text_; }
    bool contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }

private:
    std::string text_;
    Sink previous_;
    Level previousLevel_;
};

} // namespace engine::log
