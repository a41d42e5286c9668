// Reachability as the page sees it: the browser's navigator.onLine. The browser build installs it
// in place of the operating system's probe, whose interfaces and routes a page cannot see.
#pragma once

#include "platform/services/NetworkReachability.h"

namespace wf {

class PageNetworkProbe final : public INetworkProbe {
public:
    bool IsReachable() override;
};

} // namespace wf
