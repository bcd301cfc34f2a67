#include "engine/net/reachability.h"

#include <charconv>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <sstream>
#include <vector>

namespace engine {
namespace {

constexpr unsigned long kRouteUp = 0x1; // RTF_UP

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

bool hasUsableRoute(std::string_view routeTable, const std::set<std::string>& up, bool ipv6) {
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    bool header = !ipv6; // the IPv4 table starts with a column header line
    while (std::getline(lines, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; fields >> field;) {
            f.push_back(field);
        }
        // IPv4: Iface Destination Gateway Flags ...; IPv6: dest plen src plen next-hop metric ref use flags
        // iface
        std::string iface;
        std::string flagText;
        if (!ipv6 && f.size() >= 4) {
            iface = f[0];
            flagText = f[3];
        } else if (ipv6 && f.size() >= 10) {
            iface = f[9];
            flagText = f[8];
        } else {
            continue;
        }
        unsigned long flags = 0;
        const char* end = flagText.data() + flagText.size();
        if (std::from_chars(flagText.data(), end, flags, 16).ptr != end) {
            continue;
        }
        if ((flags & kRouteUp) && iface != "lo" && up.contains(iface)) {
            return true;
        }
    }
    return false;
}

bool networkReachable() {
    const auto up = upInterfaces();
    if (up.empty()) {
        return false;
    }
    return hasUsableRoute(readFile("/proc/net/route"), up, false) ||
           hasUsableRoute(readFile("/proc/net/ipv6_route"), up, true);
}

} // namespace engine
