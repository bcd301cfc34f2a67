/*
 * Wraps the POSIX file calls with loops for partial transfers and interruptions, and reports
 * failures as text taken from errno. Reading checks type and size on the open descriptor, then
 * applies the limit again as bytes arrive. A failed read leaves the output empty, but a failed
 * write can leave a partial file, because opening already truncated the target.
 */
#include "engine/core/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string lastError() {
    // Must run right after the failing call, before another call can overwrite errno.
    return std::strerror(errno);
}

} // namespace

bool readRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                     std::string& error) {
    out.clear();
    // Non-blocking, so that opening a FIFO returns at once; the type is checked on the open file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot be opened: " + lastError();
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    if (!ok) {
        error = "cannot be read: " + lastError();
    } else if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        ok = false;
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        // Reads until end of file and does not rely on the size from fstat, which may be out of
        // date by now.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "cannot be read: " + lastError();
            ok = false;
        } else if (n == 0) {
            break;
        } else if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes"; // it grew while read
            ok = false;
        } else {
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) {
        out.clear();
    }
    return ok;
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = lastError();
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // A write may accept only part of the data: if 65536 of 100000 bytes go through, the next
        // pass offers the remaining 34464.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? lastError() : "nothing was written";
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // Closing can report a delayed write error. It comes first in the condition so that it also
    // happens after a failure, whose earlier message is then kept.
    if (::close(fd) != 0 && ok) {
        error = lastError();
        ok = false;
    }
    return ok;
}

bool stdoutWritten(std::string& error) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        error = lastError();
        return false;
    }
    return true;
}

} // namespace engine
