#include "engine/net/reachability.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace engine {
namespace {

constexpr unsigned long kRouteUp = 0x1; // RTF_UP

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

} // namespace engine
