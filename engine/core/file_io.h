#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Reads a whole regular file of at most `maxBytes` into `out`. Anything else (missing, a directory, a
/// FIFO or device, a name the file system refuses, larger) gives false and a reason in `error`; the
/// call never blocks on a FIFO and never throws.
bool readRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                     std::string& error);

/// Writes `bytes` to `path`, replacing it, and checks every write and the close: false and a reason in
/// `error` when any of them fails (a full disk, /dev/full, a missing directory).
bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

/// Flushes standard output and reports whether everything written to it arrived.
bool stdoutWritten(std::string& error);

} // namespace engine
