// Reachability on Linux: the interfaces that are up and the kernel's route tables.
#include "engine/net/reachability.h"

#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <sstream>

namespace engine {
namespace {

// Reads through the stream buffer until the end, without asking for a size, which /proc files
// report as 0. A file that cannot be opened gives an empty string, in which hasUsableRoute finds
// no route.
std::string readFile(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> upInterfaces() {
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // A failed query looks like having no interface, so networkReachable answers false.
        return names;
    }
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            names.insert(a->ifa_name);
        }
    }
    freeifaddrs(list);
    return names;
}

} // namespace

bool networkReachable() {
    const auto up = upInterfaces();
    if (up.empty()) {
        return false;
    }
    // The IPv6 table is read only when the IPv4 one has no usable route.
    return hasUsableRoute(readFile("/proc/net/route"), up, false) ||
           hasUsableRoute(readFile("/proc/net/ipv6_route"), up, true);
}

} // namespace engine
