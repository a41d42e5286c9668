/*
 * Asks the installed probe if there is one, otherwise an OsNetworkProbe made for this one call.
 */
#include "platform/services/NetworkReachability.h"

#include "platform/services/OsNetworkProbe.h"

namespace wf {

bool NetworkReachability::IsReachable() {
    if (INetworkProbe* probe = InstalledService<INetworkProbe>::Get()) {
        return probe->IsReachable();
    }
    OsNetworkProbe os;
    return os.IsReachable();
}

} // namespace wf
