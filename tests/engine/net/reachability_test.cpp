/*
 * Feeds hand-written routing tables and sets of running interfaces to hasUsableRoute. The table
 * text is passed in, so the outcome does not depend on the machine's own network. A route counts
 * when it is up itself and its interface, other than loopback, is in the set.
 */
#include "engine/net/reachability.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(ReachabilityTest, NeedsAnUpInterfaceWithAnUpRoute) {
    struct Case {
        const char* name;
        std::string table;
        std::set<std::string> up;
        bool ipv6;
        bool reachable;
    };
    const std::string route =
        std::string(kHeader) + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    // Differs from the route above in the flags column alone: 0002 lacks the lowest bit that 0003
    // has.
    const std::string downRoute =
        std::string(kHeader) + "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    // Its route is up and the case lists lo as running, yet loopback must not count as a
    // connection.
    const std::string loopback =
        std::string(kHeader) + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n";
    // The IPv6 layout has no header line and puts the interface name last instead of first.
    const std::string v6 = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                           "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n";
    const std::vector<Case> cases = {
        {"route on an up interface", route, {"eth0"}, false, true},
        {"interface down", route, {"wlan0"}, false, false},
        {"route not up", downRoute, {"eth0"}, false, false},
        {"loopback only", loopback, {"lo"}, false, false},
        {"header only", kHeader, {"eth0"}, false, false},
        {"empty table", "", {"eth0"}, false, false},
        {"ipv6 route", v6, {"wlan0"}, true, true},
        {"ipv6 interface down", v6, {"eth0"}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::hasUsableRoute(c.table, c.up, c.ipv6), c.reachable) << c.name;
    }
}

} // namespace
