#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine {

/// True when some interface other than loopback is up and carries a route, so the network can be
/// reached (it says nothing about whether a particular server answers).
bool networkReachable();

/// The decision behind `networkReachable`, on the text of /proc/net/route (or /proc/net/ipv6_route when
/// `ipv6`) and the names of the interfaces that are up and running.
bool hasUsableRoute(std::string_view routeTable, const std::set<std::string>& upInterfaces, bool ipv6);

} // namespace engine
