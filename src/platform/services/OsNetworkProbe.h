// The operating system's view of reachability: some interface is up, is not the loopback, has an
// address, and a route goes through it.
//
// On Linux the interfaces and their addresses come from getifaddrs and the routes from
// /proc/net/route (IPv4) and /proc/net/ipv6_route; where those files do not exist (other systems)
// an up interface with an address is taken as reachable. Keeps nothing between calls.
#pragma once

#include "platform/services/NetworkReachability.h"

#include <set>
#include <string>
#include <string_view>

namespace wf {

class OsNetworkProbe final : public INetworkProbe {
public:
    bool IsReachable() override;

    // The interfaces that carry a route marked up in the text of /proc/net/route (a header line,
    // then "Iface Destination Gateway Flags ..." in hexadecimal); the loopback's are left out.
    static std::set<std::string> RoutedInterfaces(std::string_view procNetRoute);
    // The same for /proc/net/ipv6_route (no header; the flags are the ninth column and the
    // interface the tenth).
    static std::set<std::string> RoutedInterfacesV6(std::string_view procNetIpv6Route);
};

} // namespace wf
