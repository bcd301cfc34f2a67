/*
 * Drops log lines below a minimum level and hands the rest to the installed sink, or to stderr
 * when the sink is empty. One mutex guards both the level and the sink. It stays locked while the
 * sink runs and is not recursive, so a sink must not log or change the level or sink itself.
 * Writing does not escape anything; callers pass outside text through the sanitizer first.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::log {
namespace {

std::mutex mutex;
// CURBSIDE_LOG=debug lets the debug lines through (the store's commit timings, say).
Level minimum = std::getenv("CURBSIDE_LOG") && std::strcmp(std::getenv("CURBSIDE_LOG"), "debug") == 0
                    ? Level::Debug
                    : Level::Info;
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

// Length of the well-formed UTF-8 sequence at the start of `text` that is not a C1 control; 0 if none.
std::size_t printableSequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    // Leads 0xc0 and 0xc1 could only begin overlong two-byte forms, so they are refused here and
    // the overlong test below needs just lengths 3 and 4.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: 0xc2 0x85 gives 2, then 2 * 64 + 5 = 0x85, a C1
        // control, so the result is 0.
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool c1 = code >= 0x80 && code <= 0x9f;
    return overlong || surrogate || c1 || code > 0x10ffff ? 0 : length;
}

} // namespace

std::string sanitized(std::string_view text, std::size_t maxBytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 32);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string_view piece;
        char escape[4] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
        // A malformed sequence gives up only its first byte, so decoding resumes at the very next
        // one.
        std::size_t consumed = 1;
        if (c >= 0x20 && c < 0x7f) {
            piece = text.substr(i, 1);
        } else if (c == '\n' || c == '\r' || c == '\t') {
            escape[1] = c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
            piece = std::string_view(escape, 2);
        } else if (const std::size_t length = c >= 0x80 ? printableSequence(text.substr(i)) : 0) {
            piece = text.substr(i, length);
            consumed = length;
        } else {
            piece = std::string_view(escape, 4);
        }
        // The limit counts escaped output and never splits a piece; the note comes on top. With a
        // limit of 5, "ab", byte 0x01, "cd" stops before the four-character escape and yields
        // "ab...(3 more bytes)".
        if (out.size() + piece.size() > maxBytes) {
            break;
        }
        out.append(piece);
        i += consumed;
    }
    if (i < text.size()) {
        out += "...(" + std::to_string(text.size() - i) + " more bytes)";
    }
    return out;
}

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
    // A string_view need not end in a null, hence the explicit precision.
    std::fprintf(stderr, "[%s] %.*s\n", prefix(value), static_cast<int>(line.size()), line.data());
}

// The sink goes in before the level drops, so this thread's extra debug lines never reach the
// previous sink.
Capture::Capture() : previousLevel_(level()) {
    previous_ = setSink([this](Level, std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
    });
    setLevel(Level::Debug);
}

// Nested captures must end in reverse order, since each puts back the sink it found.
Capture::~Capture() {
    setSink(std::move(previous_));
    setLevel(previousLevel_);
}

} // namespace engine::log
