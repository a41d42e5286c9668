/*
 * Matches two lists from the system: the interfaces that a usable route names, and those that are
 * running with an IP address. IsReachable turns each route table into a set of names through
 * UpRoutes, then walks the getifaddrs list until one entry passes. No packet is sent, so true does
 * not mean that a particular host answers.
 */
#include "platform/services/OsNetworkProbe.h"

#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <sstream>
#include <sys/socket.h>
#include <vector>

namespace wf {

namespace {

// The kernel's RTF_UP: the route is usable.
constexpr unsigned long RouteUp = 0x1;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// Reads the interface of every line whose flags column (hexadecimal) has the up bit; lines too
// short or with unreadable flags are skipped.
std::set<std::string> UpRoutes(std::string_view text, bool skipHeader, std::size_t flagsColumn,
                               std::size_t interfaceColumn) {
    std::set<std::string> routed;
    std::istringstream in{std::string(text)};
    std::string line;
    if (skipHeader) {
        std::getline(in, line);
    }
    while (std::getline(in, line)) {
        const std::vector<std::string> words = Words(line);
        // The larger column index must exist: an IPv4 line needs at least 4 words (columns 3 and
        // 0), an IPv6 line at least 10 (columns 8 and 9).
        if (words.size() <= std::max(flagsColumn, interfaceColumn)) {
            continue;
        }
        unsigned long flags = 0;
        std::istringstream flagText(words[flagsColumn]);
        // Flags "0003" read as 3 and have the up bit; "0200" is 512 and does not.
        if (!(flagText >> std::hex >> flags) || (flags & RouteUp) == 0) {
            continue;
        }
        if (words[interfaceColumn] != "lo") {
            routed.insert(words[interfaceColumn]);
        }
    }
    return routed;
}

// The whole file, or nothing when it cannot be read.
bool ReadFile(const char* path, std::string& out) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    // A readable but empty file inserts nothing and still returns true with an empty string, which
    // the caller takes as a known table without routes.
    text << in.rdbuf();
    out = text.str();
    return true;
}

} // namespace

std::set<std::string> OsNetworkProbe::RoutedInterfaces(std::string_view procNetRoute) {
    return UpRoutes(procNetRoute, true, 3, 0);
}

std::set<std::string> OsNetworkProbe::RoutedInterfacesV6(std::string_view procNetIpv6Route) {
    return UpRoutes(procNetIpv6Route, false, 8, 9);
}

bool OsNetworkProbe::IsReachable() {
    std::string v4;
    std::string v6;
    const bool haveV4 = ReadFile("/proc/net/route", v4);
    const bool haveV6 = ReadFile("/proc/net/ipv6_route", v6);
    std::set<std::string> routed;
    if (haveV4) {
        routed = RoutedInterfaces(v4);
    }
    if (haveV6) {
        routed.merge(RoutedInterfacesV6(v6));
    }
    // Separates "no routes", which means offline, from "no table could be read", where the address
    // check alone decides.
    const bool knowRoutes = haveV4 || haveV6;

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        // getifaddrs also lists interfaces without an address, with a null ifa_addr.
        if (!a->ifa_addr || !a->ifa_name) {
            continue;
        }
        const int family = a->ifa_addr->sa_family;
        // IFF_UP says the interface is enabled, IFF_RUNNING that it is operational; an unplugged
        // cable can leave the first set without the second.
        const bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        const bool loopback = a->ifa_flags & IFF_LOOPBACK;
        if (!up || loopback || (family != AF_INET && family != AF_INET6)) {
            continue;
        }
        reachable = !knowRoutes || routed.count(a->ifa_name) > 0;
    }
    // The loop moves a and leaves list at the head, which is what has to be freed, also after an
    // early stop.
    freeifaddrs(list);
    return reachable;
}

} // namespace wf
