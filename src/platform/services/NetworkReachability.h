// Whether the device can reach a network at all, as the operating system sees it.
//
// The answer comes from an INetworkProbe: the operating system's (OsNetworkProbe) unless a probe
// is installed for a while (a browser build would install one that asks the page; tests install a
// fake to go off- and online). Owns nothing: the probe is installed
// as an InstalledService. Asking costs a system call or two: callers ask on a timer.
#pragma once

#include "platform/core/InstalledService.h"

namespace wf {

class INetworkProbe {
public:
    virtual ~INetworkProbe() = default;
    // True when some network is reachable now.
    virtual bool IsReachable() = 0;
};

class NetworkReachability {
public:
    // Installs a probe until the scope ends, then puts back the one before it.
    using Scope = InstalledService<INetworkProbe>::Scope;

    // The installed probe's answer, or the operating system's.
    static bool IsReachable();
};

} // namespace wf
