// MNetwork: the status at start, a change heard within one check interval, and no check between
// intervals (the OS is asked on a timer, not every frame).
#include "framework/network/MNetwork.h"

#include "platform/services/NetworkReachability.h"
#include "support/EngineTest.h"

#include <vector>

namespace wf::test {
namespace {

class SwitchProbe : public INetworkProbe {
public:
    bool IsReachable() override {
        ++Asked;
        return Online;
    }
    bool Online = false;
    int Asked = 0;
};

class MNetworkTest : public EngineTest {
protected:
    MNetwork& StartNetwork() {
        auto& network = Make("MNetwork").AddBehaviour<MNetwork>();
        Frames(2);
        return network;
    }
    SwitchProbe probe;
    NetworkReachability::Scope installed{probe};
};

TEST_F(MNetworkTest, StartsWithTheProbesAnswerAndHearsAChangeWithinOneInterval) {
    MNetwork& network = StartNetwork();
    ASSERT_EQ(Managers::Resolve<MNetwork>(), &network);
    EXPECT_EQ(network.Status.Value(), InternetStatus::NotReachable);
    std::vector<InternetStatus> heard;
    Subscription watch =
        network.Status.SubscribeToChanges([&](const InternetStatus& s) { heard.push_back(s); });

    probe.Online = true;
    Seconds(MNetwork::CheckIntervalSeconds + 0.1);
    EXPECT_EQ(network.Status.Value(), InternetStatus::Reachable);
    // Still online at the next checks: nobody is told again.
    Seconds(3.0 * MNetwork::CheckIntervalSeconds);
    probe.Online = false;
    Seconds(MNetwork::CheckIntervalSeconds + 0.1);
    EXPECT_EQ(heard, (std::vector<InternetStatus>{InternetStatus::Reachable, InternetStatus::NotReachable}));
}

TEST_F(MNetworkTest, AsksTheSystemOncePerIntervalNotEveryFrame) {
    StartNetwork();
    const int atStart = probe.Asked;
    EXPECT_GE(atStart, 1);
    Seconds(10.0 * MNetwork::CheckIntervalSeconds + 0.1);
    EXPECT_EQ(probe.Asked - atStart, 10);
}

TEST_F(MNetworkTest, StopsCheckingWhenSwitchedOff) {
    MNetwork& network = StartNetwork();
    network.Object().SetActive(false);
    const int asked = probe.Asked;
    Seconds(3.0 * MNetwork::CheckIntervalSeconds);
    EXPECT_EQ(probe.Asked, asked);
    EXPECT_EQ(Managers::Resolve<MNetwork>(), nullptr);
}

} // namespace
} // namespace wf::test
