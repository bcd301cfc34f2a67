// Preloaded into a process (LD_PRELOAD), makes every fsync and fdatasync wait CURBSIDE_SLOW_FSYNC_MS
// milliseconds first, as a slow disk does: the play soak's slow-disk run.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

void waitAsASlowDisk() {
    static const long ms = [] {
        const char* text = std::getenv("CURBSIDE_SLOW_FSYNC_MS");
        return text ? std::atol(text) : 0L;
    }();
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

using Sync = int (*)(int);

Sync next(const char* name) {
    return reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    static const Sync real = next("fsync");
    waitAsASlowDisk();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const Sync real = next("fdatasync");
    waitAsASlowDisk();
    return real(fd);
}
