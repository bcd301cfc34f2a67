#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {

std::mutex mutex;
Level minimum = Level::Info;
Sink sink;

const char* prefix(Level level) {
    switch (level) {
    case Level::Debug:
        return "debug";
    case Level::Info:
        return "info";
    case Level::Warning:
        return "warning";
    case Level::Error:
        return "error";
    }
    return "?";
}

} // namespace

void setLevel(Level value) {
    std::lock_guard lock(mutex);
    minimum = value;
}

Level level() {
    std::lock_guard lock(mutex);
    return minimum;
}

Sink setSink(Sink value) {
    std::lock_guard lock(mutex);
    std::swap(sink, value);
    return value;
}

void write(Level value, std::string_view line) {
    std::lock_guard lock(mutex);
    if (value < minimum) {
        return;
    }
    if (sink) {
        sink(value, line);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", prefix(value), static_cast<int>(line.size()), line.data());
}

Capture::Capture() : previousLevel_(level()) {
    previous_ = setSink([this](Level, std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
    });
    setLevel(Level::Debug);
}

Capture::~Capture() {
    setSink(std::move(previous_));
    setLevel(previousLevel_);
}

} // namespace engine::log
