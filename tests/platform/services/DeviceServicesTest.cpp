// The device services behind their interfaces: which interfaces carry a route in the kernel's route
// tables, and where an address to open goes (the installed opener, the log, or nowhere when empty).
#include "platform/core/Log.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/OsNetworkProbe.h"
#include "platform/services/UrlOpener.h"
#include "support/RecordingBrowser.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace wf::test {
namespace {

constexpr const char* RouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

struct RouteCase {
    const char* Name;
    std::string Table;
    std::set<std::string> Routed;
};

// Flags is a hexadecimal bit field whose lowest bit marks a route as up: 0003 and 0001 count, 0000
// does not. The loopback interface is left out even when its route is up.
TEST(OsNetworkProbe, ReadsTheInterfacesWithAnUpRouteFromTheIpv4Table) {
    const std::vector<RouteCase> cases = {
        {"default route",
         std::string(RouteHeader) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         {"eth0"}},
        {"route marked down",
         std::string(RouteHeader) + "eth0\t0000A8C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         {}},
        {"loopback only",
         std::string(RouteHeader) + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n",
         {}},
        {"header only", std::string(RouteHeader), {}},
        {"a good route among unreadable lines",
         std::string(RouteHeader) + "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
                                    "short line\n"
                                    "eth1\t00000000\t00000000\tzz\t0\t0\t0\t00000000\t0\t0\t0\n",
         {"wlan0"}},
    };
    for (const RouteCase& c : cases) {
        EXPECT_EQ(OsNetworkProbe::RoutedInterfaces(c.Table), c.Routed) << c.Name;
    }
}

TEST(OsNetworkProbe, ReadsTheIpv6TableWithoutAHeader) {
    // With no header, the first line is already data. The flags are the ninth field and the
    // interface name is the last. In 80200001 the up bit is set but the interface is lo, in
    // 00000001 it is set for wlan0, and in 00000200 it is clear, so only wlan0 remains.
    const std::string table = "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
                              "00000000000000000000000000000000 00000000 00000002 00000000 80200001 lo\n"
                              "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                              "00000000000000000000000000000000 00000100 00000001 00000000 00000001 wlan0\n"
                              "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
                              "00000000000000000000000000000000 00000100 00000001 00000000 00000200 eth0\n";
    EXPECT_EQ(OsNetworkProbe::RoutedInterfacesV6(table), std::set<std::string>{"wlan0"});
}

// Scopes nest like a stack: the innermost opener receives the address, and leaving its block makes
// the outer one current again.
TEST(UrlOpener, HandsTheAddressToTheInstalledOpenerAndPutsThePreviousBack) {
    LogCapture log;
    RecordingBrowser outer;
    RecordingBrowser inner;
    {
        UrlOpener::Scope installedOuter(outer);
        {
            UrlOpener::Scope installedInner(inner);
            EXPECT_TRUE(UrlOpener::Open("https://a.example"));
        }
        EXPECT_TRUE(UrlOpener::Open("https://b.example"));
        // The opener now declines, so Open must return false and log the address that failed.
        outer.Accept = false;
        EXPECT_FALSE(UrlOpener::Open("https://c.example"));
        EXPECT_TRUE(log.Contains("[UrlOpener]: the system could not open https://c.example"));
    }
    EXPECT_EQ(inner.Opened, std::vector<std::string>{"https://a.example"});
    // The declined address is in the list too, which shows that the opener was asked before Open
    // reported failure.
    EXPECT_EQ(outer.Opened, (std::vector<std::string>{"https://b.example", "https://c.example"}));

    // With nothing installed the address is only logged.
    EXPECT_TRUE(UrlOpener::Open("https://d.example"));
    // Both scopes have ended by now. Open still returns true in this state, so its result alone
    // does not prove that a browser was reached.
    EXPECT_TRUE(log.Contains("no browser on this backend; the address is https://d.example"));
}

TEST(UrlOpener, RefusesAnEmptyAddressBeforeTheOpenerSeesIt) {
    LogCapture log;
    RecordingBrowser opener;
    // Declared after the opener, so it is destroyed first and the opener outlives its own
    // installation.
    UrlOpener::Scope installed(opener);
    EXPECT_FALSE(UrlOpener::Open(""));
    EXPECT_TRUE(opener.Opened.empty());
    EXPECT_TRUE(log.Contains("[UrlOpener]: no address to open"));
}

// Gives the same answer on every call, which keeps the reachability test independent of the
// network of the machine it runs on.
class FixedProbe : public INetworkProbe {
public:
    explicit FixedProbe(bool reachable) : _reachable(reachable) {}
    bool IsReachable() override { return _reachable; }

private:
    bool _reachable;
};

TEST(NetworkReachability, AsksTheInstalledProbeWhileItIsInstalled) {
    FixedProbe offline(false);
    FixedProbe online(true);
    NetworkReachability::Scope installedOffline(offline);
    EXPECT_FALSE(NetworkReachability::IsReachable());
    {
        NetworkReachability::Scope installedOnline(online);
        EXPECT_TRUE(NetworkReachability::IsReachable());
    }
    // The inner scope has ended, so the offline probe answers again; the two probes differ so that
    // a wrong restore would show.
    EXPECT_FALSE(NetworkReachability::IsReachable());
}

} // namespace
} // namespace wf::test
